// NETWORK SETTING: the network type line and links to the MAIN (eth0),
// EXTENDED (never shown), DEBUG (eth1, only when the port exists) and
// NETWORK TEST pages.
#pragma once

#include <cstdint>

#include "test/items/tcl_text_items.h"
#include "test/items/tcl_value_items.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"
#include "test/pages/network_address_pages.h"
#include "test/pages/network_test_page.h"

// The extended network's page: lines only; its link is never visible.
class TCL_NETWORK_SETTING_EXT_MENU : public TCL_MENU {
public:
    TCL_NETWORK_SETTING_EXT_MENU();

private:
    uint8_t m_dhcp = 0;
    int32_t m_dhcpState = 0;
    uint32_t m_words[5] = {};
    TCL_TITLE_ITEM m_title;
    TCL_TOGGLE_ITEM m_dhcpLine;
    TCL_IPADR_ITEM m_address, m_mask, m_gateway, m_primaryDns, m_secondaryDns;
    TCL_LINK_ITEM m_exit;
    TCL_GUIDE_ITEM m_guide;
};

class TCL_NETWORK_SETTING_MENU : public TCL_MENU {
public:
    TCL_NETWORK_SETTING_MENU();
    void OnTick(uint32_t flags) override;
    void OnEnter() override;
    void OnExit() override;

    uint8_t GetType() const { return m_type; }
    TCL_NETWORK_SETTING_MAIN_MENU* GetMainPage() { return &m_mainPage; }
    TCL_NETWORK_SETTING_DBG_MENU* GetDebugPage() { return &m_debugPage; }
    TCL_NETWORK_TEST_MENU* GetTestPage() { return &m_testPage; }
    TCL_LINK_ITEM* GetExtendedLink() { return &m_extended; }
    TCL_LINK_ITEM* GetDebugLink() { return &m_debug; }
    TCL_TOGGLE_ITEM* GetTypeLine() { return &m_typeLine; }

private:
    uint8_t m_type = 0;
    uint32_t m_record[4] = {};
    int32_t m_typeLineIndex = -1;
    TCL_NETWORK_SETTING_MAIN_MENU m_mainPage;
    TCL_NETWORK_SETTING_EXT_MENU m_extPage;
    TCL_NETWORK_SETTING_DBG_MENU m_debugPage;
    TCL_NETWORK_TEST_MENU m_testPage;
    TCL_TITLE_ITEM m_title;
    TCL_TOGGLE_ITEM m_typeLine;
    TCL_LINK_ITEM m_main, m_extended, m_debug, m_test, m_exit;
    TCL_GUIDE_ITEM m_guide;
};
