#include "tools/formats/sample_rock_wall.h"

#include "tools/formats/bank_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_stage_banks.h"

namespace {

constexpr int32_t kRockPieces = SAMPLE_ROCK_WALL_COLUMNS * SAMPLE_ROCK_WALL_ROWS;
static_assert(kRockPieces == GIM_ROCK_MAX_PIECES, "the warehouse wall has a block for every row of its table");
constexpr float kRockHalfWidth = 0.5f * SAMPLE_ROCK_WALL_COLUMNS * SAMPLE_ROCK_WALL_BLOCK;
constexpr float kRockTop = SAMPLE_ROCK_WALL_BASE_HIGH + SAMPLE_ROCK_WALL_ROWS * SAMPLE_ROCK_WALL_BLOCK_HIGH;
constexpr float kRockDepth = SAMPLE_ROCK_WALL_HALF_DEPTH;

std::vector<ModelBox> RockWallBoxes(float shade) {
    std::vector<ModelBox> boxes = {
        {{-kRockHalfWidth, 0, -kRockDepth}, {kRockHalfWidth, SAMPLE_ROCK_WALL_BASE_HIGH, kRockDepth}, {0.35f * shade, 0.3f * shade, 0.25f * shade}}};
    for (int32_t row = 0; row < kRockPieces; ++row) {
        const SampleBox b = SampleRockWallPiece(row);
        // Neighbouring blocks in two tones, so that a missing one shows.
        const float tone = ((row % SAMPLE_ROCK_WALL_COLUMNS) + row / SAMPLE_ROCK_WALL_COLUMNS) % 2 == 0 ? 1.0f : 0.85f;
        boxes.push_back({{b.min[0], b.min[1], b.min[2]},
                         {b.max[0], b.max[1], b.max[2]},
                         {0.6f * shade * tone, 0.5f * shade * tone, 0.4f * shade * tone}});
    }
    return boxes;
}

}  // namespace

SampleBox SampleRockWallPiece(int32_t row) {
    const float x = -kRockHalfWidth + float(row % SAMPLE_ROCK_WALL_COLUMNS) * SAMPLE_ROCK_WALL_BLOCK;
    const float y = SAMPLE_ROCK_WALL_BASE_HIGH + float(row / SAMPLE_ROCK_WALL_COLUMNS) * SAMPLE_ROCK_WALL_BLOCK_HIGH;
    return {{x, y, -kRockDepth}, {x + SAMPLE_ROCK_WALL_BLOCK, y + SAMPLE_ROCK_WALL_BLOCK_HIGH, kRockDepth}};
}

void SampleRockWallPieceFront(int32_t row, float out[3]) {
    const SampleBox b = SampleRockWallPiece(row);
    out[0] = 0.5f * (b.min[0] + b.max[0]);
    out[1] = 0.5f * (b.min[1] + b.max[1]);
    out[2] = b.max[2];
}

void SampleRockWallModels(BankWriter& w) {
    w.AddModel(0, BoxNodesModel(RockWallBoxes(1.0f)));
    w.AddModel(0, BoxNodesModel(RockWallBoxes(0.6f)));
    const float half = 0.5f * SAMPLE_ROCK_WALL_BLOCK;
    const float min[3] = {-half, 0, -kRockDepth}, max[3] = {half, SAMPLE_ROCK_WALL_BLOCK_HIGH, kRockDepth};
    w.AddModel(0, BoxModel(min, max, 0.4f, 0.35f, 0.3f));
}

void SampleRockWallItems(BankWriter& w, int first, int last) {
    const auto in = [first, last](int item) { return item >= first && item <= last; };
    if (in(SAMPLE_ROCK_WALL_WALL_MESH)) {
        const float min[3] = {-kRockHalfWidth, 0, -kRockDepth + 2}, max[3] = {kRockHalfWidth, kRockTop, kRockDepth - 2};
        SampleBankAddHitBox(w, SAMPLE_ROCK_WALL_WALL_MESH, min, max);
    }
    if (in(SAMPLE_ROCK_WALL_BASE_MESH)) {
        const float min[3] = {-kRockHalfWidth, 0, -kRockDepth}, max[3] = {kRockHalfWidth, SAMPLE_ROCK_WALL_BASE_HIGH, kRockDepth};
        SampleBankAddHitBox(w, SAMPLE_ROCK_WALL_BASE_MESH, min, max);
    }
    for (int32_t row = 0; row < kRockPieces; ++row) {
        const SampleBox b = SampleRockWallPiece(row);
        if (in(GIM_ROCK_SOUKO_FIRST_COLLIDER + row)) SampleBankAddHitBox(w, GIM_ROCK_SOUKO_FIRST_COLLIDER + row, b.min, b.max);
    }
    if (in(GIM_ROCK_SOUKO_DEBRIS_MOTION))
        SampleBankAddSlide(w, GIM_ROCK_SOUKO_DEBRIS_MOTION, 30.0f, 0.0f, -SAMPLE_ROCK_WALL_DEBRIS_DROP, 0.0f);
}

void SampleRockWallClaims(std::vector<SampleStageClaim>& out) {
    constexpr SampleItemKind O = SampleItemKind::Object, R = SampleItemKind::Raw, M = SampleItemKind::Motion;
    out.push_back({475, O, SAMPLE_ROCK_WALL_OBJECT, "rock wall"});
    out.push_back({475, O, SAMPLE_ROCK_WALL_OBJECT + 1, "rock wall damaged"});
    out.push_back({475, O, GIM_ROCK_SOUKO_DEBRIS, "rock wall debris"});
    out.push_back({475, R, SAMPLE_ROCK_WALL_WALL_MESH, "rock wall stage wall"});
    out.push_back({475, R, SAMPLE_ROCK_WALL_BASE_MESH, "rock wall base mesh"});
    for (int32_t row = 0; row < kRockPieces; ++row) out.push_back({475, R, GIM_ROCK_SOUKO_FIRST_COLLIDER + row, "rock wall piece mesh"});
    out.push_back({475, M, GIM_ROCK_SOUKO_DEBRIS_MOTION, "rock wall debris motion"});
}
