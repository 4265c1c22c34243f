// MONITOR TEST: page 1/2 a colour gradation (32 steps of red, green, blue
// and grey), page 2/2 a white grid of 8 by 8 cells; TEST moves on.
#pragma once

#include "test/items/tcl_text_items.h"
#include "test/menu/tcl_continuous_menu.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"

class TCL_DRAW;

// The patterns on a drawing of W x H pixels (exchanged on a rotated monitor).
void TclGradationPattern(TCL_DRAW* draw);
void TclGridPattern(TCL_DRAW* draw);

class TCL_GRADATION_TEST_MENU : public TCL_MENU {
public:
    TCL_GRADATION_TEST_MENU();
    TCL_POINT Draw(TCL_POINT position) override;

private:
    TCL_TITLE_ITEM m_title;
    TCL_GUIDE_ITEM m_guide;
};

class TCL_GRID_TEST_MENU : public TCL_MENU {
public:
    TCL_GRID_TEST_MENU();
    TCL_POINT Draw(TCL_POINT position) override;

private:
    TCL_TITLE_ITEM m_title;
    TCL_GUIDE_ITEM m_guide;
};

class TCL_MONITOR_TEST_MENU : public TCL_CONTINUOUS_MENU {
public:
    TCL_MONITOR_TEST_MENU();
    TCL_GRADATION_TEST_MENU* GetGradationPage() { return &m_gradation; }
    TCL_GRID_TEST_MENU* GetGridPage() { return &m_grid; }

private:
    TCL_GRADATION_TEST_MENU m_gradation;
    TCL_GRID_TEST_MENU m_grid;
};
