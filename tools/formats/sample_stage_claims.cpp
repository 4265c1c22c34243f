#include "tools/formats/sample_stage_claims.h"

namespace {

constexpr SampleItemKind O = SampleItemKind::Object, R = SampleItemKind::Raw, M = SampleItemKind::Motion;

}  // namespace

const std::vector<SampleStageClaim>& SampleStageClaims() {
    static const std::vector<SampleStageClaim> claims = {
        // The test stage.
        {490, O, 2, "stage sky"}, {490, O, 6, "stage ground"}, {490, O, 7, "stage east wall"},
        {490, O, 8, "stage west wall"}, {490, R, 20, "stage ground mesh"}, {490, R, 24, "stage east wall mesh"},
        {490, R, 25, "stage west wall mesh"},
        {SAMPLE_GIM_BANK, O, SAMPLE_GIM_BOX_OBJECT, "gimmick box"},
        {SAMPLE_GIM_BANK, R, SAMPLE_GIM_HIT_ITEM, "gimmick gun-hit mesh"},
        {SAMPLE_GIM_BANK, R, SAMPLE_GIM_BODY_ITEM, "gimmick body mesh"},
        {SAMPLE_GIM_BANK, R, SAMPLE_GIM_WALL_ITEM, "gimmick wall mesh"},
        {SAMPLE_GIM_BANK, M, SAMPLE_GIM_DEBRIS_MOTION, "gimmick debris motion"},
        // The warehouse.
        {475, O, 100, "warehouse back wall"}, {475, O, 101, "warehouse upper floor"},
        {475, O, 109, "warehouse side wall"}, {475, O, 112, "warehouse outside"},
        {475, O, 113, "warehouse floor"}, {475, O, 114, "warehouse outer floor"},
        {475, R, 372, "warehouse crate mesh"}, {475, R, 373, "warehouse crate mesh 2"},
        {475, R, 374, "warehouse wall mesh"}, {475, R, 375, "warehouse upper floor mesh"},
        {475, R, 376, "warehouse ground mesh"},
        {475, O, 115, "practice marker 2"}, {475, O, 116, "practice marker 0"}, {475, O, 117, "practice marker 1"},
        // The ship.
        {474, O, 4, "ship sky"}, {474, O, 5, "ship sea"}, {474, O, 7, "ship door leaf"},
        {474, O, 8, "ship door leaf 2"}, {474, O, 52, "ship deck"}, {474, O, 94, "ship door frame"},
        {474, M, 102, "ship door motion"}, {474, M, 103, "ship door motion 2"},
        {474, R, 245, "ship door frame mesh"}, {474, R, 246, "ship deck mesh"}, {474, R, 247, "ship box mesh"},
        {474, R, 248, "ship door frame mesh 2"}, {474, R, 249, "ship box mesh 2"},
        {474, R, 251, "mission door leaf A mesh"}, {474, R, 252, "mission door leaf B mesh"},
    };
    return claims;
}

std::vector<std::pair<size_t, size_t>> SampleStageClaimCollisions(const std::vector<SampleStageClaim>& claims) {
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = 0; i < claims.size(); ++i)
        for (size_t j = i + 1; j < claims.size(); ++j)
            if (claims[i].bank == claims[j].bank && claims[i].number == claims[j].number) out.emplace_back(i, j);
    return out;
}
