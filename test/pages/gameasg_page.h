// "GAME ASSIGNMENTS": difficulties, match count, mission points and the
// attract sound, edited in a working copy of settings bytes 15 to 20 that is
// loaded on entry and written and saved on exit; and the bounded integer
// item it shares with the network assignments page.
#pragma once

#include <cstdint>

#include "test/items/tcl_text_items.h"
#include "test/items/tcl_value_items.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"

// An integer item whose bounds can move; the value follows a moved bound.
class TCL_RANGE_INTEGER_ITEM : public TCL_INTEGER_ITEM {
public:
    TCL_RANGE_INTEGER_ITEM(const char* label, uint8_t* value, int32_t minimum, int32_t maximum);

    void SetMax(int32_t maximum) override;
    void SetMin(int32_t minimum) override;
    virtual int GetMin() { return m_min; }
    virtual int GetMax() { return m_max; }
    // Stores the bound and raises the value to it (changed flag set); the
    // previous value, 0 without a value.
    virtual int SetMinClamp(int32_t minimum);
    // Stores the bound and lowers the value to it (changed flag set).
    virtual void SetMaxClamp(int32_t maximum);

private:
    uint8_t* m_byte;
    int32_t m_min, m_max;
};

class TCL_GAMEASG_MENU : public TCL_MENU {
public:
    enum { VERSUS, STORY, MATCH, INITIAL, MAXIMUM, SOUND, BYTES };

    TCL_GAMEASG_MENU();
    ~TCL_GAMEASG_MENU() override;

    void OnTick(uint32_t flags) override;
    void OnEnter() override;
    void OnExit() override;
    TCL_POINT Draw(TCL_POINT position) override;

    const uint8_t* GetWorkingBytes() const { return m_bytes; }

private:
    uint8_t m_bytes[BYTES] = {};
    TCL_TITLE_ITEM m_title;
    TCL_ITEM m_blank;
    TCL_STRING_ITEM m_difficultyHeading;
    TCL_TOGGLE_ITEM m_versus;
    TCL_TOGGLE_ITEM m_story;
    TCL_RANGE_INTEGER_ITEM m_match;
    TCL_STRING_ITEM m_missionHeading;
    TCL_RANGE_INTEGER_ITEM m_initial;
    TCL_RANGE_INTEGER_ITEM m_maximum;
    TCL_TOGGLE_ITEM m_sound;
    TCL_LINK_ITEM m_exit;
    TCL_GUIDE_ITEM m_guide;
};
