/*
 * Moves three game settings between CBackupMgr and the menu lines. Entry loads them into the
 * members the lines point at, ApplyOperationModeRule decides whether the operation mode may be
 * edited, and exit writes them back and saves. Draw places the items itself instead of leaving the
 * layout to the base menu.
 */
#include "test/pages/network_assignments_page.h"

#include "board/backup/backup_mgr.h"
#include "framework/core/debug.h"
#include "test/pages/game_page_footer.h"

namespace {

// The position in the list is the stored value: 0 is stand-alone, 1 is network.
const char* const kCommunication[] = {"STAND-ALONE", "NETWORK    ", nullptr};
const char* const kOperation[] = {"NORMAL     ", "EVENT      ", nullptr};

}  // namespace

TCL_NETWORK_MENU::TCL_NETWORK_MENU()
    : m_title("NETWORK ASSIGNMENTS"),
      m_blank(""),
      m_communicationItem("COMMUNICATION    ", &m_communication, kCommunication),
      m_cabinetItem("CABINET ID       %d          ", &m_cabinetId, 1, 2),
      m_operationItem("OPERATION MODE   ", &m_operationMode, kOperation),
      m_exit("EXIT                        ", nullptr),
      m_guide("AND PRESS TEST BUTTON", 0) {
    TCL_ITEM* centred[] = {&m_communicationItem, &m_cabinetItem, &m_operationItem, &m_exit};
    for (TCL_ITEM* item : centred) item->SetAlign(TCL_ALIGN_CENTRE);
    TCL_ITEM* items[] = {&m_title,         &m_blank, &m_communicationItem, &m_cabinetItem,
                         &m_operationItem, &m_exit,  &m_guide};
    for (TCL_ITEM* item : items) AddItem(item);
    SetCursor(-1);
}

TCL_NETWORK_MENU::~TCL_NETWORK_MENU() {
    PlWarningPrintf("TCL_NETWORK_MENU::~TCL_NETWORK_MENU()");
}

// A linked cabinet 2 has the line greyed but keeps its value, so a loaded mode of 1 stays 1.
// Stand-alone resets the mode to 0 as well.
void TCL_NETWORK_MENU::ApplyOperationModeRule() {
    if (m_communication == 0) {
        m_operationItem.SetGrey(1);
        m_operationMode = 0;
    } else if (m_communication == 1 && m_cabinetId == 2) {
        m_operationItem.SetGrey(1);
    } else {
        m_operationItem.SetGrey(0);
    }
}

void TCL_NETWORK_MENU::OnEnter() {
    m_cabinetId = uint8_t(CBackupMgr::GetCabinetId() + 1);
    m_communication = uint8_t(CBackupMgr::GetCommunicationMode());
    m_operationMode = uint8_t(CBackupMgr::GetOperationMode());
    // The rule reads the members just loaded, so it has to follow them.
    ApplyOperationModeRule();
    TCL_MENU::OnEnter();
}

void TCL_NETWORK_MENU::OnTick(uint32_t flags) {
    if (m_communicationItem.IsChanged() == 1) ApplyOperationModeRule();
    TCL_MENU::OnTick(flags);
}

void TCL_NETWORK_MENU::OnExit() {
    if (GameSettingsRecord* settings = CBackupMgr::GetSettings()) {
        // Undoes the offset added on entry: cabinet 2 on screen is stored as 1.
        settings->cabinetId = uint8_t(m_cabinetId - 1);
        settings->communicationMode = m_communication;
        settings->operationMode = m_operationMode;
    }
    CBackupMgr::MarkSettingsDirty();
    CBackupMgr::Save();
    PlWarningPrintf("SAVE PARAM");
    TCL_MENU::OnExit();
}

TCL_POINT TCL_NETWORK_MENU::Draw(TCL_POINT position) {
    position = m_title.Draw(position);
    position = m_blank.Draw(position);
    position = m_communicationItem.Draw(position);
    position = m_blank.Draw(position);
    position = m_cabinetItem.Draw(position);
    position = m_blank.Draw(position);
    // On a linked cabinet 2 a blank line takes the place of OPERATION MODE, so one item is still
    // drawn there before EXIT.
    if (m_communication == 1 && m_cabinetId == 2) {
        m_operationItem.SetVisible(0);
        position = m_blank.Draw(position);
    } else {
        m_operationItem.SetVisible(1);
        position = m_operationItem.Draw(position);
    }
    position = m_blank.Draw(position);
    position = m_exit.Draw(position);
    // The footer does not move the returned position, which stays where EXIT left it.
    TclGameSelectFooter(position.x, &m_guide);
    return position;
}
