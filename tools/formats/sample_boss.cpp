/*
 * Builds four banks, appending items to a writer one by one, so an item's number is simply its
 * place in the sequence of adds. Three banks get the same two items, a body and a short motion.
 * The fourth is a long run of models, motions, hit shapes, hit boxes and an effect scene, with
 * empty items filling the gaps to keep later numbers fixed. Small helpers make each payload, and
 * the unit's model places its nodes through the same offset function that is offered to other
 * code.
 */
#include "tools/formats/sample_boss.h"

#include <cstdio>
#include <iterator>

#include "engine/archive/bank_stems.h"
#include "game/fighter/types/zp_skeleton.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/hit_mesh_writer.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_effect_scenes.h"
#include "tools/formats/sample_character.h"

namespace {

constexpr int32_t kSampleBossColour = SAMPLE_BOSS_BODY_COLOUR;

constexpr int32_t kCommonBank = 104;
constexpr int32_t kHitShapeItem = 44;
constexpr int32_t kLastMotion = 43;
// Motions in this range are keyed for the unit's nodes, the others for the character skeleton.
constexpr int32_t kFirstUnitMotion = 17, kLastUnitMotion = 33;
constexpr int32_t kUnitNodes = 38;
// A quad is 1.2 wide and its neighbour 1.4 away, which leaves a gap of 0.2 between them.
constexpr float kUnitNodeHalf = 0.6f;
constexpr float kUnitNodeSpacing = 1.4f;
constexpr int32_t kUnitSparkItem = 51;  // node 3: the armour that only sparks

bool SampleBossWrite(BankWriter& w, int32_t bank, const std::string& dataDir) {
    const std::string path = dataDir + "/" + DataBankStem(bank) + ".bnk";
    if (w.WriteFile(path)) return true;
    std::fprintf(stderr, "sample data: cannot write bank %d\n", bank);
    return false;
}

}  // namespace

// The table decides both a motion's length and whether it exists: a number not listed, such as 11
// or 27, gives 0 and its item is left empty.
float SampleBossMotionFrames(int32_t n) {
    switch (n) {
        case 10: return 30.0f;   // laser start
        case 12: return 150.0f;  // laser fire: longer than the 120 frames to the impact
        case 13: return 40.0f;   // laser charge (loops)
        case 14: return 60.0f;   // head shot: past the knock-back's frames 20 and 50
        case 15: return 30.0f;   // middle damage, light-hit flinch
        case 16: return 90.0f;   // lose: past the cue at frame 66
        case 17: return 30.0f;   // unit charge pose
        case 18: case 19: case 21: case 22: case 24: case 25: return 10.0f;  // gun start and end
        case 20: case 23: case 26: return 20.0f;  // gun loop
        case 28: return 200.0f;  // unit laser: past frame 120
        case 30: case 31: case 32: return 100.0f;  // missiles: past the release at 90
        case 33: return 40.0f;   // unit idle
        case 37: case 38: case 39: case 40: case 41: return 40.0f;  // flight and idle (loop)
        case 43: return 40.0f;   // model part
        default: return 0.0f;
    }
}

std::vector<uint8_t> SampleBossMotion(float frames) {
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, frames);
    const float rootY = ZpSkeleton::kOffsets[ZpSkeleton::kRoot][1];
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, ZpSkeleton::kRoot}, {{0, {.f = {0, rootY, 0}}}});
    // The sway peaks halfway, at frame 15 of 30, and ends on the value it began with, so a looped
    // motion does not jump at the chest.
    b.Add<QvMotionKeyWord>({QV_CHANNEL_ROTATE_Y, QV_KEY_LINEAR, ZpSkeleton::kChest},
                           {{0, {.i = 0}}, {frames / 2, {.i = 0x400}}, {frames, {.i = 0}}});
    SampleCharaHangingArms(&b);  // the boss stands on the sample body: not in its rest pose's T
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

// Keys node 0 alone, at rest, so that only the length counts. The skeleton's node numbers would
// move unrelated quads of the unit.
std::vector<uint8_t> SampleUnitMotion(float frames) {
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, frames);
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0}, {{0, {.f = {0, 0, 0}}}});
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

// Nodes from 1 on fill rows of six, and the root, like any negative number, sits at the origin.
// Node 1 lands at (-3.5, -4.2), node 6 at (3.5, -4.2), and node 37 begins a seventh row at (-3.5,
// 4.2).
QvVector4 SampleUnitNodeOffset(int32_t node) {
    if (node <= 0) return {0, 0, 0, 1.0f};
    return {(float((node - 1) % 6) - 2.5f) * kUnitNodeSpacing, (float((node - 1) / 6) - 3.0f) * kUnitNodeSpacing, 0,
            1.0f};
}

ModelDesc SampleUnitModel() {
    ModelDesc d = QuadChainModel(kUnitNodes, kUnitNodeHalf, 0.0f);
    d.materials = QuadModel(kUnitNodeHalf, SAMPLE_UNIT_COLOUR[0], SAMPLE_UNIT_COLOUR[1], SAMPLE_UNIT_COLOUR[2]).materials;
    d.flags = 1;  // the opaque object pass
    for (int32_t i = 0; i < kUnitNodes; ++i) {
        const QvVector4 at = SampleUnitNodeOffset(i);
        // Each node hangs directly from the root, so its translation is its full offset in the
        // unit's frame and does not add up along a chain.
        d.nodes[size_t(i)].parent = int16_t(i > 0 ? 0 : -1);
        d.nodes[size_t(i)].translation[0] = at.x;
        d.nodes[size_t(i)].translation[1] = at.y;
        d.nodes[size_t(i)].translation[2] = at.z;
    }
    return d;
}

// The box is centred on the origin and takes no node offset, so it is in its node's own frame. The
// item number changes only the attribute.
std::vector<uint8_t> SampleUnitHitItem(int32_t item) {
    const float h = kUnitNodeHalf;
    const uint32_t attribute = item == kUnitSparkItem ? 16 : 15;
    return WriteHitMesh({HitMeshBox({-h, -h, -h, 1.0f}, {h, h, h, 1.0f}, attribute)});
}

bool SampleBossBanksWrite(const std::string& dataDir) {
    bool ok = true;
    for (int32_t bank = 101; bank <= 103; ++bank) {
        BankWriter w;
        w.AddModel(0, SampleCharaBody(0, kSampleBossColour));
        w.AddRaw(0, "HMOT", SampleBossMotion(10.0f));
        // The write stands before "&& ok" so that one failed bank does not keep the next from
        // being written.
        ok = SampleBossWrite(w, bank, dataDir) && ok;
    }
    BankWriter w;
    w.AddModel(0, SampleCharaBody(0, kSampleBossColour));    // 0: shadow caster, second extra model
    w.AddModel(0, QuadModel(0.8f));       // 1: model part
    w.AddModel(0, QuadModel(0.1f));       // 2
    w.AddModel(0, SampleUnitModel());     // 3: unit
    w.AddModel(0, QuadModel(0.1f));       // 4
    ModelDesc missile = QuadModel(0.4f, SAMPLE_UNIT_COLOUR[0], SAMPLE_UNIT_COLOUR[1], SAMPLE_UNIT_COLOUR[2]);
    missile.flags = 1;
    w.AddModel(0, missile);               // 5: missile
    // Six models went before, so the first pass adds item 6. Each pass must add exactly one item
    // to keep n equal to the item number.
    for (int32_t n = 6; n <= kLastMotion; ++n) {
        const float frames = SampleBossMotionFrames(n);
        if (n >= kFirstUnitMotion && n <= kLastUnitMotion && frames > 0.0f) {
            w.AddRaw(0, "HMOT", SampleUnitMotion(frames));
        } else if (frames > 0.0f) {
            w.AddRaw(0, "HMOT", SampleBossMotion(frames));
        } else {
            // Without this placeholder, motion 12 would slide down to item 11.
            w.AddEmpty(0);
        }
    }
    for (int32_t part = 0; part < 3; ++part) w.AddRaw(0, "HCCL", SampleCharaHitShapes(part));
    // The hit shapes follow the motions without padding, so a change to the last motion must move
    // them too.
    static_assert(kLastMotion + 1 == kHitShapeItem);
    // Fills items 47 to 50, between the three hit shapes and the first hit box.
    for (int32_t item = kHitShapeItem + 3; item < SAMPLE_UNIT_HIT_FIRST; ++item) w.AddEmpty(0);
    for (int32_t item = SAMPLE_UNIT_HIT_FIRST; item <= SAMPLE_UNIT_HIT_LAST; ++item) {
        w.AddRaw(0, "HCCL", SampleUnitHitItem(item));
    }
    const int scene = SampleSceneAdd(w, 0, {std::begin(SAMPLE_BOSS_SCENES), std::end(SAMPLE_BOSS_SCENES)},
                                     SAMPLE_BOSS_SCENE_COLOUR);
    // Catches a miscount in the adds above: the boxes end at 72, so the scene must start at 73. On
    // a mismatch bank 104 is not written, though the three banks before it may already be on disk.
    if (scene != SAMPLE_BOSS_SCENE_DATA_ITEM) {
        std::fprintf(stderr, "sample data: bank 104's effect scene lands at item %d\n", scene);
        return false;
    }
    return SampleBossWrite(w, kCommonBank, dataDir) && ok;
}
