// The system files the board-information code reads, from arbitrary bytes:
// the input, split at each "\xff\xff", gives the files below in order (the
// processor, memory, release, boot version, disk, modules, PCI text and
// device attributes with their "pci.ids" names, the video card, the route
// table, the name-server file, the DHCP client's pid file and a process's
// command line). The read-only queries run on the loopback port; every text
// of the system information stays NUL-terminated in its field.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "board/osinfo/am_osinfo.h"
#include "framework/core/debug.h"
#include "tests/fuzz/fuzz_state_dir.h"

namespace {

constexpr const char* kFiles[] = {
    "/proc/cpuinfo",
    "/proc/meminfo",
    "/proc/sys/kernel/osrelease",
    "/boot/version",
    "/proc/ide/hdb/capacity",
    "/proc/ide/hdb/model",
    "/proc/modules",
    "/proc/pci",
    "/proc/driver/nvidia/cards/0",
    "/proc/net/route",
    "/etc/resolv.conf",
    "/var/run/dhcpcd-lo.pid",
    "/proc/4242/cmdline",
    "/usr/share/misc/pci.ids",
    "/sys/bus/pci/devices/0000:01:00.0/class",
    "/sys/bus/pci/devices/0000:01:00.0/vendor",
    "/sys/bus/pci/devices/0000:01:00.0/device",
};

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

template <size_t N>
void RequireTerminated(const char (&field)[N]) {
    Require(std::memchr(field, '\0', N) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    const std::string root = FuzzStateDir() + "/root";
    for (const char* file : kFiles) {
        std::filesystem::create_directories(std::filesystem::path(root + file).parent_path());
    }
    amOsinfoSetRoot(root.c_str());
    amOsinfoSetInterface("lo");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string root = FuzzStateDir() + "/root";
    size_t from = 0;
    for (const char* file : kFiles) {
        const std::string path = root + file;
        if (from > input.size()) {
            std::filesystem::remove(path);
            continue;
        }
        size_t end = input.find("\xff\xff", from);
        if (end == std::string::npos) end = input.size();
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(input.data() + from,
                                                                       std::streamsize(end - from));
        from = end + 2;
    }

    const int cpu = amOsinfoGetCpuType();
    Require(cpu >= -1 && cpu <= 2);
    SystemInfo info = {};  // fields whose file is missing are left as they are
    if (amOsinfoGetSystemInfo(&info) == 1) {
        RequireTerminated(info.osRelease);
        RequireTerminated(info.diskModel);
        RequireTerminated(info.videoCard);
        RequireTerminated(info.soundCard);
        RequireTerminated(info.videoBios);
        RequireTerminated(info.baseBoardVersion);
    }
    NetworkParams params = {};
    (void)amOsinfoGetNetworkPropertyEth0(&params);
    int32_t pid = -1;
    const int status = amOsinfoGetDhcpStatusEth0Ex(&pid);
    Require(status == 0 || status == -1 || status == -2);
    std::string list;
    (void)amOsinfoFindProcess("dhcpcd", &list);
    Require(list.size() <= 511);
    std::string routes;
    (void)amOsinfoReadRouteTable(&routes);
    return 0;
}
