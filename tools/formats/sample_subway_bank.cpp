/*
 * Writes the subway stage's bank as a single run of items: the effect scene, the objects, the
 * motions and then the hit meshes. An item's number is simply its place in that run, so everything
 * has to be added in rising order, with padding over the gaps. Models and hit meshes are built
 * from the same few boxes, which keeps what is seen and what is hit alike. The numbers are also
 * listed in sample_stage_claims.cpp and must agree with it.
 */
#include "tools/formats/sample_subway_bank.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "game/gimmick/subway_board/gim_subway_board_rows.h"
#include "game/gimmick/train/gim_train_tables.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_effect_scenes.h"
#include "tools/formats/sample_stage_banks.h"
#include "tools/formats/sample_warehouse_props.h"

namespace {

constexpr int kSubwayBank = 477;
// Objects 0 to 77, the last being the second train. Behind the two scene items they fill items 2
// to 79.
constexpr int kSubwayObjects = 78;
constexpr float kSubwayHalf = kSampleStageHalf;

struct SubwayBox {
    float min[3], max[3];
};

SubwayBox SubwayAround(const QvVector4& at, const float half[3]) {
    return {{at.x - half[0], at.y - half[1], at.z - half[2]},
            {at.x + half[0], at.y + half[1], at.z + half[2]}};
}

// The train stands on y = 0, centred on the origin in x and z. Both train models and the hull
// meshes use this box.
constexpr SubwayBox kSubwayHull = {
    {-SAMPLE_TRAIN_HALF_LENGTH, 0.0f, -SAMPLE_TRAIN_HALF_WIDTH},
    {SAMPLE_TRAIN_HALF_LENGTH, SAMPLE_TRAIN_HEIGHT, SAMPLE_TRAIN_HALF_WIDTH}};
constexpr SubwayBox kSubwayGround = {{-kSubwayHalf, -10.0f, -kSubwayHalf},
                                     {kSubwayHalf, 0.0f, kSubwayHalf}};
// Hit meshes take this whole cube; the glass models use only its x and y and are 1 thick.
constexpr float kSubwayWindowHalf[3] = {SAMPLE_TRAIN_WINDOW_HALF, SAMPLE_TRAIN_WINDOW_HALF,
                                        SAMPLE_TRAIN_WINDOW_HALF};

// Node 0 along x over the frames.
std::vector<uint8_t> SubwayPathMotion(float from, float to) {
    // Two linear keys, at the first and the last frame. From -SAMPLE_TRAIN_PATH to
    // SAMPLE_TRAIN_PATH the node passes x = 0 halfway, with y and z held at 0.
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, SAMPLE_TRAIN_PATH_FRAMES);
    b.Add<QvMotionKeyTriple>(
        {QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
        {{0, {.f = {from, 0, 0}}}, {SAMPLE_TRAIN_PATH_FRAMES, {.f = {to, 0, 0}}}});
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

// A broken piece falls by 30 over 30 frames.
std::vector<uint8_t> SubwayFallMotion() {
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, 30.0f);
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {0, 0, 0}}}, {30.0f, {.f = {0, -30.0f, 0}}}});
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

// Pads up to the item first, so calls must come with rising item numbers.
void SubwayAddBox(BankWriter& w, int item, const SubwayBox& b) {
    SampleBankAddHitBox(w, item, b.min, b.max);
}

void SubwayAddObjects(BankWriter& w) {
    // Each number gets exactly one model, in order. Leaving one out would move every later object
    // down an item.
    for (int n = 0; n < kSubwayObjects; ++n) {
        if (n >= 23 && n <= 30) {
            // The board is modelled at its anchor, with the same box as its hit mesh in
            // SubwayAddColliders.
            const SubwayBox b =
                SubwayAround(GIM_SUBWAY_BOARD_ROW[n - 23].anchor, SAMPLE_BOARD_HALF);
            w.AddModel(0, BoxModel(b.min, b.max, 0.6f, 0.45f, 0.25f));
        } else if (n >= 31 && n <= 42) {
            // The glass is modelled about the origin, unlike its hit mesh, which is placed at the
            // part's offset.
            const SubwayBox b = {{-kSubwayWindowHalf[0], -kSubwayWindowHalf[1], -0.5f},
                                 {kSubwayWindowHalf[0], kSubwayWindowHalf[1], 0.5f}};
            w.AddModel(0, BoxModel(b.min, b.max, 0.5f, 0.7f, 0.9f));
        } else if (n == 71) {  // the tunnel's walls and roof round the platform
            // Pale: the subway's light falls straight down, so walls and roof
            // show by its ambient part only.
            const float colour[3] = {0.85f, 0.85f, 0.9f};
            w.AddModel(0, BoxNodesModel(SampleStageEnclosure(kSubwayHalf, 0, 200, colour, true)));
        } else if (n == 73) {
            w.AddModel(0, BoxModel(kSubwayGround.min, kSubwayGround.max, 0.45f, 0.45f, 0.45f));
        } else if (n == SAMPLE_SUBWAY_ROLLER_OBJECT || n == SAMPLE_SUBWAY_DRUM_OBJECT) {
            const SampleBox b = SampleDrumBox();
            w.AddModel(0, BoxModel(b.min, b.max, 0.2f, 0.45f, 0.25f));
        } else if (n == 75 || n == 77) {
            // Both trains have the same shape and differ only in their red and blue.
            w.AddModel(0, BoxModel(kSubwayHull.min, kSubwayHull.max, n == 75 ? 0.2f : 0.3f, 0.5f,
                                   n == 75 ? 0.3f : 0.7f));
        } else {
            // An unused number still needs a model to hold its place, so it gets a tiny square.
            w.AddModel(0, QuadModel(0.01f));
        }
    }
}

void SubwayAddMotions(BankWriter& w) {
    SampleRollerMotions(w);  // 82..102
    // Adds nothing when the rollers' motions end at 102, and keeps the paths at 103 should they
    // end earlier.
    SampleBankPadTo(w, 103);
    for (int item = 103; item <= 110; ++item) {
        // Even items run from positive to negative x, odd ones the other way: 103 starts at
        // -SAMPLE_TRAIN_PATH, 104 at SAMPLE_TRAIN_PATH.
        const bool areaOne = item % 2 == 0;  // 104, 106, 108, 110
        w.AddRaw(0, "HMOT",
                 areaOne ? SubwayPathMotion(SAMPLE_TRAIN_PATH, -SAMPLE_TRAIN_PATH)
                         : SubwayPathMotion(-SAMPLE_TRAIN_PATH, SAMPLE_TRAIN_PATH));
    }
    // Leaves items 111 to 132 empty.
    SampleBankPadTo(w, 133);
    // Eight board motions up to 140 and twelve window motions from 141, all the same fall.
    for (int item = 133; item <= 152; ++item) w.AddRaw(0, "HMOT", SubwayFallMotion());
}

void SubwayAddColliders(BankWriter& w) {
    SampleSubwayDrumMeshes(w);  // 235, 236
    SubwayAddBox(w, 239, kSubwayGround);
    SubwayAddBox(w, 240, kSubwayGround);
    // The rows' collider numbers must rise and lie between 240 and 251, the meshes added before
    // and after them.
    for (int i = 0; i < GIM_SUBWAY_BOARD_ROWS; ++i)
        SubwayAddBox(w, GIM_SUBWAY_BOARD_ROW[i].collider,
                     SubwayAround(GIM_SUBWAY_BOARD_ROW[i].anchor, SAMPLE_BOARD_HALF));
    SubwayAddBox(w, 251, kSubwayGround);
    for (int t = 0; t < 2; ++t) {
        const GimTrainPartRow* rows = GimTrainPartTable(t != 0);
        // The part tables carry no count; a row with node -1 ends each.
        for (int i = 0; rows[i].node != -1; ++i)
            SubwayAddBox(w, rows[i].collider,
                         SubwayAround(GimTrainPartOffset(t != 0, i), kSubwayWindowHalf));
    }
    // The characters' floor in the scenes whose list names another item
    // than 239 (scene 13: 334; 78: 330; 79: 332): without it a run falls
    // through the platform.
    for (int item : {330, 332, 334}) SubwayAddBox(w, item, kSubwayGround);
    for (int item : {338, 340, 341, 347, 348, 350}) SubwayAddBox(w, item, kSubwayHull);
    SubwayAddBox(w, 351, kSubwayGround);
}

}  // namespace

// Collects all items in memory order and writes the file last. False, with a message on standard
// error, when the file cannot be written.
bool SampleSubwayBankWrite(const std::string& dataDir) {
    BankWriter w;
    // The stage's shared effect scene (items 0 and 1) before the objects.
    SampleSceneAdd(w, 0, {std::begin(SAMPLE_SUBWAY_SCENES), std::end(SAMPLE_SUBWAY_SCENES)},
                   SAMPLE_SUBWAY_SCENE_COLOUR,
                   {std::begin(SAMPLE_SUBWAY_LASTING_SCENES), std::end(SAMPLE_SUBWAY_LASTING_SCENES)});
    // These three calls must keep this order, since each continues at the item where the one
    // before it stopped.
    SubwayAddObjects(w);
    SubwayAddMotions(w);
    SubwayAddColliders(w);
    if (w.WriteFile(dataDir + "/" + DataBankStem(kSubwayBank) + ".bnk")) return true;
    std::fprintf(stderr, "sample data: cannot write bank %d\n", kSubwayBank);
    return false;
}
