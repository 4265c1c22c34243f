// "CLOCK SETTING": the local date and time, refreshed every frame; each step
// of year, month, day, hour, minute or second sets the system clock at once
// ("date -s"), and leaving the page copies it into the hardware clock
// ("hwclock --systohc"). Both run as argument vectors through the command
// runner, which only logs them off the board.
#pragma once

#include <cstdint>

#include "test/items/tcl_text_items.h"
#include "test/items/tcl_value_items.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"

struct TCL_CLOCK_FIELDS {
    uint8_t year = 0;  // since 2000
    uint8_t month = 1;
    uint8_t day = 1;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t weekday = 0;  // 0 Sunday
};

// Steps one field of the clock on TEST press or auto-repeat; the field is
// named by the label's word.
class TCL_CLOCK_SETTING_INTEGER_ITEM : public TCL_INTEGER_ITEM {
public:
    TCL_CLOCK_SETTING_INTEGER_ITEM(const char* label, uint8_t* value, int32_t minimum,
                                   int32_t maximum, TCL_CLOCK_FIELDS* fields);

    void Tick(uint32_t flags) override;
    void Increment() override;

private:
    [[maybe_unused]] TCL_CLOCK_FIELDS* m_fields;  // the page's fields
};

class TCL_CLOCK_SETTING_MENU : public TCL_MENU {
public:
    TCL_CLOCK_SETTING_MENU();
    ~TCL_CLOCK_SETTING_MENU() override;

    void OnTick(uint32_t flags) override;
    void OnExit() override;

    const char* GetDateText() const { return m_dateText; }

private:
    void Refresh();

    TCL_CLOCK_FIELDS m_fields;
    char m_dateText[64] = {};
    TCL_TITLE_ITEM m_title;
    TCL_STRING_ITEM m_date;
    TCL_CLOCK_SETTING_INTEGER_ITEM m_year, m_month, m_day, m_hour, m_minute, m_second;
    TCL_LINK_ITEM m_exit;
    TCL_GUIDE_ITEM m_guide;
};
