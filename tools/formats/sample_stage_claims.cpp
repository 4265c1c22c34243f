#include "tools/formats/sample_stage_claims.h"

namespace {

constexpr SampleItemKind O = SampleItemKind::Object, R = SampleItemKind::Raw, M = SampleItemKind::Motion;

// The car bank (316 "obj_car", sample_car_bank.cpp): objects 0..40, the
// window, wreck, blow-off, charge and drive motions and the hit meshes.
void AddCarClaims(std::vector<SampleStageClaim>& claims) {
    for (int32_t n = 0; n <= 40; ++n) claims.push_back({316, O, n, "car model"});
    for (int32_t n : {46, 47, 48, 49, 50, 51, 75, 76, 77, 78, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95,
                      96, 97, 98})
        claims.push_back({316, M, n, "car motion"});
    for (int32_t n : {146, 147, 148, 149, 150, 158, 160, 161, 162, 163, 164, 165, 166})
        claims.push_back({316, R, n, "car hit mesh"});
}

}  // namespace

const std::vector<SampleStageClaim>& SampleStageClaims() {
    static const std::vector<SampleStageClaim> claims = [] {
    std::vector<SampleStageClaim> list = {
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
        // The ship.
        {474, O, 4, "ship sky"}, {474, O, 5, "ship sea"}, {474, O, 7, "ship door leaf"},
        {474, O, 8, "ship door leaf 2"}, {474, O, 52, "ship deck"}, {474, O, 94, "ship door frame"},
        {474, M, 102, "ship door motion"}, {474, M, 103, "ship door motion 2"},
        {474, R, 245, "ship door frame mesh"}, {474, R, 246, "ship deck mesh"}, {474, R, 247, "ship box mesh"},
        {474, R, 248, "ship door frame mesh 2"}, {474, R, 249, "ship box mesh 2"},
    };
    AddCarClaims(list);
    return list;
    }();
    return claims;
}

std::vector<std::pair<size_t, size_t>> SampleStageClaimCollisions(const std::vector<SampleStageClaim>& claims) {
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = 0; i < claims.size(); ++i)
        for (size_t j = i + 1; j < claims.size(); ++j)
            if (claims[i].bank == claims[j].bank && claims[i].number == claims[j].number) out.emplace_back(i, j);
    return out;
}
