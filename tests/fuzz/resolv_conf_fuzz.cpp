// The name-server file "/etc/resolv.conf" written and read back by the
// board-information code under a test root, from arbitrary bytes: the first
// 24 bytes are the network settings (flag, address, mask, gateway, two name
// servers), the rest, split at "\xff\xff", the old name-server file and the
// route table. The old file is read first; then the settings are written.
// Refused settings leave the file as it was; accepted ones read back as the
// servers written (a second server equal to the first reads as none), and
// every command asked for is a fixed program with the port's name and
// addresses in dotted form as its arguments.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/backup/am_sys_data.h"
#include "board/osinfo/am_osinfo.h"
#include "framework/core/debug.h"
#include "platform/command_runner.h"
#include "tests/fuzz/fuzz_state_dir.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

std::string Root() { return FuzzStateDir() + "/root"; }

void Put(const std::string& boardPath, const std::string& text) {
    std::ofstream(Root() + boardPath, std::ios::binary | std::ios::trunc)
        .write(text.data(), std::streamsize(text.size()));
}

std::string Get(const std::string& boardPath) {
    std::ifstream in(Root() + boardPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program of the network settings with arguments that are words, options,
// the port or dotted addresses, never free text.
bool PlainCommand(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    for (const char* program : {"ifconfig", "route", "kill", "dhcpcd"}) {
        if (argv[0] != program) continue;
        for (const std::string& a : argv) {
            for (char c : a) {
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
            }
        }
        return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    std::filesystem::create_directories(Root() + "/etc");
    std::filesystem::create_directories(Root() + "/proc/net");
    amOsinfoSetRoot(Root().c_str());
    amOsinfoSetInterface("lo");
    PlatformSetCommandHook([](const std::vector<std::string>& argv) {
        Require(PlainCommand(argv));
        return 0;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(NetworkParams) || size > (1u << 16)) return 0;
    NetworkParams params;
    std::memcpy(&params, data, sizeof params);
    const std::string rest(reinterpret_cast<const char*>(data) + sizeof params, size - sizeof params);
    const size_t cut = rest.find("\xff\xff");
    const std::string old = rest.substr(0, cut);
    Put("/etc/resolv.conf", old);
    Put("/proc/net/route", cut == std::string::npos ? std::string() : rest.substr(cut + 2));

    NetworkParams read = {};
    if (amOsinfoGetNetworkPropertyEth0(&read) == 0 && read.m_SecondaryDns != 0) {
        Require(read.m_SecondaryDns != read.m_PrimaryDns);
    }

    const int result = amOsinfoModifyNetworkProperty(&params);
    if (result != 0) {
        Require(result == -1);
        Require(Get("/etc/resolv.conf") == old);
        return 0;
    }
    std::vector<uint32_t> written;
    for (uint32_t server : {params.m_PrimaryDns, params.m_SecondaryDns}) {
        if (server != 0) written.push_back(server);
    }
    read = {};
    Require(amOsinfoGetNetworkPropertyEth0(&read) == 0);
    Require(read.m_PrimaryDns == (written.empty() ? 0 : written[0]));
    const uint32_t second = written.size() == 2 && written[1] != written[0] ? written[1] : 0;
    Require(read.m_SecondaryDns == second);
    return 0;
}
