/*
 * Builds the top network page, which owns its sub-pages as members and links to them, and keeps
 * the network type. Entry copies the mode record into m_record and takes the type from its word 3;
 * exit puts the type back and writes the record only if the type line changed. The address pages
 * save their own slots, so nothing of theirs passes through here.
 */
#include "test/pages/network_setting_page.h"

#include <cstring>

#include "framework/core/debug.h"
#include "test/menu/tcl_flags.h"
#include "test/pages/network_port_state.h"
#include "test/settings/tcl_test_settings.h"

namespace {

const char* const kTypeTextsBuilt[] = {"MAIN", "MAIN+EXT", nullptr};
const char* const kTypeTexts[] = {"MAIN", nullptr};
const char* const kSettingDhcpTexts[] = {"DISABLE", "ENABLE", nullptr};
const char kSettingGuide[] = "SELECT WITH SERVICE AND PRESS TEST";

}  // namespace

TCL_NETWORK_SETTING_EXT_MENU::TCL_NETWORK_SETTING_EXT_MENU()
    : m_title("NETWORK SETTING", "EXTENDED NETWORK"),
      m_dhcpLine("DHCP           ", &m_dhcp, kSettingDhcpTexts),
      m_address("IP ADDRESS", &m_dhcp, &m_dhcpState, &m_words[0]),
      m_mask("SUBNET MASK", &m_dhcp, &m_dhcpState, &m_words[1]),
      m_gateway("GATEWAY", &m_dhcp, &m_dhcpState, &m_words[2]),
      m_primaryDns("PRIMARY DNS", &m_dhcp, &m_dhcpState, &m_words[3]),
      m_secondaryDns("SECONDARY DNS", &m_dhcp, &m_dhcpState, &m_words[4]),
      m_exit("EXIT", nullptr),
      m_guide(kSettingGuide, 0) {
    // The element type is spelled out because the pointers have different types and could not be
    // deduced as one list.
    for (TCL_ITEM* item : std::initializer_list<TCL_ITEM*>{
             &m_title, &m_dhcpLine, &m_address, &m_mask, &m_gateway, &m_primaryDns,
             &m_secondaryDns, &m_exit, &m_guide}) {
        AddItem(item);
    }
    SetCursor(-1);
}

TCL_NETWORK_SETTING_MENU::TCL_NETWORK_SETTING_MENU()
    : m_title("NETWORK SETTING"),
      m_typeLine("NETWORK TYPE        ", &m_type, kTypeTextsBuilt),
      m_main("MAIN NETWORK", &m_mainPage),
      m_extended("EXTENDED NETWORK", &m_extPage),
      m_debug("DEBUG NETWORK", &m_debugPage),
      m_test("NETWORK TEST", &m_testPage),
      m_exit("EXIT", nullptr),
      m_guide(kSettingGuide, 0) {
    AddItem(&m_title);
    m_typeLineIndex = AddItem(&m_typeLine);
    // Replaces the two-entry list given at construction, leaving MAIN as the only text.
    m_typeLine.SetTexts(kTypeTexts);
    AddItem(&m_main);
    AddItem(&m_extended);
    AddItem(&m_debug);
    AddItem(&m_test);
    AddItem(&m_exit);
    AddItem(&m_guide);
    m_extended.SetVisible(0);
    // The port is looked up once, at construction; one that appears later does not bring the link
    // back.
    if (!TclPortPresent("eth1")) m_debug.SetVisible(0);
    SetCursor(-1);
}

void TCL_NETWORK_SETTING_MENU::OnEnter() {
    PlPrintf("TCL_NETWORK_SETTING_MENU::OnEnter\n");
    TCL_TEST_SETTINGS* settings = TCL_TEST_SETTINGS::GetCurrent();
    // Without a record m_record keeps its contents, which are zeros at first and give type 0.
    if (settings != nullptr && settings->GetNetworkModeRecord() != nullptr) {
        std::memcpy(m_record, settings->GetNetworkModeRecord(), sizeof m_record);
    }
    // Only the low byte of word 3 counts: 0x00000001 gives type 1.
    m_type = uint8_t(m_record[3] & 0xFF);
    if (TclBaseBoardModuleLoaded()) {
        m_typeLine.SetChanged(0);
        m_extended.SetGrey(m_type == 0 ? 1 : 0);
    }
}

void TCL_NETWORK_SETTING_MENU::OnTick(uint32_t flags) {
    TCL_MENU::OnTick(flags);
    // Checked after the base tick, so the grey state follows the type as that tick left it.
    if (GetCursor() == m_typeLineIndex && (flags & TCL_FLAG_TEST_PRESS) != 0) {
        m_extended.SetGrey(m_type == 0 ? 1 : 0);
    }
}

void TCL_NETWORK_SETTING_MENU::OnExit() {
    PlPrintf("TCL_NETWORK_SETTING_MENU::OnExit\n");
    m_record[3] = m_type;
    if (m_typeLine.IsChanged() == 0) return;
    PlPrintf("TCL_NETWORK_SETTING_MENU::OnExit save setting\n");
    TCL_TEST_SETTINGS* settings = TCL_TEST_SETTINGS::GetCurrent();
    if (settings == nullptr || settings->GetNetworkModeRecord() == nullptr) return;
    // The write call takes no data, so the settings' own record has to be updated before it.
    std::memcpy(settings->GetNetworkModeRecord(), m_record, sizeof m_record);
    settings->WriteNetworkModeRecord();
}
