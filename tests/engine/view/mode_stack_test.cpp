// The mode stack: its refusals at the ends, the top comparison and the
// pause toggle on pad 0's START with its debounce, frame by frame.
#include "engine/view/mode_stack.h"

#include <gtest/gtest.h>

#include "engine/view/view_mgr.h"
#include "framework/input/pad_server.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ModeStack, ThreeLevelsAboveZeroAndNoFurther) {
    ModeStack stack{};
    ModeStack_Init(&stack);
    ModeStack_SetTop(&stack, 7);
    for (uint16_t v : {10, 11, 12}) EXPECT_EQ(ModeStack_Push(&stack, v), 1);
    EXPECT_EQ(ModeStack_Push(&stack, 13), 0);  // a fifth level is refused
    EXPECT_EQ(ModeStack_GetIndex(&stack), 3);
    EXPECT_EQ(ModeStack_GetTop(&stack), 12);
    for (uint16_t v : {11, 10, 7}) {
        EXPECT_EQ(ModeStack_Pop(&stack), 1);
        EXPECT_EQ(ModeStack_GetTop(&stack), v);
    }
    EXPECT_EQ(ModeStack_Pop(&stack), 0);  // below level 0 is refused
    EXPECT_EQ(ModeStack_GetIndex(&stack), 0);
    EXPECT_EQ(ModeStack_GetTop(&stack), 7);
    for (int32_t index : {-1, 4, 100}) EXPECT_EQ(ModeStack_SetAt(&stack, index, 9), 0);
    EXPECT_EQ(ModeStack_SetAt(&stack, 3, 9), 1);
    EXPECT_EQ(stack.modes[3], 9);
}

TEST(ModeStack, IsBelowComparesTheTopValueUnsigned) {
    ModeStack* stack = ModeStack_Get();
    const ModeStack saved = *stack;
    struct Case {
        uint16_t top, value;
        int below;
    } cases[] = {{3, 5, 1}, {5, 5, 0}, {6, 5, 0}, {0xFFFF, 1, 0}, {1, 0xFFFF, 1}};
    for (const Case& c : cases) {
        ModeStack_SetTop(c.top);
        EXPECT_EQ(ModeStack_IsBelow(c.value), c.below) << c.top << " < " << c.value;
    }
    *stack = saved;
}

TEST(ModeStack, InitAndResetAndFlags) {
    ModeStack stack{};
    for (uint16_t& m : stack.modes) m = 8;
    stack.top = 2;
    ModeStack_Init(&stack);
    EXPECT_EQ(ModeStack_GetIndex(&stack), 0);
    EXPECT_EQ(ModeStack_IsEnabled(&stack), 1);
    EXPECT_EQ(ModeStack_GetFlags(&stack), 0x20000u);  // debounce 2, not paused, no request
    EXPECT_EQ(stack.modes[1], 0);
    EXPECT_EQ(stack.modes[2], 8);
    // The process's stack starts the same way.
    EXPECT_EQ(ModeStack_Get()->debounce, 2);
    EXPECT_EQ(ModeStack_Get()->enabled, 1);
}

// Pad 0 through the view table, its START button driven on the port.
class PauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlPadSetDevicePrefix(m_dir.File("js").c_str());
        PlPadServerInit();
        ASSERT_EQ(PlPadServerCreate(), 1);
        ViewMgr_RebuildPads();
        ModeStack_Init(&m_stack);
        ModeStack_SetTop(&m_stack, 1);
    }
    void TearDown() override {
        ViewMgr_Release();
        PlPadServerDestroy();
        PlPadSetDevicePrefix(nullptr);
    }
    // One frame: the pad server's step with START held or not, then the update.
    void Frame(bool start) {
        PlPadGetServer()->GetPort(0)->logical[PL_PAD_START] = start ? 128 : 0;
        ASSERT_EQ(PlPadServerExecute(), 1);
        ModeStack_Update(&m_stack);
    }

    TempDir m_dir;
    ModeStack m_stack{};
};

TEST_F(PauseTest, PauseAndUnpauseFrameByFrame) {
    struct Step {
        bool start;
        uint8_t paused, request;
        uint16_t top;
    } steps[] = {
        {false, 0, 0, 1},
        {true, 0, 1, 1},   // press: request raised
        {false, 1, 0, 3},  // next update: mode 3 pushed
        {true, 1, 0, 3},   // a press while the debounce counter runs: ignored
        {false, 1, 0, 3},  // the counter reaches 0
        {true, 1, 1, 3},   // press: request
        {false, 0, 0, 1},  // unpaused, mode 3 popped
    };
    int frame = 0;
    for (const Step& s : steps) {
        Frame(s.start);
        EXPECT_EQ(m_stack.paused, s.paused) << "frame " << frame;
        EXPECT_EQ(m_stack.request, s.request) << "frame " << frame;
        EXPECT_EQ(ModeStack_GetTop(&m_stack), s.top) << "frame " << frame;
        ++frame;
    }
}

TEST_F(PauseTest, DisabledStackDoesNotPauseAndAFullStackStaysUnpaused) {
    ModeStack_SetEnabled(&m_stack, 0);
    Frame(true);
    Frame(false);
    EXPECT_EQ(m_stack.request, 0);
    EXPECT_EQ(m_stack.paused, 0);
    ModeStack_SetEnabled(&m_stack, 1);
    for (uint16_t v : {4, 5, 6}) ModeStack_Push(&m_stack, v);
    Frame(true);
    Frame(false);  // the pause finds no free level
    EXPECT_EQ(m_stack.paused, 0);
    EXPECT_EQ(ModeStack_GetIndex(&m_stack), 3);
    EXPECT_EQ(ModeStack_GetTop(&m_stack), 6);
}

}  // namespace
