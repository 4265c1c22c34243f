// "GUN ADJUSTMENT": the operator aims at five cross marks and pulls the
// trigger on the matching row; the raw readings form the NEW calibration shown
// beside the stored (OLD) one, CHECK shows where the gun points under NEW, and
// EXIT stores NEW in settings bytes 22 to 33 (the spare seventh value stays).
#pragma once

#include <cstdint>

#include "test/items/tcl_text_items.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"

class TCL_GUN_ADJUST_MENU : public TCL_MENU {
public:
    static constexpr int VALUES = 6;  // top, left, centre X, centre Y, right, bottom
    // Item indices.
    enum {
        ROW_TITLE, ROW_HEADER, ROW_TOP, ROW_LEFT, ROW_CENTER_X, ROW_CENTER_Y, ROW_RIGHT,
        ROW_BOTTOM, ROW_DEFAULT, ROW_CANCEL, ROW_CHECK, ROW_EXIT, ROW_GUIDE, ROWS
    };

    TCL_GUN_ADJUST_MENU();

    void OnTick(uint32_t flags) override;
    void OnEnter() override;
    TCL_POINT Draw(TCL_POINT position) override;

    const uint16_t* GetOld() const { return m_old; }
    const uint16_t* GetNew() const { return m_new; }

protected:
    // The drawing's cursor image centred on the pixel (nothing without a GL drawing).
    virtual void DrawCursorImage(int x, int y);

private:
    struct Gun {
        uint16_t x, y;
        int offScreen, trigger, start;
    };
    // The first JVS node's gun; false without a board state.
    static bool ReadGun(Gun* gun);
    void Store();

    uint16_t m_old[VALUES] = {};
    uint16_t m_new[VALUES] = {};
    int32_t m_previousStart = 0;
    int32_t m_previousTrigger = 0;
    TCL_TITLE_ITEM m_title;
    TCL_STRING_ITEM m_header;
    TCL_CURSOR_ITEM m_top, m_left, m_centerX;
    TCL_STRING_ITEM m_centerY;
    TCL_CURSOR_ITEM m_right, m_bottom, m_default, m_cancel, m_check, m_exit;
    TCL_GUIDE_ITEM m_guide;
};
