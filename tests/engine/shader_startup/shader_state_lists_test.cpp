#include "engine/shader_startup/shader_state_lists.h"

#include <gtest/gtest.h>

#include <vector>

#include "effects/runtime/lck_registry_placeholder.h"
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
    for (int32_t i = 0; i < 2 * 8 + 2; ++i) EXPECT_EQ(one[40 + i], two[i]) << i;
    EXPECT_EQ(one[8], 0x20000000);
    EXPECT_EQ(one[16], 0x40010000);
    EXPECT_EQ(ShaderStateList_Count(Shader_GetEngineSet()), 26);
}

TEST(ShaderFlagTables, OtherIdsGiveNullWithAMessage) {
    for (int32_t id : {3, -1}) {
        DebugCapture capture(3);
        EXPECT_EQ(ShaderFlagTbl_Get(id), nullptr);
        EXPECT_TRUE(capture.Contains(" ShaderFlagTblID = " + std::to_string(id)));
    }
}

TEST(ShaderStateList, TheEffectListPairsModeAndOptionWords) {
    const uint64_t* list = Shader_GetEffectStateList();
    EXPECT_EQ(list[0], 0x10000u);
    EXPECT_EQ(list[2], 0x2ull << 32 | 0x10000u);
    EXPECT_EQ(list[8], ~0ull);
}

TEST(ShaderStateList, TheRuntimeTakesAListEndingWithin512Entries) {
    std::vector<uint64_t> fits(600, 0x10000), tooLong(600, 0x10000);
    fits[511] = ~0ull;
    tooLong[512] = ~0ull;
    ASSERT_EQ(LckSetShaderStateList(fits.data()), 1);
    EXPECT_EQ(LckSetShaderStateList(tooLong.data()), 0);
    EXPECT_EQ(LckSetShaderStateList(nullptr), 0);
    EXPECT_EQ(LckGetShaderStateList(), fits.data());
    LckSetShaderStateList(Shader_GetEffectStateList());
}

}  // namespace
