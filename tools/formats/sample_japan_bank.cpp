#include "tools/formats/sample_japan_bank.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "engine/archive/bank_stems.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/sample_effect_scenes.h"
#include "tools/formats/sample_mission_gimmicks.h"
#include "tools/formats/sample_stage_banks.h"

namespace {

using JapanBox = ModelBox;

// One box per node: node 0 the root, the others its children; a glowing
// shape shows its colours whatever the lights of its pass.
struct JapanShape {
    int object;
    std::vector<JapanBox> nodes;
    bool glows = false;
};

void JapanAddShapes(BankWriter& w, int count, const std::vector<JapanShape>& shapes) {
    for (int n = 0; n < count; ++n) {
        const JapanShape* shape = nullptr;
        for (const JapanShape& s : shapes)
            if (s.object == n) shape = &s;
        ModelDesc model = shape != nullptr ? BoxNodesModel(shape->nodes) : QuadModel(0.01f);
        for (ModelMaterialDesc& m : model.materials)
            if (shape != nullptr && shape->glows) std::copy(m.colour.diffuse, m.colour.diffuse + 3, m.colour.emission);
        w.AddModel(0, model);
    }
}

// Node 0 moves by (dx, dy, dz) over the frames.
void JapanAddSlide(BankWriter& w, int item, float frames, float dx, float dy, float dz) {
    SampleBankAddSlide(w, item, frames, dx, dy, dz);
}

void JapanAddHit(BankWriter& w, int item, const JapanBox& b) { SampleBankAddHitBox(w, item, b.min, b.max); }

bool JapanWrite(BankWriter& w, int bank, const std::string& dataDir) {
    if (w.WriteFile(dataDir + "/" + DataBankStem(bank) + ".bnk")) return true;
    std::fprintf(stderr, "sample data: cannot write bank %d\n", bank);
    return false;
}

constexpr float JpTX = SAMPLE_TABLE_HALF_X, JpTY = SAMPLE_TABLE_HEIGHT, JpTZ = SAMPLE_TABLE_HALF_Z;
constexpr JapanBox kJpTable = {{-JpTX, 0, -JpTZ}, {JpTX, JpTY, JpTZ}, {0.55f, 0.35f, 0.2f}};
constexpr JapanBox kJpTableOnSide = {
    {-JpTX, 0, -JpTZ - 2}, {JpTX, SAMPLE_TABLE_FALLEN_HEIGHT, -JpTZ}, {0.5f, 0.3f, 0.15f}};
// The fallen table's loose pieces: its legs, in the table's frame.
constexpr JapanBox JapanLeg(float x) { return {{x - 2, 0, -JpTZ}, {x + 2, 4, 0}, {0.7f, 0.5f, 0.3f}}; }
constexpr JapanBox kJpLegs[3] = {JapanLeg(SAMPLE_JAPAN_LEG_X[0]), JapanLeg(SAMPLE_JAPAN_LEG_X[1]),
                                 JapanLeg(SAMPLE_JAPAN_LEG_X[2])};
constexpr JapanBox kJpBottle = {{-1.5f, 0, -1.5f}, {1.5f, 8, 1.5f}, {0.2f, 0.6f, 0.3f}};
constexpr JapanBox kJpDish = {{-4, 0, -4}, {4, 1, 4}, {0.95f, 0.95f, 0.9f}};
constexpr JapanBox kJpBrokenDish = {{-4, 0, -4}, {0, 0.5f, 4}, {0.8f, 0.8f, 0.75f}};
constexpr JapanBox kJpChair = {{-5, 0, -5}, {5, 15, 5}, {0.45f, 0.3f, 0.2f}};
constexpr JapanBox kJpBrokenChair = {{-5, 0, -5}, {5, 3, 5}, {0.35f, 0.25f, 0.15f}};

// The bomb thrower's bomb (object 0): a ball-sized box round its gun-hit
// capsule (radius 2), glowing orange: it flies over the player's view, seen
// from below against the dark walls, where a box lit by its pass alone was
// near black.
constexpr int kJpBombModel = 0;
constexpr JapanBox kJpBomb = {{-2.5f, -2.5f, -2.5f}, {2.5f, 2.5f, 2.5f}, {1.0f, 0.55f, 0.1f}};
constexpr int kJpBottleModels[] = {24, 5, 4, 3, 1, 2, 39, 40, 41, 42, 43};
constexpr int kJpBottleHits[] = {151, 145, 144, 143, 141, 142, 166, 167, 168, 169, 170};
constexpr int kJpDishModels[] = {25, 29, 30, 44, 6, 10, 11, 12};

constexpr float JpSX = SAMPLE_STATUE_HALF_X, JpSY = SAMPLE_STATUE_HEIGHT, JpSZ = SAMPLE_STATUE_HALF_Z;
constexpr JapanBox kJpStatue = {{-JpSX, 0, -JpSZ}, {JpSX, JpSY, JpSZ}, {0.6f, 0.6f, 0.55f}};
// Pieces on statue nodes 1, 2 (the core) and 3 (the launcher).
constexpr JapanBox kJpStatuePieces[3] = {{{-JpSX, JpSY, -5}, {-JpSX + 10, JpSY + 10, 5}, {0.7f, 0.6f, 0.3f}},
                                  {{-5, JpSY, -5}, {5, JpSY + 10, 5}, {0.8f, 0.2f, 0.2f}},
                                  {{JpSX - 10, JpSY, -5}, {JpSX, JpSY + 10, 5}, {0.3f, 0.3f, 0.7f}}};

// The stages' ground: top at y = 0 across the stage; its meshes in each
// stage's first and last collision lists.
constexpr float JpG = kSampleStageHalf;
constexpr JapanBox kJpGround = {{-JpG, -10, -JpG}, {JpG, 0, JpG}, {0.5f, 0.5f, 0.5f}};
constexpr int kJpBossGroundMeshes[] = {314, 407};
// What the stages' background parts draw: the walls round and the floor.
constexpr float kJpWall[3] = {0.6f, 0.5f, 0.4f};
constexpr JapanBox kJpFloor = {{-JpG, -10, -JpG}, {JpG, 0, JpG}, {0.65f, 0.55f, 0.35f}};
constexpr float kBossWall[3] = {0.5f, 0.45f, 0.55f};
constexpr JapanBox kBossFloor = {{-JpG, -10, -JpG}, {JpG, 0, JpG}, {0.55f, 0.5f, 0.45f}};
constexpr JapanBox kBossCeiling = {{-JpG, 400, -JpG}, {JpG, 410, JpG}, {0.8f, 0.85f, 0.95f}};
constexpr int kJpJapanGroundMeshes[] = {136, 176};

std::vector<JapanBox> JapanTinted(std::vector<JapanBox> boxes, float r, float g, float b) {
    boxes[0].colour[0] = r;
    boxes[0].colour[1] = g;
    boxes[0].colour[2] = b;
    return boxes;
}

}  // namespace

bool SampleJapanBankWrite(const std::string& dataDir) {
    std::vector<JapanShape> shapes = {
        {45, {kJpTable}},
        {13, {kJpTableOnSide, kJpLegs[0], kJpLegs[1], kJpLegs[2]}},
        {kJpBombModel, {kJpBomb}, true},
    };
    for (int i = 0; i < 3; ++i) shapes.push_back({14 + i, {kJpLegs[i]}});
    for (int n : kJpBottleModels) shapes.push_back({n, {kJpBottle}});
    for (int n : kJpDishModels) shapes.push_back({n, {n == 30 || n == 11 ? kJpBrokenDish : kJpDish}});
    for (int i = 0; i < 3; ++i) {
        shapes.push_back({26 + i, {kJpChair}});
        shapes.push_back({7 + i, {kJpBrokenChair}});
    }
    // The hostages (sample_mission_gimmicks.h): kneeling models 31..37 and
    // their second models 17..23.
    auto hostage = [](int i, float r, float g, float b) {
        const SampleBox box = SampleHostageBox(i);
        return JapanBox{{box.min[0], box.min[1], box.min[2]}, {box.max[0], box.max[1], box.max[2]}, {r, g, b}};
    };
    for (int i = 0; i < SAMPLE_HOSTAGES; ++i) {
        shapes.push_back({31 + i, {hostage(i, 0.85f, 0.55f, 0.4f)}});
        shapes.push_back({17 + i, {hostage(i, 0.75f, 0.45f, 0.3f)}});
    }
    // The background parts: the room's walls with their ceiling (38, also
    // the short list's; without it a view from the floor over the walls,
    // the time-up view of a fighter lying there, met the black) and its
    // floor (48).
    shapes.push_back({38, SampleStageEnclosure(JpG, 0, 300, kJpWall, true)});
    shapes.push_back({48, {kJpFloor}});
    BankWriter w;
    // The stage's shared effect scene (items 0 and 1) before the objects.
    SampleSceneAdd(w, 0, {}, SAMPLE_PLAIN_SCENE_COLOUR);
    JapanAddShapes(w, 49, shapes);
    const float D = SAMPLE_JAPAN_DEBRIS_FRAMES;
    JapanAddSlide(w, 51, SAMPLE_TABLE_FALL_FRAMES, 0, 0, -5);
    for (int item : {53, 54, 55, 56, 57, 58}) JapanAddSlide(w, item, D, 0, -10, 0);
    for (int item = 59; item <= 65; ++item) JapanAddSlide(w, item, 30.0f, 0, -40.0f, 0);  // hostages' deaths
    for (int item = 66; item <= 75; ++item) JapanAddSlide(w, item, D, 0, -10, 0);
    for (int item = 80; item <= 83; ++item) JapanAddSlide(w, item, D, 0, -10, 0);
    JapanAddHit(w, 135, kJpTableOnSide);
    // The stage's ground, so that the fighters stand on the floor.
    JapanAddHit(w, kJpJapanGroundMeshes[0], kJpGround);
    for (int i = 0; i < 3; ++i) JapanAddHit(w, 137 + i, kJpChair);
    JapanAddHit(w, 140, kJpTable);
    for (int item = 141; item <= 145; ++item) JapanAddHit(w, item, kJpBottle);
    JapanAddHit(w, 151, kJpBottle);
    JapanAddHit(w, 152, kJpDish);
    for (int i = 0; i < 3; ++i) JapanAddHit(w, 154 + i, kJpChair);
    JapanAddHit(w, 157, kJpDish);
    for (int i = 0; i < SAMPLE_HOSTAGES; ++i) JapanAddHit(w, 158 + i, hostage(i, 0, 0, 0));
    for (int item = 166; item <= 170; ++item) JapanAddHit(w, item, kJpBottle);
    JapanAddHit(w, 171, kJpTable);
    for (int i = 0; i < 3; ++i) JapanAddHit(w, 172 + i, kJpLegs[i]);
    JapanAddHit(w, 175, kJpTableOnSide);
    JapanAddHit(w, kJpJapanGroundMeshes[1], kJpGround);
    return JapanWrite(w, 472, dataDir);
}

bool SampleBossStageBankWrite(const std::string& dataDir) {
    const std::vector<JapanBox> statue = {kJpStatue, kJpStatuePieces[0], kJpStatuePieces[1], kJpStatuePieces[2]};
    std::vector<JapanShape> shapes = {
        {6, statue},
        {106, JapanTinted(statue, 0.5f, 0.45f, 0.4f)},
        {107, JapanTinted(statue, 0.35f, 0.3f, 0.3f)},
    };
    for (int i = 0; i < 3; ++i) shapes.push_back({94 + i, {kJpStatuePieces[i]}});
    // The background parts: the hall's walls (103, in every part list), its
    // glass ceiling over them (105, and 3 for the last fights: a view up
    // meets it, not the black behind the stage) and its floors (110, and
    // 111 for the last fights).
    shapes.push_back({103, SampleStageEnclosure(JpG, 0, 400, kBossWall)});
    shapes.push_back({105, {kBossCeiling}});
    shapes.push_back({3, {kBossCeiling}});
    shapes.push_back({110, {kBossFloor}});
    shapes.push_back({111, {kBossFloor}});
    BankWriter w;
    SampleSceneAdd(w, 0, {}, SAMPLE_PLAIN_SCENE_COLOUR);
    JapanAddShapes(w, 112, shapes);
    for (int item = 198; item <= 200; ++item) JapanAddSlide(w, item, SAMPLE_JAPAN_DEBRIS_FRAMES, 0, -20, 0);
    // The stage's ground in its first and last collision lists, so that
    // the fighters stand on the floor.
    for (int item : kJpBossGroundMeshes) JapanAddHit(w, item, kJpGround);
    for (int i = 0; i < 3; ++i) JapanAddHit(w, 409 + i, kJpStatuePieces[i]);
    JapanAddHit(w, 412, kJpStatue);
    bool ok = JapanWrite(w, 464, dataDir);
    // The boss stage's other banks, empty: its effects, its body data and
    // its mission sprites.
    for (const char* name : {"stage_boss_effect", "DDM_stage_boss", "mission_mansion_spr_VGA"})
        ok = SampleStandInBankWrite(dataDir, name) && ok;
    return ok;
}

void SampleJapanBossClaims(std::vector<SampleStageClaim>& out) {
    constexpr SampleItemKind O = SampleItemKind::Object, R = SampleItemKind::Raw, M = SampleItemKind::Motion;
    for (int n : {45, 13, 14, 15, 16}) out.push_back({472, O, n, "table model"});
    out.push_back({472, O, kJpBombModel, "bomb thrower's bomb model"});
    for (int n : kJpBottleModels) out.push_back({472, O, n, "bottle model"});
    for (int n : kJpDishModels) out.push_back({472, O, n, "dish model"});
    for (int n : {26, 27, 28, 7, 8, 9}) out.push_back({472, O, n, "chair model"});
    for (int n : {51, 53, 54, 55, 56, 57, 58}) out.push_back({472, M, n, "table and chair motion"});
    for (int n = 66; n <= 75; ++n) out.push_back({472, M, n, "bottle falling motion"});
    for (int n = 80; n <= 83; ++n) out.push_back({472, M, n, "dish falling motion"});
    for (int n : {135, 140, 171, 172, 173, 174, 175}) out.push_back({472, R, n, "table mesh"});
    for (int n : kJpJapanGroundMeshes) out.push_back({472, R, n, "Japan stage ground mesh"});
    for (int n : kJpBottleHits) out.push_back({472, R, n, "bottle mesh"});
    for (int n : {152, 157}) out.push_back({472, R, n, "dish mesh"});
    for (int n : {137, 138, 139, 154, 155, 156}) out.push_back({472, R, n, "chair mesh"});
    for (int n : {6, 106, 107, 94, 95, 96}) out.push_back({464, O, n, "statue model"});
    for (int n : {198, 199, 200}) out.push_back({464, M, n, "statue piece motion"});
    for (int n : {409, 410, 411, 412}) out.push_back({464, R, n, "statue mesh"});
    for (int n : kJpBossGroundMeshes) out.push_back({464, R, n, "boss stage ground mesh"});
}
