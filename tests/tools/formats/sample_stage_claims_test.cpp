// The claims on the sample stage banks' items: no two writers on one item.
#include <gtest/gtest.h>

#include "tools/formats/sample_stage_claims.h"

TEST(SampleStageClaims, NoTwoWritersClaimOneItem) {
    const std::vector<SampleStageClaim>& claims = SampleStageClaims();
    for (const auto& [i, j] : SampleStageClaimCollisions(claims)) {
        ADD_FAILURE() << claims[i].writer << " and " << claims[j].writer << " both claim item "
                      << claims[i].number << " of bank " << claims[i].bank;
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
