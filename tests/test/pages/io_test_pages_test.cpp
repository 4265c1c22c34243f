// The input and output test pages: leaving the input test only by TEST with
// SERVICE held from either source, the gun's high bytes, the output word
// driven from the rows, everything off on leaving, one knocking pulse per press.
#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "test/pages/input_test_page.h"
#include "test/pages/output_test_page.h"
#include "tests/test/pages/game_page_harness.h"

namespace {

class IoTestPages : public GamePageHarness {
protected:
    // The board's own buttons: bit 0 TEST, bit 1 SERVICE.
    void BoardButtons(int bits) {
        const char text[2] = {char('0' + bits), '\0'};
        ASSERT_TRUE(PlatformWriteFileAtomic(PlatformDipswPath(), text, 1));
    }
};

TEST_F(IoTestPages, InputTestLeavesOnlyOnTestWithServiceHeldFromEitherSource) {
    TCL_INPUT_TEST_MENU page;
    for (int pair = 0; pair < 4; ++pair) {
        const bool boardTest = (pair & 1) != 0, boardService = (pair & 2) != 0;
        SCOPED_TRACE(pair);
        Open(&page);
        Settle();
        JvsInputState test, both;
        test.test = !boardTest;
        both.test = !boardTest;
        both.service = !boardService;
        // TEST alone: shown, and the page stays.
        BoardButtons(boardTest ? 1 : 0);
        Frame(0, test);
        EXPECT_EQ(m_draw.With("             TEST"), "             TEST               ON     ");
        BoardButtons(0);
        Frame();
        Frame();
        ASSERT_EQ(m_test.GetDepth(), 1);
        // SERVICE held, then TEST pressed with it.
        JvsInputState service;
        service.service = !boardService;
        BoardButtons(boardService ? 2 : 0);
        Frame(0, service);
        EXPECT_EQ(m_draw.With("             SERVICE"), "             SERVICE            ON     ");
        BoardButtons((boardService ? 2 : 0) | (boardTest ? 1 : 0));
        Frame(0, both);
        BoardButtons(0);
        EXPECT_EQ(Frame(), 0);
    }
}

TEST_F(IoTestPages, InputTestShowsTheGunsHighBytesAndSwitches) {
    TCL_INPUT_TEST_MENU page;
    Open(&page);
    Settle();
    JvsInputState s;
    s.gunX = 0x8000;
    s.gunY = 0x12FF;
    s.trigger = true;
    s.offScreen = true;
    s.pedalB = true;
    Frame(0, s);
    EXPECT_EQ(m_draw.With("GUN X"), "             GUN X              80");
    EXPECT_EQ(m_draw.With("GUN Y"), "             GUN Y              12");
    EXPECT_EQ(m_draw.With("GUN TRIGGER"), "             GUN TRIGGER        ON     ");
    EXPECT_EQ(m_draw.With("SCREEN IN"), "             SCREEN IN          OUT    ");
    EXPECT_EQ(m_draw.With("PEDAL LEFT"), "             PEDAL LEFT         ON     ");
    EXPECT_EQ(m_draw.With("PEDAL RIGHT"), "             PEDAL RIGHT        OFF    ");
    EXPECT_EQ(m_draw.Row(28), "PRESS TEST AND SERVICE BUTTON TO EXIT");
}

TEST_F(IoTestPages, OutputRowsDriveTheOutputWordAndLeavingSwitchesAllOff) {
    TCL_OUTPUT_TEST_MENU page;
    Open(&page);
    Settle();
    Service(5);  // EXIT -> START LAMP, CABINET PANEL, LED 1, LED 2, LED 3
    Test();
    EXPECT_EQ(CBoard::GetOutputs() & BOARD_OUT_LEDS, 0x04u << BOARD_OUT_LED_SHIFT);
    Service(4);  // LED 4, 5, 6, GUN KNOCKING
    Service(2);  // EXIT, START LAMP
    Test();
    Frame();
    EXPECT_EQ(CBoard::GetOutputs() & BOARD_OUT_START_LAMP, BOARD_OUT_START_LAMP);
    Service(9);  // on to EXIT
    Frame(kTest);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(CBoard::GetOutputs(), 0u);
    Open(&page);
    Settle();
    for (const char* row : {"START LAMP", "CABINET LED 3"})
        EXPECT_NE(m_draw.With(row).find("OFF"), std::string::npos) << row;
}

TEST_F(IoTestPages, HeldTestOnGunKnockingGivesOnePulse) {
    TCL_OUTPUT_TEST_MENU page;
    Open(&page);
    Settle();
    Service(9);  // EXIT -> ... -> GUN KNOCKING
    ASSERT_NE(m_draw.With("->GUN KNOCKING"), "");
    JvsInputState held;
    held.test = true;
    int pulses = 0;
    for (int i = 0; i < 90; ++i) {
        Frame(kTest, held);
        if (CBoard::GetOutputs() & BOARD_OUT_GUN_KNOCK) ++pulses;
    }
    EXPECT_EQ(pulses, 1);
    // SERVICE does not move the cursor off the row while TEST is held.
    Frame(kTest | kService, held);
    Frame(kTest, held);
    EXPECT_NE(m_draw.With("->GUN KNOCKING"), "");
}

}  // namespace
