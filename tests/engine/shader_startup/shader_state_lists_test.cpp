/*
 * Checks the flag tables and option lists the shader start-up hands to the graphics and effect
 * code. They are flat arrays of pairs closed by an end pair, so the tests look at counts, at
 * single words and at where the end is found. The last test changes the runtime's global list and
 * puts the engine's own back.
 */
#include "engine/shader_startup/shader_state_lists.h"

#include <gtest/gtest.h>

#include <vector>

#include "effects/runtime/model_node/lck_model_options.h"
#include "tests/support/debug_capture.h"

namespace {

TEST(ShaderFlagTables, PairCountsAndTheSharedTail) {
    struct Case {
        int32_t id, pairs;
    } const cases[] = {{0, 12}, {1, 28}, {2, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(ShaderStateList_Count(ShaderFlagTbl_Get(c.id)), c.pairs) << c.id;
    }
    // Table 1: its own twenty pairs, then the eight of table 2.
    const int32_t* one = ShaderFlagTbl_Get(1);
    const int32_t* two = ShaderFlagTbl_Get(2);
    // Twenty pairs are 40 words, so the tail starts at word 40. The 18 words compared are eight
    // pairs and the end pair.
    for (int32_t i = 0; i < 2 * 8 + 2; ++i) EXPECT_EQ(one[40 + i], two[i]) << i;
    EXPECT_EQ(one[8], 0x20000000);
    EXPECT_EQ(one[16], 0x40010000);
    EXPECT_EQ(ShaderStateList_Count(Shader_GetEngineSet()), 26);
}

TEST(ShaderFlagTables, OtherIdsGiveNullWithAMessage) {
    // The ids just outside the valid 0 to 2 on either side.
    for (int32_t id : {3, -1}) {
        DebugCapture capture(3);
        EXPECT_EQ(ShaderFlagTbl_Get(id), nullptr);
        EXPECT_TRUE(capture.Contains(" ShaderFlagTblID = " + std::to_string(id)));
    }
}

TEST(ShaderStateList, TheEffectListPairsModeAndOptionWords) {
    const LckModelOptionPair* list = Shader_GetEffectStateList();
    EXPECT_EQ(list[0].a, 0x10000u);
    EXPECT_EQ(list[0].b, 0u);
    EXPECT_EQ(list[2].a, 0x10000u);
    EXPECT_EQ(list[2].b, 0x2u);
    EXPECT_EQ(list[8].a, 0xFFFFFFFFu);
    EXPECT_EQ(list[8].b, 0xFFFFFFFFu);
}

TEST(ShaderStateList, TheRuntimeTakesAListEndingWithin513Entries) {
    const LckModelOptionPair fill{0x10000, 0}, end{0xFFFFFFFFu, 0xFFFFFFFFu};
    std::vector<LckModelOptionPair> fits(600, fill), tooLong(600, fill), halfEnd(600, fill);
    // Index 512 is the 513th entry, the last place where an end is still found; 513 is one too
    // far.
    fits[512] = end;
    tooLong[513] = end;
    halfEnd[0] = {0xFFFFFFFFu, 0};  // only one half all ones: no end
    halfEnd[599] = end;
    ASSERT_EQ(LckModelSetOptionPairs(fits.data()), 1);
    EXPECT_EQ(LckModelSetOptionPairs(tooLong.data()), 0);
    EXPECT_EQ(LckModelSetOptionPairs(halfEnd.data()), 0);
    EXPECT_EQ(LckModelSetOptionPairs(nullptr), 0);
    // The refused lists, null among them, left the accepted one in place.
    EXPECT_EQ(LckModelGetOptionPairs(), fits.data());
    // The runtime keeps the pointer, not a copy, so the local vector must be replaced before it
    // goes.
    LckModelSetOptionPairs(Shader_GetEffectStateList());
}

}  // namespace
