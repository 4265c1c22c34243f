/*
 * Asks for confirmation, clears the stored data once and waits for a TEST press to leave. Deciding
 * on YES only marks it as confirmed; the menu's OnTick sees the mark one tick later, switches to
 * the completed state and runs Clear. Draw shows the question or the result by that state, and
 * OnEnter resets it.
 */
#include "test/pages/backup_clear_page.h"

#include <cstdio>

#include "board/backup/backup_mgr.h"
#include "board/credit/am_credit.h"
#include "framework/core/debug.h"
#include "test/menu/tcl_flags.h"
#include "test/pages/game_page_footer.h"
#include "test/settings/tcl_test_settings.h"

TCL_BACKUP_CLEAR_YES_ITEM::TCL_BACKUP_CLEAR_YES_ITEM(const char* label)
    : TCL_LINK_ITEM(label, nullptr) {}

void TCL_BACKUP_CLEAR_YES_ITEM::Tick(uint32_t flags) {
    // Once confirmed, the item no longer passes on previous and next presses, so the cursor stays
    // on it.
    if (m_confirmed == 0) TCL_LINK_ITEM::Tick(flags);
}

void TCL_BACKUP_CLEAR_YES_ITEM::CursorPrev() {
    if (m_confirmed == 0) TCL_LINK_ITEM::CursorPrev();
}

void TCL_BACKUP_CLEAR_YES_ITEM::CursorNext() {
    if (m_confirmed == 0) TCL_LINK_ITEM::CursorNext();
}

TCL_BACKUP_CLEAR_MENU::TCL_BACKUP_CLEAR_MENU()
    : m_title("BACKUP DATA CLEAR"), m_yes("YES (CLEAR)"), m_no("NO (CANCEL)", nullptr), m_guide("", 0) {
    m_yes.SetAlign(TCL_ALIGN_CENTRE);
    m_no.SetAlign(TCL_ALIGN_CENTRE);
    AddItem(&m_title);
    AddItem(&m_yes);
    AddItem(&m_no);
    AddItem(&m_guide);
    // -1 selects the last selectable item, here NO, so a TEST press without moving the cursor
    // cancels.
    SetCursor(-1);
}

void TCL_BACKUP_CLEAR_MENU::OnEnter() {
    m_completed = 0;
    m_yes.SetConfirmed(0);
    SetCursor(-1);
    TCL_MENU::OnEnter();
}

void TCL_BACKUP_CLEAR_MENU::Clear() {
    amCreditClear();
    TCL_TEST_SETTINGS* settings = TCL_TEST_SETTINGS::GetCurrent();
    SysCreditRecord* record = settings != nullptr ? settings->GetCreditRecord() : nullptr;
    amCreditTestAndClearChange(AM_CREDIT_CHANGE_CREDITS);
    if (record != nullptr) amCreditGetPlayerRecords(record->players);
    amCreditTestAndClearChange(AM_CREDIT_CHANGE_BOOKKEEPING);
    if (record != nullptr) amCreditGetBookkeeping(&record->bookkeeping);
    // Written last, after the record has been refilled from the credit engine; writing earlier
    // would store the counts from before the clear.
    if (settings != nullptr) settings->WriteCreditRecord();
    PlDebugPrintf("Backup Cleared");
    CBackupMgr::ResetBookkeeping();
    std::fputs("Clear", stderr);
}

void TCL_BACKUP_CLEAR_MENU::OnTick(uint32_t flags) {
    if (m_completed != 0) {
        // The cursor still stands on YES, which takes no input now, so the press is handed to NO,
        // whose null target makes the driver exit.
        if (flags & TCL_FLAG_TEST_PRESS) m_no.Decide();
    } else if (m_yes.IsConfirmed() != 0) {
        // Sends later ticks into the first branch, so Clear runs once per confirmation.
        m_completed = 1;
        Clear();
    }
    TCL_MENU::OnTick(flags);
}

TCL_POINT TCL_BACKUP_CLEAR_MENU::Draw(TCL_POINT position) {
    position = m_title.Draw(position);
    if (m_completed != 0) {
        TclGameCentredLine(position.x, 12, "COMPLETED");
        m_guide.SetLabel("PRESS TEST BUTTON TO EXIT");
        TclGameDrawOnRow(&m_guide, position.x, TclGameRow(21, 27));
    } else {
        position = m_yes.Draw(position);
        position = m_no.Draw(position);
        // One guide item serves both states, so its label is set at each draw.
        m_guide.SetLabel("AND PRESS TEST BUTTON");
        TclGameSelectFooter(position.x, &m_guide);
    }
    return position;
}
