/*
 * Runs the network checks as a state machine fed by the menu tick, so waiting is spread over many
 * ticks. OnTick moves m_testStep from 0 to 6, and DhcpCheck, PingStep and ServiceCheck each tell
 * it whether they need more ticks before the next step. The gateway in m_record[5] is shared:
 * OnEnter copies it from the settings, DhcpCheck may replace it, and a zero there turns both the
 * gateway and the server result into N/A. Failed pings and a failed server check set m_failure,
 * which decides the final status.
 */
#include "test/pages/network_test_page.h"

#include <cstdio>
#include <cstring>

#include "board/osinfo/am_osinfo.h"
#include "board/osinfo/am_osinfo_internal.h"
#include "framework/core/debug.h"
#include "platform/command_runner.h"
#include "test/menu/tcl_flags.h"
#include "test/pages/network_test/tcl_network_service.h"
#include "test/settings/tcl_test_settings.h"

namespace {

const char kCheck[] = "\tCHECK\t";
// These texts are five characters each, the width SetPercent also produces ("  0% " to "100% "),
// so a result does not change the length of its line.
const char kGood[] = "GOOD ";
const char kBad[] = "BAD  ";
const char kNotAvailable[] = "N/A  ";
const char kBlank[] = "     ";

// The lowest byte is the first octet, so 0x01000000 reads 0.0.0.1. Being non-zero, it makes the
// gateway ping and the server check run instead of showing N/A.
constexpr uint32_t kPlaceholderGateway = 0x01000000;  // 0.0.0.1

}  // namespace

TCL_NETWORK_TEST_MENU::TCL_NETWORK_TEST_MENU()
    : m_title("NETWORK TEST"),
      m_status("STATUS      ", m_texts[TEXT_STATUS]),
      m_checking("CHECKING    ", m_texts[TEXT_CHECKING]),
      m_blank(""),
      m_dhcpLine("DHCP ------ ", m_texts[TEXT_DHCP]),
      m_loopbackLine("LOOPBACK -- ", m_texts[TEXT_LOOPBACK]),
      m_gatewayLine("GATEWAY --- ", m_texts[TEXT_GATEWAY]),
      m_serverLine("SERVER ---- ", m_texts[TEXT_SERVER]),
      m_guide("PRESS TEST TO EXIT", 0) {
    // The lines were given these buffers above; SetText and SetPercent later change only the
    // buffers, so each must hold a terminated string from the start.
    for (char* text : m_texts) std::strcpy(text, kBlank);
    AddItem(&m_title);
    for (TCL_ITEM* line : std::initializer_list<TCL_ITEM*>{&m_status, &m_checking, &m_blank,
                                                          &m_dhcpLine, &m_loopbackLine,
                                                          &m_gatewayLine, &m_serverLine}) {
        line->SetAlign(TCL_ALIGN_CENTRE_BLOCK);
        AddItem(line);
    }
    AddItem(&m_guide);
}

void TCL_NETWORK_TEST_MENU::SetText(int index, const char* text) {
    std::snprintf(m_texts[index], sizeof m_texts[index], "%s", text);
}

void TCL_NETWORK_TEST_MENU::SetPercent(int percent) {
    std::snprintf(m_texts[TEXT_CHECKING], sizeof m_texts[TEXT_CHECKING], "%3d%% ", percent);
}

void TCL_NETWORK_TEST_MENU::OnEnter() {
    PlPrintf("TCL_NETWORK_TEST_MENU::OnEnter\n");
    std::memset(m_record, 0, sizeof m_record);
    TCL_TEST_SETTINGS* settings = TCL_TEST_SETTINGS::GetCurrent();
    if (settings != nullptr && settings->GetSlot(0).record != nullptr) {
        // Copies 32 bytes (eight words), so the slot record must be at least that long. Without a
        // record all words stay zero, which means no DHCP and no gateway.
        std::memcpy(m_record, settings->GetSlot(0).record, sizeof m_record);
    }
    m_dhcp = uint8_t(m_record[2] & 1);
    m_guide.SetVisible(0);
    m_guide.SetExitFlag(0);
    m_testStep = 0;
    m_serviceStep = 0;
    m_failure = 0;
}

void TCL_NETWORK_TEST_MENU::OnExit() {
    PlPrintf("TCL_NETWORK_TEST_MENU::OnExit\n");
    SetText(TEXT_LOOPBACK, kBlank);
    SetText(TEXT_GATEWAY, kBlank);
    SetText(TEXT_SERVER, kBlank);
}

void TCL_NETWORK_TEST_MENU::ShowPing(int index, int result) {
    if (result == TCL_PING_GOOD) {
        SetText(index, kGood);
    } else if (result == TCL_PING_NOT_RUN) {
        // A ping that was not run is no failure: m_failure stays as it was, so the final status
        // can still be GOOD.
        SetText(index, kNotAvailable);
    } else {
        SetText(index, kBad);
        m_failure = 1;
    }
}

void TCL_NETWORK_TEST_MENU::OnTick(uint32_t flags) {
    TCL_MENU::OnTick(flags);
    switch (m_testStep) {
    case 0:
        SetText(TEXT_STATUS, kCheck);
        SetPercent(0);
        SetText(TEXT_DHCP, kCheck);
        m_serviceStep = 0;
        m_testStep = 1;
        break;
    case 1:
        if (!DhcpCheck()) break;
        SetPercent(25);
        SetText(TEXT_LOOPBACK, kCheck);
        // PingStep keeps its progress in m_pingState between ticks, so the state is cleared before
        // each new address.
        m_pingState = 0;
        m_testStep = 2;
        break;
    case 2: {
        int result = PingStep(0x0100007F, PING_LIMIT_USEC);  // 127.0.0.1
        if (result == TCL_PING_RUNNING) break;
        ShowPing(TEXT_LOOPBACK, result);
        SetPercent(50);
        SetText(TEXT_GATEWAY, kCheck);
        m_pingState = 0;
        m_testStep = 3;
        break;
    }
    case 3:
        if (m_record[5] == 0) {
            SetText(TEXT_GATEWAY, kNotAvailable);
        } else {
            int result = PingStep(m_record[5], PING_LIMIT_USEC);
            if (result == TCL_PING_RUNNING) break;
            ShowPing(TEXT_GATEWAY, result);
        }
        SetPercent(75);
        SetText(TEXT_SERVER, kCheck);
        m_testStep = 4;
        break;
    case 4:
        if (!ServiceCheck()) break;
        PlPrintf("TCL_NETWORK_TEST_MENU::OnTick Server Test Finished\n");
        SetPercent(100);
        m_testStep = 5;
        break;
    case 5:
        SetText(TEXT_STATUS, m_failure != 0 ? kBad : kGood);
        m_guide.SetVisible(1);
        m_guide.SetExitFlag(1);
        m_testStep = 6;
        break;
    default:
        break;
    }
}

bool TCL_NETWORK_TEST_MENU::DhcpCheck() {
    if (m_dhcp == 0) {
        SetText(TEXT_DHCP, kBad);
        return true;
    }
    int state = amOsinfoGetDhcpStatusEth0();
    // -2 means the answer is still pending: the line keeps CHECK and OnTick calls again on the
    // next tick.
    if (state == -2) {
        SetText(TEXT_DHCP, kCheck);
        return false;
    }
    SetText(TEXT_DHCP, state == 0 ? kGood : kBad);
    uint32_t words[6] = {};
    // The gateway in use now replaces the one from the settings. If it cannot be read, the
    // placeholder is taken only when DHCP also failed; with state 0 the settings value stays.
    if (amOsinfoGetNetworkEth0(words) != -1) {
        m_record[5] = words[3];
    } else if (state != 0) {
        m_record[5] = kPlaceholderGateway;
    }
    return true;
}

bool TCL_NETWORK_TEST_MENU::ServiceCheck() {
    if (m_record[5] == 0) {
        SetText(TEXT_SERVER, kNotAvailable);
        return true;
    }
    switch (m_serviceStep) {
    case 0:
        m_lookup.StartLookup(TclGetNetworkService().hostName.c_str());
        m_serviceStep = 2;
        return false;
    case 2: {
        int status = m_lookup.GetDnsStatus();
        if (status == 1) return false;
        if (status == 0) {
            m_lookup.GetDnsResult(&m_dnsResult);
            m_serviceStep = 3;
            // A finished lookup counts only with at least one address. With none, control falls
            // through to the error branch below, which also resets the step for the next run.
            if (m_dnsResult.addressCount > 0) return false;
        }
        PlPrintf("TCL_NETWORK_TEST_MENU::OnTick Error GetDnsStatus\n");
        SetText(TEXT_SERVER, kBad);
        m_failure = 1;
        m_serviceStep = 0;
        return true;
    }
    case 3: {
        m_server.SetServerAddress(m_dnsResult.address);
        int status = m_server.Poll();
        if (status == NET_TEST_RUNNING) return false;
        if (status == NET_TEST_GOOD) {
            SetText(TEXT_SERVER, kGood);
        } else {
            SetText(TEXT_SERVER, kBad);
            m_failure = 1;
        }
        m_serviceStep = 0;
        return true;
    }
    default:
        m_serviceStep = 0;
        return false;
    }
}

// Takes at least three calls for a ping that starts: launch, note the time, then wait and poll.
// Both early returns in state 0 leave the state at 0, so a later call launches again.
int TCL_NETWORK_TEST_MENU::PingStep(uint32_t address, int64_t limitUsec) {
    switch (m_pingState) {
    case 0: {
        // The address comes from a word, so the argument is always a dotted quad.
        const std::string text = OsinfoFormatIpv4(address);
        int handle = PlatformStartCommand({"ping", "-w", "1", "-c", "1", text});
        if (handle == PLATFORM_COMMAND_NOT_RUN) return TCL_PING_NOT_RUN;
        if (handle <= 0) return TCL_PING_BAD;
        m_pingHandle = handle;
        m_pingState = 1;
        return TCL_PING_RUNNING;
    }
    case 1:
        amMiscGetTime(&m_pingStart);
        m_pingState = 2;
        return TCL_PING_RUNNING;
    case 2: {
        AmMiscTime now;
        amMiscGetTime(&now);
        // The child is not polled before the limit. With 1500000 microseconds that is 1.5 s, by
        // which time the "-w 1" deadline of ping has passed, so the first poll normally finds it
        // finished.
        if (amMiscElapsedUsec(&m_pingStart, &now) < limitUsec) return TCL_PING_RUNNING;
        int status = PlatformPollCommand(m_pingHandle);
        if (status == PLATFORM_COMMAND_RUNNING) return TCL_PING_RUNNING;
        m_pingState = 0;
        return status == 0 ? TCL_PING_GOOD : TCL_PING_BAD;
    }
    default:
        m_pingState = 0;
        return TCL_PING_BAD;
    }
}
