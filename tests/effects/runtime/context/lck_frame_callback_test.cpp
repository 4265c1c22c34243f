// The per-emitter hook list: only the first hook is called.
#include "effects/runtime/context/lck_frame_callback.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/lck_runtime_scope.h"

namespace {

// The hooks take nothing but a slot, so they report through this shared string.
std::string g_frameHookCalls;

// Letter and slot together show which hook ran and what it was given: "A3" is HookA with slot 3.
void HookA(int32_t slot) { g_frameHookCalls += "A" + std::to_string(slot); }
void HookB(int32_t slot) { g_frameHookCalls += "B" + std::to_string(slot); }
void HookC(int32_t slot) { g_frameHookCalls += "C" + std::to_string(slot); }

// Clearing first makes the result the calls of this one run, empty when no hook ran.
std::string RunHooks(int32_t slot) {
    g_frameHookCalls.clear();
    LckRunFrameCallback(slot);
    return g_frameHookCalls;
}

TEST(LckFrameCallbackTest, OnlyTheFirstHookIsCalled) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    EXPECT_EQ(RunHooks(0), "");
    LckAddFrameCallback(HookA);
    LckAddFrameCallback(HookB);
    LckAddFrameCallback(nullptr);
    EXPECT_EQ(RunHooks(3), "A3");

    LckRemoveFrameCallback(HookC);  // not in the list
    EXPECT_EQ(RunHooks(1), "A1");
    // Removing the head moves HookB up to first place.
    LckRemoveFrameCallback(HookA);
    EXPECT_EQ(RunHooks(2), "B2");
    LckRemoveFrameCallback(HookA);  // already gone
    EXPECT_EQ(RunHooks(2), "B2");

    LckAddFrameCallback(HookC);
    // C and A now stand behind B, so A can be reached only if both removals relink the list.
    LckAddFrameCallback(HookA);
    LckRemoveFrameCallback(HookC);  // from the middle: the neighbours stay linked
    LckRemoveFrameCallback(HookB);
    EXPECT_EQ(RunHooks(4), "A4");

    LckRemoveFrameCallback(nullptr);  // frees every node
    EXPECT_EQ(RunHooks(5), "");
    LckAddFrameCallback(HookB);
    EXPECT_EQ(RunHooks(6), "B6");
    // Empties the list before the runtime scope ends.
    LckRemoveFrameCallback(nullptr);
}

}  // namespace
