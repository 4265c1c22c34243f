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

// Bank 470's objects from 3 on lie seven items on, after the light motions.
TEST(SampleStageClaims, Bank470sObjectsFromThreeOnLieAfterTheLightMotions) {
    const std::vector<SampleStageClaim> claims = {
        {470, SampleItemKind::Object, 2, "object 2"},
        {470, SampleItemKind::Motion, 3, "light motion"},
        {470, SampleItemKind::Object, 3, "object 3"},
        {470, SampleItemKind::Raw, 10, "mesh on object 3's item"},
        {475, SampleItemKind::Object, 3, "other bank's object 3"},
    };
    const auto found = SampleStageClaimCollisions(claims);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], (std::pair<size_t, size_t>{2, 3}));
}
