// A menu that shows up to 16 sub-menus one after another and closes itself
// after the last one has exited.
#pragma once

#include <cstdint>

#include "test/menu/tcl_menu.h"

class TCL_CONTINUOUS_MENU : public TCL_MENU {
public:
    static constexpr int MAX_MENUS = 16;

    TCL_CONTINUOUS_MENU();

    // Pushes sub-menu 0.
    void OnEnter() override;
    // Pushes the next sub-menu, or exits after the last.
    void OnCoExit() override;
    // 1, or 0 when 16 sub-menus are already there.
    int AddMenu(TCL_MENU* menu);

private:
    TCL_MENU* m_menus[MAX_MENUS];
    int32_t m_menuCount;
    int32_t m_next;
};
