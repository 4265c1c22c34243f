// "INPUT TEST": every cabinet input the game uses, live; left only by TEST
// pressed while SERVICE is held (from either the board's own buttons or the
// JVS switches).
#pragma once

#include <cstdint>

#include "test/items/tcl_text_items.h"
#include "test/menu/tcl_menu.h"

// The label and one of two texts by a flag ("%s%s").
class TCL_INPUT_SWITCH_ITEM : public TCL_ITEM {
public:
    TCL_INPUT_SWITCH_ITEM(const char* label, const int32_t* flag, const char* offText,
                          const char* onText);
    const char* GetText() override;

private:
    const int32_t* m_flag;
    const char* m_offText;
    const char* m_onText;
    char m_text[TCL_TEXT_SIZE] = {};
};

// The label and a byte as two hexadecimal digits ("%s%02x").
class TCL_INPUT_VALUE_ITEM : public TCL_ITEM {
public:
    TCL_INPUT_VALUE_ITEM(const char* label, const uint8_t* value);
    const char* GetText() override;

private:
    const uint8_t* m_value;
    char m_text[TCL_TEXT_SIZE] = {};
};

// The centred exit line, drawn one row below its position; with the exit
// flag, TEST newly pressed while SERVICE is held closes the page.
class TCL_INPUT_EXIT_ITEM : public TCL_ITEM {
public:
    TCL_INPUT_EXIT_ITEM(const char* label, int32_t exitFlag);
    void Tick(uint32_t flags) override;
    TCL_POINT Draw(TCL_POINT position) override;
    virtual int GetExitFlag() { return m_exitFlag; }
    virtual void SetExitFlag(int32_t exitFlag) { m_exitFlag = exitFlag; }

private:
    int32_t m_exitFlag;
};

class TCL_INPUT_TEST_MENU : public TCL_MENU {
public:
    TCL_INPUT_TEST_MENU();

    void OnTick(uint32_t flags) override;
    TCL_POINT Draw(TCL_POINT position) override;

private:
    int32_t m_trigger = 0;
    uint8_t m_gunX = 0;
    uint8_t m_gunY = 0;
    int32_t m_screenOut = 0;
    int32_t m_pedalLeft = 0;
    int32_t m_pedalRight = 0;
    int32_t m_start = 0;
    int32_t m_service = 0;
    int32_t m_test = 0;
    TCL_TITLE_ITEM m_title;
    TCL_INPUT_SWITCH_ITEM m_triggerItem;
    TCL_INPUT_VALUE_ITEM m_gunXItem;
    TCL_INPUT_VALUE_ITEM m_gunYItem;
    TCL_INPUT_SWITCH_ITEM m_screenItem;
    TCL_INPUT_SWITCH_ITEM m_pedalLeftItem;
    TCL_INPUT_SWITCH_ITEM m_pedalRightItem;
    TCL_INPUT_SWITCH_ITEM m_startItem;
    TCL_INPUT_SWITCH_ITEM m_serviceItem;
    TCL_INPUT_SWITCH_ITEM m_testItem;
    TCL_INPUT_EXIT_ITEM m_exit;
};
