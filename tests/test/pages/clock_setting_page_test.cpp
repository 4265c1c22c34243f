// The clock setting page, checked on the command vectors it hands to the
// command runner (logged, not run, off the board): field steps with the day
// correction, the year range, SECOND, the TEST repeat and the hardware clock.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "platform/local_calendar.h"
#include "test/pages/clock_setting_page.h"
#include "tests/support/debug_capture.h"
#include "tests/test/pages/game_page_harness.h"

namespace {

std::tm g_now{};

bool FixedCalendar(std::tm* out) {
    *out = g_now;
    return true;
}

void SetNow(int year, int month, int day, int hour, int minute, int second) {
    g_now = std::tm{};
    g_now.tm_year = year - 1900;
    g_now.tm_mon = month - 1;
    g_now.tm_mday = day;
    g_now.tm_hour = hour;
    g_now.tm_min = minute;
    g_now.tm_sec = second;
    g_now.tm_wday = 6;
}

class ClockSettingPage : public GamePageHarness {
protected:
    void SetUp() override {
        GamePageHarness::SetUp();
        PlatformSetCalendarSource(FixedCalendar);
    }
    void TearDown() override {
        PlatformSetCalendarSource(nullptr);
        GamePageHarness::TearDown();
    }
};

TEST_F(ClockSettingPage, StepsSetTheClockWithTheDayCorrection) {
    struct Case {
        int year, month, day, item;  // item: presses of SERVICE from EXIT (1 YEAR ... 6 SECOND)
        const char* command;
    } cases[] = {
        {2009, 1, 31, 2, "date -s 2009.2.1-12:34:56"},
        {2008, 1, 29, 2, "date -s 2008.2.29-12:34:56"},
        {2009, 4, 30, 3, "date -s 2009.4.1-12:34:56"},  // day 31 in April becomes 1
        {2037, 5, 6, 1, "date -s 2000.5.6-12:34:56"},
        {2050, 5, 6, 1, "date -s 2000.5.6-12:34:56"},
        {2009, 5, 6, 6, "date -s 2009.5.6-12:34:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SetNow(c.year, c.month, c.day, 12, 34, 56);
        TCL_CLOCK_SETTING_MENU page;
        Open(&page);
        Settle();
        Service(c.item);
        DebugCapture capture;
        Frame(kTest);
        EXPECT_TRUE(capture.Contains("[cmd] not run: " + std::string(c.command) + "\n"))
            << capture.Text();
        EXPECT_EQ(CountOf(capture.Text(), "date -s"), 1);
        Frame();
        Service(7 - c.item);  // on to EXIT
        Frame(kTest);
        Frame();
    }
}

TEST_F(ClockSettingPage, ShowsTheDateAndRepeatsWhileTestIsHeld) {
    SetNow(2009, 1, 3, 4, 5, 6);
    TCL_CLOCK_SETTING_MENU page;
    Open(&page);
    Settle();
    EXPECT_STREQ(page.GetDateText(), "2009/ 1/ 3(SAT) 04:05:06");
    Service(5);  // MINUTE
    DebugCapture capture;
    std::string steps;
    for (int frame = 1; frame <= 70; ++frame) {  // the press is frame 1
        const size_t before = capture.Text().size();
        Frame(kTest);
        if (capture.Text().size() != before) steps += std::to_string(frame) + " ";
    }
    EXPECT_EQ(steps, "1 60 66 ");
}

TEST_F(ClockSettingPage, ExitRunsTheHardwareClockOnce) {
    SetNow(2009, 1, 3, 4, 5, 6);
    TCL_CLOCK_SETTING_MENU page;
    Open(&page);
    Settle();
    DebugCapture capture;
    Frame(kTest);  // the cursor starts on EXIT
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(CountOf(capture.Text(), "[cmd] not run: hwclock --systohc\n"), 1);
}

}  // namespace
