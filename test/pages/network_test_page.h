// NETWORK TEST: checks the main port step by step (DHCP, loopback ping,
// gateway ping, the network service over HTTP) while the menu keeps running.
// Pings are children polled once per frame; the service check runs on the
// two workers. The page can be left only when the test has finished.
#pragma once

#include <cstdint>

#include "board/device/am_misc.h"
#include "test/items/tcl_text_items.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"
#include "test/pages/network_test/tcl_get_ip_by_name.h"
#include "test/pages/network_test/tcl_network_test_server.h"

// Results of PingStep.
enum : int {
    TCL_PING_RUNNING = 0,
    TCL_PING_GOOD = 1,
    TCL_PING_BAD = 2,
    TCL_PING_NOT_RUN = 3,  // not the board: no ping was run
};

class TCL_NETWORK_TEST_MENU : public TCL_MENU {
public:
    static constexpr int64_t PING_LIMIT_USEC = 1500000;

    TCL_NETWORK_TEST_MENU();
    void OnTick(uint32_t flags) override;
    void OnEnter() override;
    void OnExit() override;

    // Pings the address (dotted text of a checked word) as a child: 0 running,
    // 1 answered, 2 failed, 3 not run (not the board). Never ends before the
    // limit has passed on the clock source.
    int PingStep(uint32_t address, int64_t limitUsec);

    enum { TEXT_STATUS, TEXT_CHECKING, TEXT_DHCP, TEXT_LOOPBACK, TEXT_GATEWAY, TEXT_SERVER, TEXTS };
    const char* GetValueText(int index) const { return m_texts[index]; }
    int GetTestStep() const { return m_testStep; }
    TCL_GUIDE_ITEM* GetGuide() { return &m_guide; }

private:
    void SetText(int index, const char* text);
    void SetPercent(int percent);
    bool DhcpCheck();
    bool ServiceCheck();
    void ShowPing(int index, int result);

    uint32_t m_record[8] = {};
    uint8_t m_dhcp = 0;
    int32_t m_pingState = 0;
    int32_t m_serviceStep = 0;
    char m_texts[TEXTS][64] = {};
    int32_t m_testStep = 0;
    int32_t m_failure = 0;
    int32_t m_pingHandle = 0;
    AmMiscTime m_pingStart{};
    TCL_DNS_RESULT m_dnsResult;
    TCL_GET_IP_BY_NAME m_lookup;
    TCL_NETWORK_TEST_SERVER m_server;

    TCL_TITLE_ITEM m_title;
    TCL_STRING_ITEM m_status, m_checking;
    TCL_ITEM m_blank;
    TCL_STRING_ITEM m_dhcpLine, m_loopbackLine, m_gatewayLine, m_serverLine;
    TCL_GUIDE_ITEM m_guide;
};
