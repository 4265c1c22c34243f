/*
 * Answers questions about a network port from the file system, the process list and the board
 * library, and changes eth1 by running host commands. Paths go through OsinfoPath, so the checks
 * follow the library's root. The client and cache checks are also what TclApplyEth1Static uses to
 * choose how to stop a running client.
 */
#include "test/pages/network_port_state.h"

#include <sys/stat.h>

#include <cctype>
#include <vector>

#include "board/osinfo/am_osinfo.h"
#include "board/osinfo/am_osinfo_internal.h"
#include "framework/core/debug.h"
#include "platform/command_runner.h"

namespace {

bool PathExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Process numbers of the port's DHCP clients.
std::vector<std::string> DhcpClientPids(const char* port) {
    std::vector<std::string> pids;
    std::string list;
    if (amOsinfoFindProcess("dhcpcd", &list) != 0) return pids;
    for (const std::string& line : OsinfoLines(list)) {
        const std::vector<std::string> fields = OsinfoFields(line);
        bool forPort = false;
        // Field 0 is the process number, so the search starts at 1. Whole fields are compared:
        // "812 dhcpcd -R eth1" yields 812 for eth1, while a client of eth10 is not taken for it.
        for (size_t i = 1; i < fields.size(); ++i) forPort = forPort || fields[i] == port;
        int32_t pid = 0;
        if (forPort && !fields.empty() && OsinfoParsePid(fields[0], &pid)) {
            pids.push_back(std::to_string(pid));
        }
    }
    return pids;
}

}  // namespace

bool TclPortPresent(const char* port) {
    return PathExists(OsinfoPath(("/sys/class/net/" + std::string(port)).c_str()));
}

std::string TclPortMacText(const char* port) {
    std::string text;
    if (!OsinfoReadFile(OsinfoPath(("/sys/class/net/" + std::string(port) + "/address").c_str()),
                        &text, 64)) {
        return "";
    }
    std::string mac;
    for (char c : text) {
        // The text ends at the first line break, so "00:1a:2b:3c:4d:5e" plus a newline gives
        // "00:1A:2B:3C:4D:5E".
        if (c == '\n' || c == '\r') break;
        mac += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return mac;
}

bool TclDhcpClientRuns(const char* port) { return !DhcpClientPids(port).empty(); }

bool TclDhcpCacheExists(const char* port) {
    return PathExists(
        OsinfoPath(("/etc/dhcpc/dhcpcd-" + std::string(port) + ".cache").c_str()));
}

bool TclBaseBoardModuleLoaded() {
    return grepFile("basebd", OsinfoPath("/proc/modules").c_str(), nullptr) == 0;
}

bool TclBaseBoardPresent() { return OsinfoListPci().find("MPC8272") != std::string::npos; }

NetworkParams TclReadPortValues(const char* port) {
    NetworkParams params{};
    // The library's eth0 query is pointed at this port for one read and set back with null
    // afterwards. Leaving out the reset would leave the port selected for later queries.
    amOsinfoSetInterface(port);
    if (amOsinfoGetNetworkPropertyEth0(&params) != 0) params = NetworkParams{};
    amOsinfoSetInterface(nullptr);
    return params;
}

bool TclApplyEth1Static(uint32_t address, uint32_t netmask, uint32_t gateway) {
    // All values are checked before the first command, so a refusal leaves a running client alone.
    // A gateway of 0 means none and passes.
    if (!OsinfoIsHostAddress(address) || !OsinfoIsNetmask(netmask) ||
        (gateway != 0 && !OsinfoIsHostAddress(gateway))) {
        PlErrorPrintf("TCL_NETWORK_SETTING_DBG_MENU: refused address %s netmask %s gateway %s",
                      OsinfoFormatIpv4(address).c_str(), OsinfoFormatIpv4(netmask).c_str(),
                      OsinfoFormatIpv4(gateway).c_str());
        return false;
    }
    // The client is stopped before ifconfig runs, since it could otherwise overwrite the static
    // address.
    const std::vector<std::string> pids = DhcpClientPids("eth1");
    if (!pids.empty()) {
        if (!TclDhcpCacheExists("eth1")) {
            for (const std::string& pid : pids) PlatformRunCommand({"kill", pid});
        } else {
            PlatformRunCommand({"dhcpcd", "-k", "eth1"});
            OsinfoSleepUsec(2000000);
        }
    }
    PlatformRunCommand({"ifconfig", "eth1", OsinfoFormatIpv4(address), "netmask",
                        OsinfoFormatIpv4(netmask)});
    if (gateway != 0) {
        PlatformRunCommand(
            {"route", "add", "-net", "default", "gw", OsinfoFormatIpv4(gateway), "eth1"});
    }
    // True means the values were accepted and the commands issued; their results are not part of
    // the answer.
    return true;
}

void TclApplyEth1Dhcp() {
    PlatformRunCommand({"ifconfig", "eth1", "0.0.0.1"});
    PlatformRunCommand({"route", "add", "-net", "default", "gw", "0.0.0.1", "eth1"});
    // Started detached so that the menu does not wait for a lease.
    if (PlatformStartDetached({"dhcpcd", "-R", "eth1"}) == PLATFORM_COMMAND_FAILED) {
        PlPrintf("Eth1 dhcp fork error.\n");
    }
}
