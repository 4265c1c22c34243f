/*
 * Turns a small set of boxes into the warehouse props' models, hit meshes and motions, and writes
 * the drum's morph bank. The box functions are the shared source: models and colliders both take
 * their extents from them, so a changed size reaches both. Items are numbered by their place in
 * the bank, so each writer pads up to its item number first, and items have to be added in
 * ascending order.
 */
#include "tools/formats/sample_warehouse_props.h"

#include <cstdio>
#include <cstring>

#include "engine/archive/bank_stems.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/hit_mesh_writer.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_stage_banks.h"

namespace {

QvVector4 P(float x, float y, float z) { return QvVector4{x, y, z, 1.0f}; }

void AddMesh(BankWriter& w, int item, const SampleBox& b, int32_t attribute) {
    SampleBankPadTo(w, item);
    w.AddRaw(0, "HCCL", WriteHitMesh({HitMeshBox(P(b.min[0], b.min[1], b.min[2]),
                                                 P(b.max[0], b.max[1], b.max[2]), attribute)}));
}

// Broken pieces: node 0 drops by 30 over 30 frames.
void AddFallMotion(BankWriter& w, int item) {
    SampleBankPadTo(w, item);
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, 30.0f);
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {0, 0, 0}}}, {30.0f, {.f = {0, -30.0f, 0}}}});
    w.AddRaw(0, "HMOT", ChunkFileWrite({MotionWriteChunk("QKMO", b)}));
}

// Shared by the plain drum's model and the morph bank's drum, so that both show the same green.
constexpr float kDrumColour[3] = {0.2f, 0.45f, 0.25f};

}  // namespace

SampleBox SampleDrumBox() { return {{-4.0f, 0.0f, -4.0f}, {4.0f, 12.0f, 4.0f}}; }

// Variant 0 is the large stack, 40 on each side; every other value, not just 1, gives the stack of
// 30.
SampleBox SampleCardBoardBox(int variant) {
    return variant == 0 ? SampleBox{{-20.0f, 0.0f, -20.0f}, {20.0f, 40.0f, 20.0f}}
                        : SampleBox{{-15.0f, 0.0f, -15.0f}, {15.0f, 30.0f, 15.0f}};
}

// Centred on its origin, unlike the drum and the stacks, which stand on y 0: placed 40 up, it
// spans y 36 to 44.
SampleBox SampleValveBox() { return {{-4.0f, -4.0f, -2.0f}, {4.0f, 4.0f, 2.0f}}; }

SampleBox SamplePipeBox() { return {{-30.0f, -2.0f, -2.0f}, {30.0f, 2.0f, 2.0f}}; }

// Reaches further down than up: with its origin at the valve's height of 40, it spans y 0 to 60
// and so meets the floor.
SampleBox SampleSteamWallBox() { return {{-10.0f, -40.0f, -10.0f}, {10.0f, 20.0f, 10.0f}}; }

std::vector<SamplePropModel> SampleWarehousePropModels() {
    const SampleBox drum = SampleDrumBox();
    // The debris keeps the drum's footprint but is 4 high instead of 12.
    SampleBox debris = drum;
    debris.max[1] = 4.0f;
    return {
        {SAMPLE_ROLLER_OBJECT, {{-6.0f, 0.0f, -4.0f}, {6.0f, 8.0f, 4.0f}}, {0.6f, 0.3f, 0.1f}, false},
        {SAMPLE_DRUM_PLAIN_OBJECT, drum, {kDrumColour[0], kDrumColour[1], kDrumColour[2]}, false},
        {SAMPLE_DRUM_DEBRIS_OBJECT, debris, {0.15f, 0.15f, 0.15f}, false},
        {SAMPLE_DRUM_MISSION_OBJECT, drum, {0.5f, 0.5f, 0.1f}, false},
        {SAMPLE_WHEEL_OBJECT, {{-3.0f, -3.0f, -0.5f}, {3.0f, 3.0f, 0.5f}}, {0.7f, 0.1f, 0.1f}, false},
        {SAMPLE_PIPE_OBJECT, SamplePipeBox(), {0.5f, 0.5f, 0.55f}, false},
        {SAMPLE_CARD_BOARD_OBJECT, SampleCardBoardBox(0), {0.75f, 0.55f, 0.3f}, true},
        {SAMPLE_CARD_BOARD_OBJECT + 1, SampleCardBoardBox(1), {0.7f, 0.5f, 0.25f}, true},
        {SAMPLE_VALVE_OBJECT, SampleValveBox(), {0.8f, 0.15f, 0.1f}, false},
    };
}

// Both bounds are inclusive. A caller can write the props in several ranges with other items
// between them, as long as the ranges ascend.
void SampleWarehousePropItems(BankWriter& w, int first, int last) {
    const auto in = [first, last](int item) { return item >= first && item <= last; };
    for (int item : {SAMPLE_DRUM_DEBRIS_MOTION, SAMPLE_WHEEL_MOTION})
        if (in(item)) AddFallMotion(w, item);
    // Kept in ascending item order, after the two motions (127 and 166), because the loop below
    // pads forward to each item in turn.
    const struct {
        int item;
        SampleBox box;
        int32_t attribute;
    } meshes[] = {
        {SAMPLE_VALVE_MESH, SampleValveBox(), 1},
        {SAMPLE_STEAM_WALL_MESH, SampleSteamWallBox(), SAMPLE_STEAM_WALL_RULE},
        {SAMPLE_CARD_BOARD_MESH, SampleCardBoardBox(0), SAMPLE_CARD_BOARD_ATTRIBUTE},
        {SAMPLE_CARD_BOARD_MESH + 1, SampleCardBoardBox(1), SAMPLE_CARD_BOARD_ATTRIBUTE},
        {SAMPLE_DRUM_MESH, SampleDrumBox(), 1},
        {SAMPLE_DRUM_WALL_MESH, SampleDrumBox(), 1},
        {SAMPLE_PIPE_MESH, SamplePipeBox(), 1},
    };
    for (const auto& m : meshes)
        if (in(m.item)) AddMesh(w, m.item, m.box, m.attribute);
}

float SampleRollerFrames(int32_t kind) { return kind < 8 ? 800.0f : 400.0f; }

void SampleRollerMotions(BankWriter& w) {
    // Padding is needed only once: the motions follow each other without a gap, so kind k lands at
    // 82 + k, the last at 102.
    SampleBankPadTo(w, SAMPLE_ROLLER_MOTION);
    const float* a = SAMPLE_ROLLER_FROM;
    const float* b = SAMPLE_ROLLER_TO;
    for (int32_t kind = 0; kind < SAMPLE_ROLLER_KINDS; ++kind) {
        const float frames = SampleRollerFrames(kind);
        MotionBuilder m(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, frames);
        // The path is 400 long for every kind, so kinds 0 to 7 move 0.5 a frame and the others 1.
        m.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
                                 {{0, {.f = {a[0], a[1], a[2]}}}, {frames, {.f = {b[0], b[1], b[2]}}}});
        w.AddRaw(0, "HMOT", ChunkFileWrite({MotionWriteChunk("QKMO", m)}));
    }
}

void SampleSubwayDrumMeshes(BankWriter& w) {
    AddMesh(w, SAMPLE_SUBWAY_DRUM_MESH, SampleDrumBox(), 1);
    AddMesh(w, SAMPLE_SUBWAY_DRUM_MESH + 1, SampleDrumBox(), 1);
}

bool SampleDrumMorphBankWrite(const std::string& dataDir) {
    const SampleBox b = SampleDrumBox();
    BankWriter w;
    w.AddModel(0, BoxModel(b.min, b.max, kDrumColour[0], kDrumColour[1], kDrumColour[2]));
    // The target: every vertex at the top down to the dented top.
    const ModelDesc model = BoxModel(b.min, b.max, 0, 0, 0);
    // The first attribute is read as positions of three floats, 12 bytes a vertex. The deltas are
    // gathered in this vertex order and have to stay in it to match the drum model, which is made
    // from the same box.
    const std::vector<uint8_t>& bytes = model.buffers[0].attribs[0].data;
    std::vector<float> delta;
    for (size_t at = 0; at + 12 <= bytes.size(); at += 12) {
        float y = 0.0f;
        std::memcpy(&y, bytes.data() + at + 4, sizeof y);
        // Each entry is an offset, not a position: a top vertex at y 12 gets 4 - 12 = -8, a bottom
        // one 0. The exact comparison relies on the model holding the box's top value unchanged.
        delta.insert(delta.end(), {0.0f, y == b.max[1] ? SAMPLE_DRUM_DENTED_TOP - b.max[1] : 0.0f, 0.0f});
    }
    MorphSetBuilder set(1);
    set.Add(MorphTarget(0, {MorphAttrib(QV_ATTR_POSITION, true, QuadFloats(delta))}));
    SampleBankPadTo(w, SAMPLE_DRUM_MORPH_TARGETS);
    w.AddRaw(0, "HMRT", ChunkFileWrite({MorphSetWriteChunk(set)}));
    // The gun-hit mesh of the factory arms' loads (drum and charge).
    SampleBankAddHitBox(w, SAMPLE_ARM_LOAD_MESH, b.min, b.max);
    // The items went in as model 0, targets 2 and load mesh 5, and nothing reaches the disk before
    // this call.
    if (w.WriteFile(dataDir + "/" + DataBankStem(SAMPLE_MORPH_BANK) + ".bnk")) return true;
    std::fprintf(stderr, "sample data: cannot write bank %d\n", SAMPLE_MORPH_BANK);
    return false;
}
