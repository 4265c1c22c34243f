/*
 * Runs the added sub-menus in sequence by way of the driver's events. The enter event pushes the
 * first, and each co-exit event, sent once a sub-menu has closed, pushes the next or asks the
 * driver to exit.
 */
#include "test/menu/tcl_continuous_menu.h"

#include "framework/core/debug.h"
#include "test/menu/tcl_test.h"

TCL_CONTINUOUS_MENU::TCL_CONTINUOUS_MENU() : m_menus{}, m_menuCount(0), m_next(0) {}

void TCL_CONTINUOUS_MENU::OnEnter() {
    PlPrintf("TCL_CONTINUOUS_MENU::OnEnter\n");
    // Index 0 is pushed here, so the first co-exit goes on with 1; entering again restarts the
    // sequence.
    m_next = 1;
    if (m_menuCount > 0 && GetTest() != nullptr) GetTest()->Push(m_menus[0]);
}

void TCL_CONTINUOUS_MENU::OnCoExit() {
    PlPrintf("TCL_CONTINUOUS_MENU::OnCoExit\n");
    TCL_TEST* test = GetTest();
    if (test == nullptr) return;
    if (m_next < m_menuCount) {
        test->Push(m_menus[m_next++]);
    } else {
        test->Exit();
    }
}

int TCL_CONTINUOUS_MENU::AddMenu(TCL_MENU* menu) {
    if (m_menuCount >= MAX_MENUS) return 0;
    m_menus[m_menuCount++] = menu;
    return 1;
}
