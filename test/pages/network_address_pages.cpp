/*
 * Lets the operator view and edit a port's addresses, then applies them to the host when the page
 * is left. Entry copies the port's record to m_stored and m_shown; with DHCP chosen, the derived
 * page's EnterDhcp then fills m_obtained. Draw polls CheckWaiting while a lease is awaited, and a
 * TEST press on the DHCP line refills m_shown from m_stored or m_obtained. On exit UpdateRecord
 * folds m_shown into the record before the port is changed. Word 2 holds the flags, with bit 0 for
 * DHCP, and words 3 to 7 hold address, mask, gateway and both name servers.
 */
#include "test/pages/network_address_pages.h"

#include <cstring>

#include "board/osinfo/am_osinfo.h"
#include "framework/core/debug.h"
#include "test/menu/tcl_flags.h"
#include "test/pages/network_port_state.h"
#include "test/settings/tcl_test_settings.h"

namespace {

const char* const kDhcpTexts[] = {"DISABLE", "ENABLE", nullptr};
const char kGuide[] = "SELECT WITH SERVICE AND PRESS TEST";

}  // namespace

TCL_NETWORK_ADDRESS_MENU::TCL_NETWORK_ADDRESS_MENU(const char* port, int slot, int addressLines,
                                                   const char* subtitle)
    : m_port(port),
      m_slot(slot),
      m_addressLines(addressLines),
      m_title("NETWORK SETTING", subtitle),
      m_macLine("MAC ADDRESS      ", m_mac),
      m_dhcpLine("DHCP           ", &m_dhcp, kDhcpTexts),
      m_address("IP ADDRESS", &m_dhcp, &m_dhcpState, &m_shown[3]),
      m_mask("SUBNET MASK", &m_dhcp, &m_dhcpState, &m_shown[4]),
      m_gateway("GATEWAY", &m_dhcp, &m_dhcpState, &m_shown[5]),
      m_primaryDns("PRIMARY DNS", &m_dhcp, &m_dhcpState, &m_shown[6]),
      m_secondaryDns("SECONDARY DNS", &m_dhcp, &m_dhcpState, &m_shown[7]),
      m_exit("EXIT", nullptr),
      m_guide(kGuide, 0) {
    AddItem(&m_title);
    AddItem(&m_macLine);
    m_dhcpLineIndex = AddItem(&m_dhcpLine);
    TCL_IPADR_ITEM* lines[] = {&m_address, &m_mask, &m_gateway, &m_primaryDns, &m_secondaryDns};
    // With 3 address lines the two name server items are built but never added to the menu.
    for (int i = 0; i < m_addressLines; ++i) AddItem(lines[i]);
    AddItem(&m_exit);
    AddItem(&m_guide);
    SetCursor(-1);
}

// Null when there are no settings or the slot has no record, so each caller tests the result.
uint32_t* TCL_NETWORK_ADDRESS_MENU::Record() {
    TCL_TEST_SETTINGS* settings = TCL_TEST_SETTINGS::GetCurrent();
    if (settings == nullptr || settings->GetSlot(m_slot).record == nullptr) return nullptr;
    return reinterpret_cast<uint32_t*>(settings->GetSlot(m_slot).record);
}

bool TCL_NETWORK_ADDRESS_MENU::AnyLineChanged() {
    TCL_IPADR_ITEM* lines[] = {&m_address, &m_mask, &m_gateway, &m_primaryDns, &m_secondaryDns};
    bool changed = m_dhcpLine.IsChanged() != 0;
    for (int i = 0; i < m_addressLines; ++i) changed = changed || lines[i]->IsChanged() != 0;
    return changed;
}

void TCL_NETWORK_ADDRESS_MENU::OnEnter() {
    m_dhcpLine.SetChanged(0);
    for (TCL_IPADR_ITEM* line : {&m_address, &m_mask, &m_gateway, &m_primaryDns, &m_secondaryDns}) {
        line->SetChanged(0);
    }
    // Zeroing first makes a missing record read as DHCP off with all addresses 0.
    std::memset(m_stored, 0, sizeof m_stored);
    if (const uint32_t* record = Record()) std::memcpy(m_stored, record, sizeof m_stored);
    std::memcpy(m_shown, m_stored, sizeof m_shown);
    m_dhcp = uint8_t(m_stored[2] & 1);
    const std::string mac = TclPortMacText(m_port);
    if (!mac.empty()) std::snprintf(m_mac, sizeof m_mac, "%s", mac.c_str());
    if (m_dhcp == 0) {
        m_dhcpState = DHCP_OFF;
        return;
    }
    EnterDhcp();
}

void TCL_NETWORK_ADDRESS_MENU::OnTick(uint32_t flags) {
    TCL_MENU::OnTick(flags);
    if (GetCursor() != m_dhcpLineIndex || (flags & TCL_FLAG_TEST_PRESS) == 0) return;
    if (m_dhcp == 0) {
        // Unsaved edits give way to the stored words. m_dhcpState stays as it was, possibly still
        // waiting, so CheckWaiting has to test m_dhcp before it touches m_shown.
        std::memcpy(m_shown, m_stored, sizeof m_shown);
    } else {
        std::memcpy(m_shown, m_obtained, sizeof m_shown);
        // An obtained address of 0 means no lease has been read, so the waiting state makes Draw
        // poll again.
        if (m_obtained[3] == 0) m_dhcpState = DHCP_WAITING;
    }
}

TCL_POINT TCL_NETWORK_ADDRESS_MENU::Draw(TCL_POINT position) {
    if (m_dhcpState == DHCP_WAITING) CheckWaiting();
    return TCL_MENU::Draw(position);
}

// Under DHCP only word 2 is written, so the record's static addresses survive for a later return
// to DISABLE. Otherwise all eight words are copied with bit 0 cleared: flags 5 become 4.
void TCL_NETWORK_ADDRESS_MENU::UpdateRecord(uint32_t record[8]) {
    if (m_dhcp != 0) {
        m_shown[2] |= 1;
        record[2] = m_shown[2];
    } else {
        m_shown[2] &= ~1u;
        std::memcpy(record, m_shown, sizeof m_shown);
    }
}

// The record in memory is already updated by now; this only decides whether the slot is written
// out.
void TCL_NETWORK_ADDRESS_MENU::SaveIfChanged() {
    if (!AnyLineChanged()) return;
    PlPrintf("TCL_NETWORK_SETTING_MENU::OnExit save setting\n");
    if (TCL_TEST_SETTINGS* settings = TCL_TEST_SETTINGS::GetCurrent()) {
        settings->WriteNetworkSlot(m_slot);
    }
}

// ---- MAIN NETWORK (eth0) ---------------------------------------------------------

TCL_NETWORK_SETTING_MAIN_MENU::TCL_NETWORK_SETTING_MAIN_MENU()
    : TCL_NETWORK_ADDRESS_MENU("eth0", 0, 5, "") {}

void TCL_NETWORK_SETTING_MAIN_MENU::OnEnter() {
    PlPrintf("TCL_NETWORK_SETTING_MAIN_MENU::OnEnter\n");
    // Cleared before the base entry, which may call EnterDhcp and fill it; clearing afterwards
    // would lose a lease just read.
    std::memset(m_obtained, 0, sizeof m_obtained);
    TCL_NETWORK_ADDRESS_MENU::OnEnter();
}

int TCL_NETWORK_SETTING_MAIN_MENU::ReadEth0() {
    int state = amOsinfoGetDhcpStatusEth0();
    if (state == 0) amOsinfoGetNetworkEth0(&m_obtained[2]);
    return state;
}

void TCL_NETWORK_SETTING_MAIN_MENU::EnterDhcp() {
    int state = ReadEth0();
    m_dhcpState = state == 0 ? DHCP_OBTAINED : state == -2 ? DHCP_WAITING : DHCP_NO_CLIENT;
    std::memcpy(m_shown, m_obtained, sizeof m_shown);
}

void TCL_NETWORK_SETTING_MAIN_MENU::CheckWaiting() {
    int state = ReadEth0();
    // Any code other than -1 and 0 keeps the page waiting, and the next draw asks again.
    if (state == -1) {
        m_dhcpState = DHCP_NO_CLIENT;
    } else if (state == 0) {
        m_dhcpState = DHCP_OBTAINED;
        if (m_dhcp == 1) std::memcpy(m_shown, m_obtained, sizeof m_shown);
    }
}

void TCL_NETWORK_SETTING_MAIN_MENU::OnExit() {
    PlPrintf("TCL_NETWORK_SETTING_MENU::OnExit\n");
    uint32_t* record = Record();
    if (record == nullptr) return;
    UpdateRecord(record);
    PlPrintf("m_Eth0.m_Flag           %08X\n", record[2]);
    PlPrintf("m_Eth0.m_IpAddress      %08X\n", record[3]);
    PlPrintf("m_Eth0.m_SubnetMask     %08X\n", record[4]);
    PlPrintf("m_Eth0.m_Gateway        %08X\n", record[5]);
    PlPrintf("m_Eth0.m_PrimaryDns     %08X\n", record[6]);
    PlPrintf("m_Eth0.m_SecondaryDns   %08X\n", record[7]);
    if ((record[2] & 1) != 0) {
        amOsinfoGetParamByDhcp(0);
    } else {
        NetworkParams params;
        // From word 2 on, the record is read with the layout of NetworkParams, flags first.
        std::memcpy(&params, &record[2], sizeof params);
        amOsinfoModifyNetworkProperty(&params);
    }
    SaveIfChanged();
}

// ---- DEBUG NETWORK (eth1) -----------------------------------------------------------

TCL_NETWORK_SETTING_DBG_MENU::TCL_NETWORK_SETTING_DBG_MENU()
    : TCL_NETWORK_ADDRESS_MENU("eth1", 1, 3, "DEBUG NETWORK") {}

void TCL_NETWORK_SETTING_DBG_MENU::OnEnter() {
    PlPrintf("TCL_NETWORK_SETTING_DBG_MENU::OnEnter\n");
    TCL_NETWORK_ADDRESS_MENU::OnEnter();
    // With DHCP on, the base entry has just filled m_obtained, so it is cleared only when DHCP is
    // off.
    if (m_dhcp == 0) std::memset(m_obtained, 0, sizeof m_obtained);
}

void TCL_NETWORK_SETTING_DBG_MENU::ReadLive(uint32_t words[8]) {
    const NetworkParams live = TclReadPortValues("eth1");
    words[3] = live.m_IpAddress;
    words[4] = live.m_SubnetMask;
    words[5] = live.m_Gateway;
    // A stored primary name server leaves both name server words of the target as they are, even
    // if the stored secondary is 0.
    if (m_stored[6] == 0) {
        words[6] = live.m_PrimaryDns;
        words[7] = live.m_SecondaryDns;
    }
}

void TCL_NETWORK_SETTING_DBG_MENU::EnterDhcp() {
    if (!TclDhcpClientRuns("eth1")) {
        m_shown[3] = m_shown[4] = m_shown[5] = 0;
        m_dhcpState = DHCP_NO_CLIENT;
    } else if (!TclDhcpCacheExists("eth1")) {
        m_shown[3] = m_shown[4] = m_shown[5] = 0;
        m_dhcpState = DHCP_WAITING;
    } else {
        ReadLive(m_shown);
        m_dhcpState = DHCP_OBTAINED;
    }
    // m_shown still carries the stored flags here, so copying m_obtained back later in
    // CheckWaiting does not lose them.
    std::memcpy(m_obtained, m_shown, sizeof m_obtained);
}

void TCL_NETWORK_SETTING_DBG_MENU::CheckWaiting() {
    if (!TclDhcpClientRuns("eth1")) {
        m_dhcpState = DHCP_NO_CLIENT;
        return;
    }
    if (!TclDhcpCacheExists("eth1")) return;
    ReadLive(m_obtained);
    if (m_dhcp == 1) std::memcpy(m_shown, m_obtained, sizeof m_shown);
    m_dhcpState = DHCP_OBTAINED;
}

void TCL_NETWORK_SETTING_DBG_MENU::OnExit() {
    PlPrintf("TCL_NETWORK_SETTING_MENU::OnExit\n");
    uint32_t* record = Record();
    if (record == nullptr) return;
    UpdateRecord(record);
    // The two sets can differ under DHCP: m_shown has the live addresses, the record its static
    // ones.
    for (const uint32_t* words : {static_cast<const uint32_t*>(m_shown),
                                  static_cast<const uint32_t*>(record)}) {
        PlPrintf("m_Eth1.m_Flag           %08X\n", words[2]);
        PlPrintf("m_Eth1.m_IpAddress      %08X\n", words[3]);
        PlPrintf("m_Eth1.m_SubnetMask     %08X\n", words[4]);
        PlPrintf("m_Eth1.m_Gateway        %08X\n", words[5]);
    }
    // Static values are applied at every exit, edited or not; a DHCP client is started only if
    // none runs, so a running one is not disturbed.
    if ((record[2] & 1) == 0) {
        TclApplyEth1Static(record[3], record[4], record[5]);
    } else if (!TclDhcpClientRuns("eth1")) {
        TclApplyEth1Dhcp();
    }
    SaveIfChanged();
}
