/*
 * Shows the running clock and lets the operator step it field by field. OnTick first reads the
 * local time into m_fields, on whose bytes the six integer items are built, and then runs the
 * menu's tick. A step does not rest on the stored byte: it sets the system clock through the date
 * command, and the next Refresh reads the result back. The hardware clock follows when the page is
 * left or destroyed.
 */
#include "test/pages/clock_setting_page.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/command_runner.h"
#include "platform/local_calendar.h"
#include "test/menu/tcl_flags.h"

namespace {

const char* const kWeekdays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

void CopySystemClockToHardware() { PlatformRunCommand({"hwclock", "--systohc"}); }

}  // namespace

TCL_CLOCK_SETTING_INTEGER_ITEM::TCL_CLOCK_SETTING_INTEGER_ITEM(const char* label, uint8_t* value,
                                                               int32_t minimum, int32_t maximum,
                                                               TCL_CLOCK_FIELDS* fields)
    : TCL_INTEGER_ITEM(label, value, minimum, maximum), m_fields(fields) {}

// Flags count just for the item under the cursor, and one action is taken per tick: a TEST press
// or repeat wins over a cursor move.
void TCL_CLOCK_SETTING_INTEGER_ITEM::Tick(uint32_t flags) {
    m_underCursor = (flags & TCL_FLAG_CURSOR) != 0 ? 1 : 0;
    if (m_underCursor == 0) return;
    if (flags & TCL_FLAG_TEST_REPEAT) {
        Decide();
    } else if (flags & TCL_FLAG_PREV) {
        CursorPrev();
    } else if (flags & TCL_FLAG_NEXT) {
        CursorNext();
    }
}

void TCL_CLOCK_SETTING_INTEGER_ITEM::Increment() {
    // The whole time is read afresh, since the date command below sets all six parts and the five
    // not stepped must keep their current values.
    std::tm now{};
    PlatformLocalTime(&now);
    int year = now.tm_year + 1900, month = now.tm_mon + 1, day = now.tm_mday;
    int hour = now.tm_hour, minute = now.tm_min, second = now.tm_sec;

    TCL_INTEGER_ITEM::Increment();
    const int v = GetValue();
    const char* label = GetLabel();
    if (std::strstr(label, "YEAR") != nullptr) {
        // Years stay within 2000 to 2037: stepping on from 37 gives 38, which becomes 2000,
        // although the item's own range runs to 50.
        year = v < 38 ? 2000 + v : 2000;
    } else if (std::strstr(label, "MONTH") != nullptr) {
        month = v;
    } else if (std::strstr(label, "DAY") != nullptr) {
        day = v;
    } else if (std::strstr(label, "HOUR") != nullptr) {
        hour = v;
    } else if (std::strstr(label, "MINUTE") != nullptr) {
        minute = v;
    } else if (std::strstr(label, "SECOND") != nullptr) {
        // A step on the seconds sets them to zero whatever the value, which lets the clock be
        // started on a full minute.
        second = 0;
    }

    // The day item runs to 31 in every month, so a day the month lacks becomes the 1st: stepping
    // the month on 31 January 2023 gives 2023.2.1, not 28 February.
    if (month == 2) {
        if (day > (IsLeapYear(year) ? 29 : 28)) day = 1;
    } else if ((month == 4 || month == 6 || month == 9 || month == 11) && day == 31) {
        day = 1;
    }

    char when[256];
    std::snprintf(when, sizeof when, "%d.%d.%d-%d:%d:%d", year, month, day, hour, minute, second);
    PlatformRunCommand({"date", "-s", when});
}

TCL_CLOCK_SETTING_MENU::TCL_CLOCK_SETTING_MENU()
    : m_title("CLOCK SETTING"),
      m_date("", m_dateText),
      m_year("YEAR", &m_fields.year, 0, 50, &m_fields),
      m_month("MONTH", &m_fields.month, 1, 12, &m_fields),
      m_day("DAY", &m_fields.day, 1, 31, &m_fields),
      m_hour("HOUR", &m_fields.hour, 0, 23, &m_fields),
      m_minute("MINUTE", &m_fields.minute, 0, 59, &m_fields),
      m_second("SECOND", &m_fields.second, 0, 59, &m_fields),
      m_exit("EXIT", nullptr),
      m_guide("SELECT WITH SERVICE AND PRESS TEST", 0) {
    TCL_ITEM* items[] = {&m_title, &m_date,   &m_year,   &m_month, &m_day,
                         &m_hour,  &m_minute, &m_second, &m_exit,  &m_guide};
    for (TCL_ITEM* item : items) AddItem(item);
    SetCursor(-1);
}

TCL_CLOCK_SETTING_MENU::~TCL_CLOCK_SETTING_MENU() { CopySystemClockToHardware(); }

void TCL_CLOCK_SETTING_MENU::Refresh() {
    std::tm now{};
    // If the time cannot be read, the fields and the text keep their last values.
    if (!PlatformLocalTime(&now)) return;
    m_fields.year = uint8_t(now.tm_year + 1900 - 2000);
    m_fields.month = uint8_t(now.tm_mon + 1);
    m_fields.day = uint8_t(now.tm_mday);
    m_fields.hour = uint8_t(now.tm_hour);
    m_fields.minute = uint8_t(now.tm_min);
    m_fields.second = uint8_t(now.tm_sec);
    m_fields.weekday = uint8_t(now.tm_wday);
    std::snprintf(m_dateText, sizeof m_dateText, "%4d/%2d/%2d(%s) %02d:%02d:%02d",
                  m_fields.year + 2000, m_fields.month, m_fields.day,
                  kWeekdays[m_fields.weekday % 7], m_fields.hour, m_fields.minute,
                  m_fields.second);
}

void TCL_CLOCK_SETTING_MENU::OnTick(uint32_t flags) {
    // Must come before the menu's tick, so that a step starts from this frame's time and not the
    // last one's.
    Refresh();
    TCL_MENU::OnTick(flags);
}

void TCL_CLOCK_SETTING_MENU::OnExit() {
    CopySystemClockToHardware();
    TCL_MENU::OnExit();
}
