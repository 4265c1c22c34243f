// amOsinfo: the DHCP client of the port (start, stop, status) and taking the
// settings from it.
#include <vector>

#include "board/osinfo/am_osinfo_internal.h"
#include "framework/core/debug.h"
#include "platform/command_runner.h"

namespace {

// Controls the DHCP client through commands and judges its state from two sources, the process
// list and the client's pid file. amOsinfoGetDhcpStatusEth0Ex combines both into one status, which
// the stop-and-wait loop and amOsinfoGetParamByDhcp act on. The latter puts a placeholder address
// on the port before it starts a client.
std::string PidFile() {
    return OsinfoPath(("/var/run/dhcpcd-" + OsinfoInterface() + ".pid").c_str());
}

// The process number at the start of a process-list line.
bool LinePid(const std::string& line, int32_t* pid) {
    // For a line "812 dhcpcd-bin eth0" this parses "812".
    return OsinfoParsePid(line.substr(0, line.find(' ')), pid);
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A client without a pid file (-2) still counts as running.
bool Running(int status) { return status == 0 || status == -2; }

}  // namespace

int amOsinfoExecDhcpEth0() {
    // Failure here means that the command could not be started; another non-zero result still
    // returns 0.
    if (OsinfoRun({"dhcpcd", OsinfoInterface()}) == PLATFORM_COMMAND_FAILED) {
        OsinfoLog("%s: fork error.\n", "amOsinfoExecDhcpEth0");
        return -1;
    }
    return 0;
}

int amOsinfoExecDhcp(const char* argument) {
    if (argument == nullptr) return -2;
    return amOsinfoExecDhcpEth0();
}

int amOsinfoGetDhcpStatusEth0Ex(int32_t* pid) {
    std::string list;
    amOsinfoFindProcess(OsinfoInterface().c_str(), &list);
    bool running = false;
    int32_t listPid = 0;
    size_t pos = 0;
    while (pos < list.size()) {
        size_t end = list.find('\n', pos);
        if (end == std::string::npos) end = list.size();
        const std::string line = list.substr(pos, end - pos);
        pos = end + 1;
        // The search was for the port's name, which other programs may carry too, so lines without
        // the client's name are skipped.
        if (line.find("dhcpcd-bin") == std::string::npos) continue;
        running = true;
        if (!LinePid(line, &listPid)) listPid = 0;
        break;
    }
    std::string text;
    const bool havePidFile = OsinfoReadFile(PidFile(), &text, 64);
    int32_t filePid = 0;
    if (havePidFile && !OsinfoParsePid(FirstLine(text), &filePid)) filePid = 0;
    // An existing pid file wins over the list, even when its number is unusable and gives 0, or
    // when no client runs and the result is -1.
    if (pid != nullptr) *pid = havePidFile ? filePid : listPid;
    if (!running) return -1;
    return havePidFile ? 0 : -2;
}

int amOsinfoGetDhcpStatusEth0() { return amOsinfoGetDhcpStatusEth0Ex(nullptr); }

void OsinfoStopDhcpAndWait() {
    OsinfoRun({"dhcpcd", OsinfoInterface(), "-k"});
    for (int check = 0; check < 30; ++check) {
        if (!Running(amOsinfoGetDhcpStatusEth0())) return;
        // The waits grow by 0.1 s and add up to at most 43.5 s. The function then returns even if
        // the client is still there.
        OsinfoSleepUsec(int64_t(check) * 100000);
    }
}

int amOsinfoKillDhcpEth0() {
    std::string list;
    const int found = amOsinfoFindProcess("dhcpcd", &list);
    if (found != 0) return found;
    if (grep(OsinfoInterface().c_str(), list.c_str(), nullptr) != 0) return 1;
    std::string text;
    // With a pid file the client is asked to stop itself and gets two seconds; without one, a
    // process from the list is signalled.
    if (OsinfoReadFile(PidFile(), &text, 64)) {
        OsinfoRun({"dhcpcd", "-k", OsinfoInterface()});
        OsinfoSleepUsec(2000000);
        return 0;
    }
    std::string clients;
    if (amOsinfoFindProcess("dhcpcd-bin", &clients) != 0) return 1;
    int32_t pid = 0;
    // The number must be a positive decimal before it reaches kill, where 0 would address a whole
    // process group.
    if (!LinePid(FirstLine(clients), &pid)) {
        PlErrorPrintf("amOsinfoKillDhcpEth0: unusable process number refused");
        return -1;
    }
    OsinfoRun({"kill", "-15", std::to_string(pid)});
    return 0;
}

int amOsinfoGetParamByDhcp(int mode) {
    if (mode < 0 || mode >= 2) return -2;
    const int status = amOsinfoGetDhcpStatusEth0();
    if (status == 0) {
        // Mode 0 keeps a running client, mode 1 stops it and starts anew.
        if (mode == 0) return 0;
        OsinfoStopDhcpAndWait();
    } else if (status == -2) {
        return -2;
    } else if (status != -1) {
        OsinfoLog("%s: non-defined status code\n", "amOsinfoGetParamByDhcp");
        return -1;
    }
    const uint32_t placeholder = AmSysDataIpv4(0, 0, 0, 1);
    // Done before the client starts, so the placeholder cannot overwrite settings the client
    // obtains. The results of both steps are ignored; the client's start decides the outcome.
    SetIpAddressEth0Ex(placeholder, AmSysDataIpv4(255, 255, 255, 0));
    OsinfoAddDefaultRoute(placeholder, "SetDefaultRouteEth0");
    if (amOsinfoExecDhcpEth0() != 0) return -1;
    return -2;
}
