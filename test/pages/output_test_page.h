// "OUTPUT TEST": switches the start lamp, the cabinet panel and six cabinet
// LEDs, and asks for single gun-recoil pulses; every output is off whenever
// the page is not shown.
#pragma once

#include <cstdint>

#include "test/items/tcl_text_items.h"
#include "test/items/tcl_value_items.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"

// A toggle whose TEST press sets its byte to 1 (one request) instead of
// stepping; with the repeat flag, TEST held keeps setting it.
class TCL_KNOCK_TOGGLE_ITEM : public TCL_TOGGLE_ITEM {
public:
    TCL_KNOCK_TOGGLE_ITEM(const char* label, uint8_t* value, const char* const* texts,
                          int32_t repeat);

    void Tick(uint32_t flags) override;
    void Decide() override;
    virtual void OnTestHeld();

private:
    uint8_t* m_byte;
    int32_t m_repeat;
};

class TCL_OUTPUT_TEST_MENU : public TCL_MENU {
public:
    enum { LAMP, KNOCK, PANEL, LED1, OUTPUTS = LED1 + 6 };

    TCL_OUTPUT_TEST_MENU();

    void OnTick(uint32_t flags) override;
    void OnEnter() override;
    void OnExit() override;
    TCL_POINT Draw(TCL_POINT position) override;

private:
    static void SwitchOff();

    uint8_t m_bytes[OUTPUTS] = {};
    TCL_TITLE_ITEM m_title;
    TCL_TOGGLE_ITEM m_lamp;
    TCL_TOGGLE_ITEM m_panel;
    TCL_TOGGLE_ITEM m_leds[6];
    TCL_KNOCK_TOGGLE_ITEM m_knock;
    TCL_ITEM m_blank;
    TCL_LINK_ITEM m_exit;
    TCL_GUIDE_ITEM m_guide;
};
