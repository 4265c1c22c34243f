/*
 * Turns a TEST press into navigation through the driver of the owning menu, and places the guide
 * line. Both items reach the driver by GetMenu and GetTest and do nothing while either is null. An
 * exit asked for here during a tick is carried out in the next one.
 */
#include "test/menu/tcl_link_item.h"

#include "test/draw/tcl_draw.h"
#include "test/menu/tcl_flags.h"
#include "test/menu/tcl_menu.h"
#include "test/menu/tcl_test.h"

TCL_LINK_ITEM::TCL_LINK_ITEM(const char* label, TCL_MENU* target)
    : TCL_CURSOR_ITEM(label), m_target(target) {}

void TCL_LINK_ITEM::Decide() {
    TCL_MENU* menu = GetMenu();
    TCL_TEST* test = menu != nullptr ? menu->GetTest() : nullptr;
    if (test == nullptr) return;
    if (m_target != nullptr) {
        test->Push(m_target);
    } else {
        test->Exit();
    }
}

TCL_GUIDE_ITEM::TCL_GUIDE_ITEM(const char* label, int32_t exitFlag)
    : TCL_GUIDE_ITEM(label, exitFlag, 0, 0) {}

TCL_GUIDE_ITEM::TCL_GUIDE_ITEM(const char* label, int32_t exitFlag, int32_t style, int32_t bottom)
    : TCL_ITEM(label, style), m_exitFlag(exitFlag), m_bottom(bottom) {
    SetAlign(TCL_ALIGN_CENTRE_BLOCK);
}

void TCL_GUIDE_ITEM::Tick(uint32_t flags) {
    if (m_exitFlag == 0 || (flags & TCL_FLAG_TEST_PRESS) == 0) return;
    TCL_MENU* menu = GetMenu();
    if (TCL_TEST* test = menu != nullptr ? menu->GetTest() : nullptr) test->Exit();
}

TCL_POINT TCL_GUIDE_ITEM::Draw(TCL_POINT position) {
    if (IsVisible() == 0) return position;
    TCL_DRAW* draw = TCL_DRAW::GetCurrent();
    const int rows =
        draw == nullptr ? 0 : draw->IsRotated() != 0 ? draw->GetColumns() : draw->GetRows();
    if (m_bottom != 0) {
        // With 24 rows this is row 21, whatever row the items above ended on.
        if (draw != nullptr) position.y = rows - 3;
    } else {
        // Leaves a blank row above the guide where there is room; on 24 rows a position of 23
        // becomes 24 and is brought back to 23.
        position.Add(0, 1);
        // On a page that fills the screen the line keeps to the last row.
        if (draw != nullptr && position.y > rows - 1) position.y = rows - 1;
    }
    return TCL_ITEM::Draw(position);
}
