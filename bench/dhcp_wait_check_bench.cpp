// The per-frame check of the network setting pages while DHCP is awaited:
// the MAIN page asks the board library for eth0's client (a scan of the
// process list), the DEBUG page looks for eth1's client and its cache file.
// Measured over a process list of 200 entries under a test root, and over
// this machine's own "/proc"; "frame_share" is the check's time as a share
// of the 16.683 ms frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>

#include "board/backup/am_sys_data.h"
#include "board/osinfo/am_osinfo.h"
#include "test/pages/network_address_pages.h"
#include "test/pages/network_port_state.h"
#include "test/settings/tcl_test_settings.h"

namespace {

constexpr double kFrameSeconds = 0.016683;

void Write(const std::string& path, const std::string& text) {
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0755);
    }
    std::ofstream(path, std::ios::binary) << text;
}

// A test root with the given number of processes; eth0's client runs
// without its pid file, so the pages keep waiting.
std::string MakeRoot(int processes) {
    char dir[] = "/tmp/dhcp_wait_bench.XXXXXX";
    if (mkdtemp(dir) == nullptr) return "";
    for (int pid = 100; pid < 100 + processes; ++pid) {
        const std::string command =
            pid == 150 ? std::string("dhcpcd-bin\0eth0\0", 16) : std::string("daemon\0-f\0", 10);
        Write(std::string(dir) + "/proc/" + std::to_string(pid) + "/cmdline", command);
    }
    return dir;
}

template <typename Page>
void RunCheck(benchmark::State& state, const char* root) {
    amOsinfoSetRoot(root);
    SysMainBoardRecord board{};
    SysNetworkTypeRecord type{};
    SysNetworkRecord main{}, ext{};
    SysCoinRecord coin{};
    SysCreditRecord credit{};
    amSysDataInitMainNetwork(&main);
    amSysDataInitExtNetwork(&ext);
    TCL_TEST_SETTINGS settings(&board, &type, &main, &ext, &ext, &coin, &credit);
    Page page;
    page.OnEnter();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(page.Draw(TCL_POINT(0, 0)));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["frame_share"] = seconds / double(state.iterations()) / kFrameSeconds;
    state.counters["waiting"] = page.GetDhcpState() == DHCP_WAITING ? 1 : 0;
    amOsinfoSetRoot(nullptr);
}

void BM_MainPageCheck200Processes(benchmark::State& state) {
    static const std::string root = MakeRoot(200);
    RunCheck<TCL_NETWORK_SETTING_MAIN_MENU>(state, root.c_str());
}
BENCHMARK(BM_MainPageCheck200Processes);

void BM_DebugPageCheck200Processes(benchmark::State& state) {
    static const std::string root = MakeRoot(200);
    // eth1's client runs without its cache file.
    static const bool once = [] {
        Write(root + "/proc/151/cmdline", std::string("dhcpcd\0-R\0eth1\0", 15));
        return true;
    }();
    (void)once;
    RunCheck<TCL_NETWORK_SETTING_DBG_MENU>(state, root.c_str());
}
BENCHMARK(BM_DebugPageCheck200Processes);

// The same query over this machine's own process list (no client: the
// MAIN page's state leaves waiting after the first frame, so the query is
// timed directly).
void BM_ClientQueryOwnProc(benchmark::State& state) {
    amOsinfoSetRoot(nullptr);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(amOsinfoGetDhcpStatusEth0());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["frame_share"] = seconds / double(state.iterations()) / kFrameSeconds;
}
BENCHMARK(BM_ClientQueryOwnProc);

}  // namespace

BENCHMARK_MAIN();
