/*
 * Places centred text and guide items on rows chosen by the backup manager's aspect class, so that
 * pages can share one footer.
 */
#include "test/pages/game_page_footer.h"

#include "board/backup/backup_mgr.h"
#include "test/draw/tcl_colour.h"
#include "test/draw/tcl_draw.h"
#include "test/menu/tcl_item.h"

int TclGameRow(int fiveThree, int other) {
    return CBackupMgr::GetAspectClass() == 2 ? fiveThree : other;
}

void TclGameCentredLine(int column, int row, const char* text) {
    if (TCL_DRAW* draw = TCL_DRAW::GetCurrent()) {
        draw->DrawText(TCL_POINT(column, row), text, TCL_COLOUR_WHITE, TCL_ALIGN_CENTRE, 0);
    }
}

void TclGameDrawOnRow(TCL_ITEM* guide, int column, int row) {
    // The guide draws one row below the position it is given.
    if (guide != nullptr) guide->Draw(TCL_POINT(column, row - 1));
}

void TclGameSelectFooter(int column, TCL_ITEM* guide) {
    const int row = TclGameRow(20, 26);
    TclGameCentredLine(column, row, "SELECT WITH SERVICE BUTTON");
    // On a 5:3 screen the text takes row 20; the guide is given position 20 and so appears on row
    // 21.
    TclGameDrawOnRow(guide, column, row + 1);
}
