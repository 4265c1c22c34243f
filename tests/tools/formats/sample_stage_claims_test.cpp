// The claims on the sample stage banks' items: no two writers on one item.
#include <gtest/gtest.h>

#include "tools/formats/sample_stage_claims.h"

TEST(SampleStageClaims, NoTwoWritersClaimOneItem) {
    const std::vector<SampleStageClaim>& claims = SampleStageClaims();
    for (const auto& [i, j] : SampleStageClaimCollisions(claims)) {
        ADD_FAILURE() << claims[i].writer << " and " << claims[j].writer << " both claim item "
                      << SampleStageClaimItem(claims[i]) << " of bank " << claims[i].bank;
    }
}

TEST(SampleStageClaims, ACollisionIsFoundWhateverTheKinds) {
    const std::vector<SampleStageClaim> claims = {
        {490, SampleItemKind::Object, 9, "box"},
        {490, SampleItemKind::Raw, 9, "mesh on the box's item"},
        {475, SampleItemKind::Raw, 9, "other bank"},
        {490, SampleItemKind::Motion, 10, "motion"},
    };
    const auto found = SampleStageClaimCollisions(claims);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], (std::pair<size_t, size_t>{0, 1}));
}

// Bank 470's effect scene and object 0 come before the light motions, its
// objects from 1 on after them; the other stage banks' objects follow their
// effect scene.
TEST(SampleStageClaims, StageBankObjectsLieAfterTheEffectSceneAndTheLightMotions) {
    const std::vector<SampleStageClaim> claims = {
        {470, SampleItemKind::Raw, 1, "effect scene resources"},
        {470, SampleItemKind::Object, 0, "object 0"},
        {470, SampleItemKind::Motion, 3, "light motion"},
        {470, SampleItemKind::Object, 1, "object 1"},
        {470, SampleItemKind::Raw, 10, "mesh on object 1's item"},
        {474, SampleItemKind::Raw, 0, "effect scene data"},
        {474, SampleItemKind::Object, 0, "object 0 after the scene"},
        {476, SampleItemKind::Object, 0, "a morph bank's object 0"},
    };
    EXPECT_EQ(SampleStageClaimItem(claims[1]), 2);
    EXPECT_EQ(SampleStageClaimItem(claims[3]), 10);
    EXPECT_EQ(SampleStageClaimItem(claims[6]), 2);
    EXPECT_EQ(SampleStageClaimItem(claims[7]), 0);
    const auto found = SampleStageClaimCollisions(claims);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], (std::pair<size_t, size_t>{3, 4}));
}
