// The sample effect scenes: the shot streaks of "player_common" stay thin
// tracers once the streak task widens them, a spark is a small burst, and
// the other effects keep the plain quad.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

#include "tools/formats/effect_data_writer.h"
#include "tools/formats/sample_effect_scenes.h"

namespace {

// The streak task draws its effect three times as wide as authored.
constexpr float kStreakWideScale = 3.0f;
// Widest a drawn tracer may be, and a spark's largest half size: a fighter
// is about 30 units tall.
constexpr float kWidestTracer = 1.0f;
constexpr float kLargestSpark = 1.0f;

std::vector<EffectDesc> PlayerCommonEffects() {
    return SampleSceneEffects({std::begin(SAMPLE_PLAYER_COMMON_SCENES), std::end(SAMPLE_PLAYER_COMMON_SCENES)}, {},
                              {std::begin(SAMPLE_PLAYER_COMMON_SIZES), std::end(SAMPLE_PLAYER_COMMON_SIZES)});
}

float LeafHalfSize(const EffectDesc& e) { return e.emitters.at(0).leaves.at(0).record.kind8Param1; }

TEST(SampleEffectScenes, PlayerCommonShotsAreThinTracersAndSparksSmallBursts) {
    const std::vector<EffectDesc> effects = PlayerCommonEffects();
    ASSERT_GT(effects.size(), 161u);
    struct Case {
        int32_t number;
        float largestHalfSize;
    };
    const Case cases[] = {{2, kWidestTracer / (2.0f * kStreakWideScale)},
                          {161, kWidestTracer / (2.0f * kStreakWideScale)},
                          {4, kLargestSpark}};
    for (const Case& c : cases) {
        const EffectDesc& e = effects[size_t(c.number)];
        ASSERT_TRUE(e.present) << c.number;
        const LckLeafRecord& leaf = e.emitters.at(0).leaves.at(0).record;
        EXPECT_EQ(leaf.rendererKind, 8u) << c.number;
        EXPECT_GT(leaf.kind8Param1, 0.0f) << c.number;
        EXPECT_LE(leaf.kind8Param1, c.largestHalfSize) << c.number;
        EXPECT_EQ(leaf.kind8Param2, leaf.kind8Param1) << c.number;
    }
    // Hits and the other effects keep the plain quad; unlisted numbers stay absent.
    EXPECT_EQ(LeafHalfSize(effects[24]), SAMPLE_SCENE_QUAD_HALF_SIZE);
    EXPECT_EQ(LeafHalfSize(effects[10]), SAMPLE_SCENE_QUAD_HALF_SIZE);
    EXPECT_FALSE(effects[3].present);
    EXPECT_FALSE(effects[160].present);
}

TEST(SampleEffectScenes, TheWrittenDataCarriesEachEffectsQuadSize) {
    const std::vector<EffectDesc> effects = PlayerCommonEffects();
    EffectDataLayout layout;
    const std::vector<uint8_t> data = WriteEffectData(effects, {}, &layout);
    size_t leaf = 0;
    for (const EffectDesc& e : effects) {
        if (!e.present) continue;
        ASSERT_LT(leaf, layout.leaves.size());
        const size_t at = layout.leaves[leaf++] + offsetof(LckLeafRecord, kind8Param1);
        ASSERT_LE(at + sizeof(float), data.size());
        float written;
        std::memcpy(&written, &data[at], sizeof written);
        EXPECT_EQ(written, LeafHalfSize(e));
    }
    EXPECT_EQ(leaf, layout.leaves.size());
}

}  // namespace
