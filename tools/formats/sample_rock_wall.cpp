/*
 * Turns a wall shape into box models, hit meshes and a debris motion, and lists the bank numbers
 * the warehouse's wall takes. The models and the blocks' hit meshes take their bounds from the
 * same piece function, so a drawn block and its mesh coincide. Models go in one after another, so
 * the writer must already stand at the first one's number. Meshes and the motion carry their own
 * numbers and are sorted before they are added.
 */
#include "tools/formats/sample_rock_wall.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "tools/formats/bank_writer.h"
#include "tools/formats/hit_mesh_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_stage_banks.h"

namespace {

// The claims count blocks by the table's size, the models and meshes by columns x rows; 8 x 8 and
// 16 x 4 both give 64, which keeps those counts equal.
static_assert(SAMPLE_ROCK_WALL_COLUMNS * SAMPLE_ROCK_WALL_ROWS == GIM_ROCK_MAX_PIECES,
              "the warehouse wall has a block for every row of its table");
static_assert(SAMPLE_ROCK_WALL_TUTORIAL_SHAPE.columns * SAMPLE_ROCK_WALL_TUTORIAL_SHAPE.rows == GIM_ROCK_MAX_PIECES,
              "the tutorial's wall has a block for every row of its table");

int32_t Pieces(const SampleRockWallShape& s) { return s.columns * s.rows; }
float HalfWidth(const SampleRockWallShape& s) { return 0.5f * float(s.columns) * s.block; }
float Top(const SampleRockWallShape& s) { return s.baseHigh + float(s.rows) * s.blockHigh; }

// The base goes in first, so block row lands in box row + 1. The shade scales colours only, so the
// intact and damaged models keep the same node layout.
std::vector<ModelBox> RockWallBoxes(float shade, const SampleRockWallShape& s) {
    std::vector<ModelBox> boxes = {
        {{-HalfWidth(s), 0, -s.halfDepth}, {HalfWidth(s), s.baseHigh, s.halfDepth}, {0.35f * shade, 0.3f * shade, 0.25f * shade}}};
    for (int32_t row = 0; row < Pieces(s); ++row) {
        const SampleBox b = SampleRockWallPiece(row, s);
        // Neighbouring blocks in two tones, so that a missing one shows.
        const float tone = ((row % s.columns) + row / s.columns) % 2 == 0 ? 1.0f : 0.85f;
        boxes.push_back({{b.min[0], b.min[1], b.min[2]},
                         {b.max[0], b.max[1], b.max[2]},
                         {0.6f * shade * tone, 0.5f * shade * tone, 0.4f * shade * tone}});
    }
    return boxes;
}

}  // namespace

// Rows count left to right, then upward: in the warehouse, row 10 is column 2 of level 1, so x
// runs from -20 to -10 and y from 12 to 20.
SampleBox SampleRockWallPiece(int32_t row, const SampleRockWallShape& s) {
    const float x = -HalfWidth(s) + float(row % s.columns) * s.block;
    const float y = s.baseHigh + float(row / s.columns) * s.blockHigh;
    return {{x, y, -s.halfDepth}, {x + s.block, y + s.blockHigh, s.halfDepth}};
}

void SampleRockWallPieceFront(int32_t row, float out[3], const SampleRockWallShape& s) {
    const SampleBox b = SampleRockWallPiece(row, s);
    out[0] = 0.5f * (b.min[0] + b.max[0]);
    out[1] = 0.5f * (b.min[1] + b.max[1]);
    out[2] = b.max[2];
}

void SampleRockWallModels(BankWriter& w, const SampleRockWallShape& s) {
    w.AddModel(0, BoxNodesModel(RockWallBoxes(1.0f, s)));
    w.AddModel(0, BoxNodesModel(RockWallBoxes(0.6f, s)));
    // The debris block stands on its own origin, centred in x, not at a place in the wall.
    const float half = 0.5f * s.block;
    const float min[3] = {-half, 0, -s.halfDepth}, max[3] = {half, s.blockHigh, s.halfDepth};
    w.AddModel(0, BoxModel(min, max, 0.4f, 0.35f, 0.3f));
}

void SampleRockWallItems(BankWriter& w, int first, int last, const SampleRockWallItemsAt& at,
                         const SampleRockWallShape& s) {
    // The order of the numbers differs by bank: the tutorial's motion (14) and base (260) come
    // before its wall (261), while the warehouse's wall (368) comes before its base (379).
    std::vector<std::pair<int32_t, std::function<void()>>> items;
    items.push_back({at.wallMesh, [&w, &at, &s] {
                         // A little thinner than the blocks, so that shots strike the blocks.
                         const float min[3] = {-HalfWidth(s), 0, -0.6f * s.halfDepth},
                                     max[3] = {HalfWidth(s), Top(s), 0.6f * s.halfDepth};
                         if (!(s.floorHalf > 0.0f)) {
                             SampleBankAddHitBox(w, at.wallMesh, min, max);
                             return;
                         }
                         const float h = s.floorHalf;
                         const auto v = [](float x, float y, float z) { return QvVector4{x, y, z, 1.0f}; };
                         SampleBankPadTo(w, at.wallMesh);
                         // The floor's corners run counterclockwise seen from above, so their
                         // right-hand normal points up.
                         w.AddRaw(0, "HCCL",
                                  WriteHitMesh({HitMeshBox(v(min[0], min[1], min[2]), v(max[0], max[1], max[2]), 1),
                                                HitMeshQuad(v(-h, 0, h), v(h, 0, h), v(h, 0, -h), v(-h, 0, -h), 1)}));
                     }});
    items.push_back({at.baseMesh, [&w, &at, &s] {
                         const float min[3] = {-HalfWidth(s), 0, -s.halfDepth},
                                     max[3] = {HalfWidth(s), s.baseHigh, s.halfDepth};
                         SampleBankAddHitBox(w, at.baseMesh, min, max);
                     }});
    // Each closure holds row by value, as the loop has ended when it runs; the references stay
    // valid because the closures run before this function returns.
    for (int32_t row = 0; row < Pieces(s); ++row)
        items.push_back({at.firstCollider + row, [&w, &at, &s, row] {
                             const SampleBox b = SampleRockWallPiece(row, s);
                             SampleBankAddHitBox(w, at.firstCollider + row, b.min, b.max);
                         }});
    items.push_back({at.debrisMotion, [&w, &at] {
                         SampleBankAddSlide(w, at.debrisMotion, 30.0f, 0.0f, -SAMPLE_ROCK_WALL_DEBRIS_DROP, 0.0f);
                     }});
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Both ends count: 368 to 379 adds the warehouse's wall and base but no block. Split calls
    // must take rising ranges to keep the order.
    for (const auto& [item, add] : items)
        if (item >= first && item <= last) add();
}

void SampleRockWallClaims(std::vector<SampleStageClaim>& out) {
    constexpr SampleItemKind O = SampleItemKind::Object, R = SampleItemKind::Raw, M = SampleItemKind::Motion;
    out.push_back({475, O, SAMPLE_ROCK_WALL_OBJECT, "rock wall"});
    out.push_back({475, O, SAMPLE_ROCK_WALL_OBJECT + 1, "rock wall damaged"});
    out.push_back({475, O, GIM_ROCK_SOUKO_DEBRIS, "rock wall debris"});
    out.push_back({475, R, SAMPLE_ROCK_WALL_WALL_MESH, "rock wall stage wall"});
    out.push_back({475, R, SAMPLE_ROCK_WALL_BASE_MESH, "rock wall base mesh"});
    for (int32_t row = 0; row < GIM_ROCK_MAX_PIECES; ++row) out.push_back({475, R, GIM_ROCK_SOUKO_FIRST_COLLIDER + row, "rock wall piece mesh"});
    out.push_back({475, M, GIM_ROCK_SOUKO_DEBRIS_MOTION, "rock wall debris motion"});
}
