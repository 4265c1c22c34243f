// The stage light configurations: every parallel light of every group
// shines downward, so that a fighter is lit from above also where the sun
// mode fades the key light out (far from the sun only the fill light and
// the ambient remain).
#include <gtest/gtest.h>

#include "game/stage/light/stage_light_data.h"

namespace {

void ExpectParallelLightsShineDown(const StageLightConfig& config, const char* what, int32_t n) {
    for (int32_t g = 0; g < STAGE_LIGHT_GROUPS; ++g) {
        for (int32_t k = 1; k <= 2; ++k) {
            const StageLightParams& light = config.groups[g][k];
            if (light.enable == 0) continue;
            EXPECT_LT(light.p[4], 0.0f) << what << " " << n << " group " << g << " light " << k;
        }
    }
}

TEST(StageLightData, EveryParallelLightOfEveryStageAndKindShinesDown) {
    for (int32_t stage = 0; stage < STAGE_LIGHT_STAGES; ++stage) {
        const StageLightConfig* config = StageLightGetConfig(stage);
        ASSERT_NE(config, nullptr) << stage;
        ExpectParallelLightsShineDown(*config, "stage", stage);
    }
    for (int32_t fixed = 0; fixed < 3; ++fixed) {
        const StageLightConfig* config = StageLightGetFixedConfig(fixed);
        ASSERT_NE(config, nullptr) << fixed;
        ExpectParallelLightsShineDown(*config, "fixed", fixed);
    }
}

}  // namespace
