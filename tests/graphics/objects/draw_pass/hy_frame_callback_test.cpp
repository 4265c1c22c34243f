/*
 * Checks a fixed table of frame callbacks that feeds two lists: filling it, run order, removal by
 * id, removal during a run, and clearing. The callbacks take no arguments, so they append a letter
 * to g_calls and the tests compare that string. SetUp initialises the table before the string is
 * emptied, and TearDown clears the table, so no registration reaches the next test.
 */
#include "graphics/objects/draw_pass/hy_frame_callback.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_calls;
int32_t g_selfId = 0;

void CallA() { g_calls += 'a'; }
void CallB() { g_calls += 'b'; }
void CallC() { g_calls += 'c'; }
void CallRemovingSelf() {
    g_calls += 'r';
    HyFrameCallbackRemove(g_selfId);
}

class HyFrameCallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        HyFrameCallbackInit();
        g_calls.clear();
    }
    void TearDown() override { HyFrameCallbackClear(); }
};

TEST_F(HyFrameCallbackTest, ThirtyThirdRegistrationAnswersZeroUntilAnEntryIsFreed) {
    int32_t ids[HY_FRAME_CALLBACKS];
    for (int32_t i = 0; i < HY_FRAME_CALLBACKS; ++i) {
        // Alternating between the lists shows that they share one pool of entries and ids: once it
        // is full, both refuse.
        ids[i] = (i % 2 == 0) ? HyFrameCallbackAdd1(CallA) : HyFrameCallbackAdd2(CallB);
        EXPECT_GE(ids[i], 1);
        EXPECT_LE(ids[i], HY_FRAME_CALLBACKS);
        for (int32_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]);
    }
    EXPECT_EQ(HyFrameCallbackAdd1(CallA), 0);
    EXPECT_EQ(HyFrameCallbackAdd2(CallA), 0);

    // With a single free entry, the next registration has to reuse its id.
    HyFrameCallbackRemove(ids[5]);
    EXPECT_EQ(HyFrameCallbackAdd2(CallC), ids[5]);
    EXPECT_EQ(HyFrameCallbackAdd2(CallC), 0);
}

TEST_F(HyFrameCallbackTest, ListsRunSeparatelyInOrderAndRemovedEntriesStopRunning) {
    const int32_t a = HyFrameCallbackAdd1(CallA);
    HyFrameCallbackAdd2(CallB);
    HyFrameCallbackAdd1(CallC);
    HyFrameCallbackAdd1(CallB);

    HyFrameCallbackRun1();
    EXPECT_EQ(g_calls, "acb");
    g_calls.clear();
    HyFrameCallbackRun2();
    EXPECT_EQ(g_calls, "b");

    g_calls.clear();
    HyFrameCallbackRemove(a);
    HyFrameCallbackRemove(a);   // already free
    HyFrameCallbackRemove(0);   // never an id
    HyFrameCallbackRemove(33);  // out of range
    HyFrameCallbackRun1();
    EXPECT_EQ(g_calls, "cb");
}

TEST_F(HyFrameCallbackTest, CallbackMayRemoveItselfWhileItsListRuns) {
    HyFrameCallbackAdd1(CallA);
    // The id is known only after registration, so the callback reads it from a global.
    g_selfId = HyFrameCallbackAdd1(CallRemovingSelf);
    HyFrameCallbackAdd1(CallC);
    HyFrameCallbackRun1();
    HyFrameCallbackRun1();
    // First run "arc", second run "ac": the removal does not make the running list skip CallC.
    EXPECT_EQ(g_calls, "arcac");
}

TEST_F(HyFrameCallbackTest, ClearEmptiesEverythingUntilTheNextInit) {
    HyFrameCallbackAdd1(CallA);
    HyFrameCallbackAdd2(CallB);
    HyFrameCallbackClear();
    HyFrameCallbackRun1();
    HyFrameCallbackRun2();
    EXPECT_EQ(g_calls, "");
    EXPECT_EQ(HyFrameCallbackAdd1(CallA), 0);

    HyFrameCallbackInit();
    EXPECT_NE(HyFrameCallbackAdd1(CallA), 0);
    // A null function is refused although the table has room.
    EXPECT_EQ(HyFrameCallbackAdd1(nullptr), 0);
}

}  // namespace
