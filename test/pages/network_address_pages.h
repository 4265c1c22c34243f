// The address pages of the two Ethernet ports: MAIN NETWORK (eth0, applied
// through the board library) and DEBUG NETWORK (eth1, applied with runner
// vectors). Both show the MAC address, the DHCP choice and the address
// lines; the values in force under DHCP are read while the state waits.
#pragma once

#include <cstdint>

#include "test/items/tcl_ipadr_item.h"
#include "test/items/tcl_text_items.h"
#include "test/items/tcl_value_items.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"

enum : int32_t {
    DHCP_OFF = 0,
    DHCP_OBTAINED = 1,
    DHCP_WAITING = 2,
    DHCP_NO_CLIENT = 3,
};

// The layout both pages share; the port-specific steps are virtual.
class TCL_NETWORK_ADDRESS_MENU : public TCL_MENU {
public:
    void OnTick(uint32_t flags) override;
    void OnEnter() override;
    TCL_POINT Draw(TCL_POINT position) override;

    int32_t GetDhcpState() const { return m_dhcpState; }
    uint8_t GetDhcpChoice() const { return m_dhcp; }
    const uint32_t* GetShown() const { return m_shown; }
    const char* GetMacText() const { return m_mac; }
    int GetDhcpLineIndex() const { return m_dhcpLineIndex; }

protected:
    // addressLines: 5 for eth0 (through the secondary name server), 3 for eth1.
    TCL_NETWORK_ADDRESS_MENU(const char* port, int slot, int addressLines, const char* subtitle);
    // Step 5 of the entry (DHCP chosen): the state and the obtained copy.
    virtual void EnterDhcp() = 0;
    // The per-frame check while waiting.
    virtual void CheckWaiting() = 0;
    // The record with the shown copy folded in (DHCP: only the flags word).
    void UpdateRecord(uint32_t record[8]);
    bool AnyLineChanged();
    // The record of the port's slot, or null.
    uint32_t* Record();
    void SaveIfChanged();

    const char* m_port;
    int m_slot;
    int m_addressLines;
    uint32_t m_stored[8] = {};
    uint32_t m_obtained[8] = {};
    uint32_t m_shown[8] = {};
    uint8_t m_dhcp = 0;
    int32_t m_dhcpState = DHCP_OFF;
    char m_mac[64] = {};
    int32_t m_dhcpLineIndex = -1;

    TCL_TITLE_ITEM m_title;
    TCL_STRING_ITEM m_macLine;
    TCL_TOGGLE_ITEM m_dhcpLine;
    TCL_IPADR_ITEM m_address, m_mask, m_gateway, m_primaryDns, m_secondaryDns;
    TCL_LINK_ITEM m_exit;
    TCL_GUIDE_ITEM m_guide;
};

class TCL_NETWORK_SETTING_MAIN_MENU : public TCL_NETWORK_ADDRESS_MENU {
public:
    TCL_NETWORK_SETTING_MAIN_MENU();
    void OnEnter() override;
    void OnExit() override;

private:
    void EnterDhcp() override;
    void CheckWaiting() override;
    // State code of eth0's client: -1 none, -2 waiting, 0 obtained (then the
    // obtained words 2 to 7 are read).
    int ReadEth0();
};

class TCL_NETWORK_SETTING_DBG_MENU : public TCL_NETWORK_ADDRESS_MENU {
public:
    TCL_NETWORK_SETTING_DBG_MENU();
    void OnEnter() override;
    void OnExit() override;

private:
    void EnterDhcp() override;
    void CheckWaiting() override;
    // The live address, mask and gateway into the copy, and the name servers
    // when the stored record has none.
    void ReadLive(uint32_t words[8]);
};
