/*
 * Builds the root page from links to its embedded pages and draws it row by row. The constructor
 * fixes the item order, OnTick updates which links show, and Draw passes the position from one
 * item to the next.
 */
#include "test/host/game_test_menu.h"

#include "board/backup/backup_mgr.h"
#include "test/pages/game_page_footer.h"

// The order of the links matters: GAME_ASSIGNMENTS_LINK is index 8 in this list and EXIT_LINK the
// last, the one link with no page.
TCL_GAME_TEST_MENU::TCL_GAME_TEST_MENU()
    : m_title("GAME TEST MENU"),
      m_links{
          {"SYSTEM INFORMATION     ", &m_systemInformation},
          {"STORAGE INFORMATION    ", &m_storageInformation},
          {"MONITOR TEST           ", &m_monitorTest},
          {"COIN ASSIGNMENTS       ", &m_coinAssignments},
          {"CLOCK SETTING          ", &m_clockSetting},
          {"NETWORK SETTING        ", &m_networkSetting},
          {"INPUT TEST             ", &m_inputTest},
          {"OUTPUT TEST            ", &m_outputTest},
          {"GAME ASSIGNMENTS       ", &m_gameAssignments},
          {"GUN ADJUSTMENT         ", &m_gunAdjust},
          {"NETWORK ASSIGNMENTS    ", &m_networkAssignments},
          {"BOOKKEEPING            ", &m_bookkeeping},
          {"BACKUP DATA CLEAR      ", &m_backupClear},
          {"EXIT                   ", nullptr},
      },
      m_blank(""),
      m_guide("AND PRESS TEST BUTTON", 0) {
    AddItem(&m_title);
    // Adds the thirteen page links; EXIT follows after the blank row.
    for (int i = 0; i < EXIT_LINK; ++i) AddItem(&m_links[i]);
    AddItem(&m_blank);
    AddItem(&m_links[EXIT_LINK]);
    AddItem(&m_guide);
    for (TCL_LINK_ITEM& link : m_links) link.SetAlign(1);
    SetCursor(-1);
}

TCL_GAME_TEST_MENU::~TCL_GAME_TEST_MENU() = default;

void TCL_GAME_TEST_MENU::OnTick(uint32_t flags) {
    const bool secondLinked =
        CBackupMgr::GetCabinetId() == 1 && CBackupMgr::GetCommunicationMode() == 1;
    // Evaluated at every tick, and before the base class runs, so that its tick already works with
    // the current visibility.
    m_links[GAME_ASSIGNMENTS_LINK].SetVisible(secondLinked ? 0 : 1);
    TCL_MENU::OnTick(flags);
}

TCL_POINT TCL_GAME_TEST_MENU::Draw(TCL_POINT position) {
    // The items are drawn by name in the constructor's order, so a new item has to be added in
    // both places.
    position = m_title.Draw(position);
    for (int i = 0; i < EXIT_LINK; ++i) position = m_links[i].Draw(position);
    position = m_blank.Draw(position);
    position = m_links[EXIT_LINK].Draw(position);
    // The footer gets just the column; the returned position is the one below EXIT.
    TclGameSelectFooter(position.x, &m_guide);
    return position;
}
