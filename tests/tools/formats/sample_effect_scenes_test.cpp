// The sample effect scenes: the shot streaks of "player_common" stay thin
// tracers once the streak task widens them, the fighters' shot hits, the
// spark and the muzzle flash are small bursts of the second colour, and the
// other effects keep the plain quad.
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
constexpr float kWidestTracer = 1.5f;
constexpr float kLargestSpark = 3.0f;

std::vector<EffectDesc> PlayerCommonEffects() {
    return SampleSceneEffects({std::begin(SAMPLE_PLAYER_COMMON_SCENES), std::end(SAMPLE_PLAYER_COMMON_SCENES)}, {},
                              {std::begin(SAMPLE_PLAYER_COMMON_SHAPES), std::end(SAMPLE_PLAYER_COMMON_SHAPES)});
}

TEST(SampleEffectScenes, PlayerCommonShotsAreThinTracersAndHitsSmallBursts) {
    const std::vector<EffectDesc> effects = PlayerCommonEffects();
    ASSERT_GT(effects.size(), 161u);
    for (int32_t number : {2, 161}) {
        const EffectDesc& e = effects[size_t(number)];
        ASSERT_TRUE(e.present) << number;
        ASSERT_EQ(e.emitters.at(0).leaves.size(), 2u) << number;
        for (const EffectLeafDesc& leaf : e.emitters[0].leaves) {
            EXPECT_EQ(leaf.record.rendererKind, 8u) << number;
            EXPECT_GT(leaf.record.kind8Param1, 0.0f) << number;
            EXPECT_LE(2.0f * leaf.record.kind8Param1 * kStreakWideScale, kWidestTracer) << number;
            EXPECT_EQ(leaf.record.kind8Param2, SAMPLE_STREAK_LENGTH / 2) << number;
            EXPECT_EQ(leaf.resourceLists[0], std::vector<uint32_t>{0}) << number;
        }
    }
    // The spark (4) and every shot hit the fighters show (11 to 19).
    for (int32_t number : {4, 11, 12, 13, 14, 15, 16, 17, 18, 19}) {
        const EffectDesc& e = effects[size_t(number)];
        ASSERT_TRUE(e.present) << number;
        const LckLeafRecord& leaf = e.emitters.at(0).leaves.at(0).record;
        EXPECT_EQ(leaf.rendererKind, 8u) << number;
        EXPECT_GT(leaf.kind8Param1, 0.5f) << number;
        EXPECT_LE(leaf.kind8Param1, kLargestSpark) << number;
        EXPECT_EQ(leaf.kind8Param2, leaf.kind8Param1) << number;
        EXPECT_EQ(e.emitters[0].leaves[0].resourceLists[0], std::vector<uint32_t>{1}) << number;
    }
    // The muzzle flash: emitters 100 and 200 that the gun starts, each a
    // short burst of the second colour.
    const EffectDesc& flash = effects[0];
    ASSERT_TRUE(flash.present);
    ASSERT_EQ(flash.emitters.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const EffectEmitterDesc& e = flash.emitters[i];
        EXPECT_EQ(e.record.id, SAMPLE_FLASH_EMITTERS[i]);
        EXPECT_EQ(e.record.flags & 0x001u, 0u) << "not started at bind";
        EXPECT_GT(e.record.life, 0.0f);
        EXPECT_LE(e.record.life, 10.0f);
        ASSERT_EQ(e.leaves.size(), 1u);
        EXPECT_LE(e.leaves[0].record.kind8Param1, kLargestSpark);
        EXPECT_EQ(e.leaves[0].resourceLists[0], std::vector<uint32_t>{1});
    }
    // The other effects keep the plain quad; unlisted numbers stay absent.
    for (int32_t number : {24, 10, 6}) {
        const LckLeafRecord& leaf = effects[size_t(number)].emitters.at(0).leaves.at(0).record;
        EXPECT_EQ(leaf.kind8Param1, SAMPLE_SCENE_QUAD_HALF_SIZE) << number;
        EXPECT_EQ(leaf.keepRotation, 0u) << number;
    }
    EXPECT_FALSE(effects[3].present);
    EXPECT_FALSE(effects[160].present);
}

TEST(SampleEffectScenes, TheWrittenDataCarriesEachLeafsQuadSize) {
    const std::vector<EffectDesc> effects = PlayerCommonEffects();
    EffectDataLayout layout;
    const std::vector<uint8_t> data = WriteEffectData(effects, {}, &layout);
    size_t at = 0;
    for (const EffectDesc& e : effects) {
        if (!e.present) continue;
        for (const EffectEmitterDesc& emitter : e.emitters) {
            for (const EffectLeafDesc& leaf : emitter.leaves) {
                ASSERT_LT(at, layout.leaves.size());
                for (size_t field : {offsetof(LckLeafRecord, kind8Param1), offsetof(LckLeafRecord, kind8Param2)}) {
                    const size_t offset = layout.leaves[at] + field;
                    ASSERT_LE(offset + sizeof(float), data.size());
                    float written;
                    std::memcpy(&written, &data[offset], sizeof written);
                    EXPECT_EQ(written, field == offsetof(LckLeafRecord, kind8Param1) ? leaf.record.kind8Param1
                                                                                      : leaf.record.kind8Param2);
                }
                ++at;
            }
        }
    }
    EXPECT_EQ(at, layout.leaves.size());
}

}  // namespace
