// Operating-system information: the readers on fixture "/proc" and "/sys"
// trees, the text helpers, the DHCP client's status, and the network
// commands (logged, not run, off the board; refused on malformed input).
#include "board/osinfo/am_osinfo.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/osinfo/am_osinfo_internal.h"
#include "framework/core/debug.h"
#include "framework/core/fake_clock.h"
#include "tests/support/temp_dir.h"

namespace {

// Debug output collected line by line; a fixture path can be removed when a
// given text is printed (a command that would end a process).
std::vector<std::string> g_output;
std::string g_removeWhen, g_removePath;

// Runs inside the print call, so the path is already gone when the code under test goes on after
// logging a command. The test for an empty trigger matters because strstr finds an empty string in
// any text.
void Collect(const char* text) {
    g_output.emplace_back(text);
    if (!g_removeWhen.empty() && std::strstr(text, g_removeWhen.c_str()) != nullptr) {
        std::filesystem::remove_all(g_removePath);
    }
}

uint32_t Ip(uint8_t a, uint8_t b, uint8_t c, uint8_t d) { return AmSysDataIpv4(a, b, c, d); }

// Each test gets a fresh directory as its root, with debug output sent to Collect. Root, interface
// and debug settings are global to the process, so TearDown puts them back for tests that do not
// use this fixture.
class Osinfo : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before each test so that a value inherited from the shell cannot change how
        // commands are handled.
        unsetenv("GAME_ON_BOARD");
        amOsinfoSetRoot(m_root.Path().c_str());
        amOsinfoSetInterface(nullptr);
        g_output.clear();
        g_removeWhen.clear();
        m_oldCallback = PlDebugSetCallback(Collect);
        m_oldFlags = PlDebugSetFlags(PL_DEBUG_TO_CALLBACK);
        m_oldLevel = PlDebugSetLevel(2);
    }
    void TearDown() override {
        PlDebugSetCallback(m_oldCallback);
        PlDebugSetFlags(m_oldFlags);
        PlDebugSetLevel(m_oldLevel);
        amOsinfoSetRoot(nullptr);
        amOsinfoSetInterface(nullptr);
    }

    std::string Path(const std::string& boardPath) const { return m_root.Path() + boardPath; }

    // Creates missing directories and replaces earlier content, so a test can call it again to
    // move to its next state. Binary mode and std::string keep embedded NUL bytes.
    void Write(const std::string& boardPath, const std::string& content) {
        const std::filesystem::path path(Path(boardPath));
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // A process of the fixture "/proc" with its command line (NUL-separated).
    void Process(int pid, const std::string& cmdline) {
        Write("/proc/" + std::to_string(pid) + "/cmdline", cmdline);
    }

    // Writes the heading row and then the given rows, replacing the whole table. Addresses in the
    // rows are hexadecimal words with the first octet in the lowest byte: 0101A8C0 is 192.168.1.1.
    void RouteTable(const std::string& lines) {
        Write("/proc/net/route",
              "Iface\tDestination\tGateway "
              "\tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n" +
                  lines);
    }

    // The commands the runner logged without running them, in order.
    static std::vector<std::string> Commands() {
        std::vector<std::string> commands;
        const std::string prefix = "[cmd] not run: ";
        for (const std::string& line : g_output) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                // Keeps the text between the prefix and the line end. Without a line end, find
                // returns npos and the count is still larger than any line, so substr takes the
                // rest.
                commands.push_back(line.substr(prefix.size(), line.find('\n') - prefix.size()));
            }
        }
        return commands;
    }

    static bool Printed(const std::string& text) {
        for (const std::string& line : g_output) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    TempDir m_root;
    ScopedStateDir m_state;
    PlDebugCallback m_oldCallback = nullptr;
    uint32_t m_oldFlags = 0;
    int32_t m_oldLevel = 0;
};

}  // namespace

TEST_F(Osinfo, CpuTypeFromTheModelName) {
    EXPECT_EQ(amOsinfoGetCpuType(), -1);  // no file
    const struct {
        const char* text;
        int type;
    } cases[] = {
        {"processor\t: 0\nmodel name\t: Kestrel(R) Pentium(R) 4 CPU 3.00GHz\n", 1},
        {"model name\t: Kestrel(R) Celeron(R) CPU 2.40GHz\n", 2},
        {"model name\t: Kestrel(R) K64 Processor\n", 0},
        {"processor\t: 0\nflags\t: fpu\n", -1},
    };
    for (const auto& c : cases) {
        // The type comes from the model name line alone: an unknown model gives 0, while a file
        // without that line gives -1 like a missing file.
        Write("/proc/cpuinfo", c.text);
        EXPECT_EQ(amOsinfoGetCpuType(), c.type) << c.text;
    }
}

TEST_F(Osinfo, SystemInformationFromTheFixtureTree) {
    Write("/proc/sys/kernel/osrelease", "2.6.8-kw-board-release\n");
    Write("/proc/meminfo", "MemTotal:       1034752 kB\nMemFree:         512000 kB\n");
    Write("/boot/version", "01020034\n");
    Write("/proc/pci",
          "PCI devices found:\n"
          "  Bus  0, device   0, function  0:\n"
          "    Host bridge: Kestrel Corp. KB865 (rev 2).\n"
          "  Bus  1, device   0, function  0:\n"
          "    VGA compatible controller: Kestrel Corporation KG43 [Vidra 6600] (rev 162).\n");
    Write("/proc/driver/nvidia/cards/0",
          "Model: \t\t Vidra 6600\nVideo BIOS:\t\t05.43.02.75.00\n");
    Write("/sys/bus/pci/devices/0000:00:1e.2/class", "0x040100\n");
    Write("/sys/bus/pci/devices/0000:00:1e.2/vendor", "0x1102\n");
    Write("/sys/bus/pci/devices/0000:00:1e.2/device", "0x0004\n");
    Write("/proc/ide/hdb/capacity", "78165360\n");
    Write("/proc/ide/hdb/model", "KD40-A\n");

    SystemInfo info;
    std::memset(&info, 0, sizeof info);
    ASSERT_EQ(amOsinfoGetSystemInfo(&info), 1);
    EXPECT_STREQ(info.osRelease, "2.6.8-kw-board-r");  // at most 16 bytes
    // Whole megabytes, rounded down: 1034752 / 1024 = 1010.5.
    EXPECT_EQ(info.memoryMb, 1010u);
    EXPECT_EQ(info.bootMajor, 1);
    EXPECT_EQ(info.bootMinor, 2);
    // The version text is split as 01, 02 and 0034, and the build is read as hexadecimal digits,
    // hence 0x34 and not 34.
    EXPECT_EQ(info.bootBuild, 0x34);
    EXPECT_STREQ(info.bootVersion, "1.02(BUILD 0034)");
    // The sixth field of the numbered line after the bus-1 device line.
    EXPECT_STREQ(info.videoCard, "Corporation\n");
    EXPECT_STREQ(info.videoBios, "05.43.02.75.00\n");
    // With no pci.ids file in the tree the name falls back to the vendor and device numbers. The
    // leading "0000:" of the device directory is dropped.
    EXPECT_STREQ(info.soundCard, "00:1e.2 Multimedia audio controller: Device 1102:0004\n");
    // The capacity 78165360 is divided by 2048, which gives 38166.7, and the fraction is dropped.
    EXPECT_EQ(info.diskCapacityMb, 38166u);
    EXPECT_STREQ(info.diskModel, "KD40-A\n");
    EXPECT_STREQ(info.baseBoardVersion, "-.--");  // no base board

    // Names from a pci.ids list; the base board's device and driver present,
    // but the board library not started: both texts unknown.
    Write("/usr/share/misc/pci.ids",
          "# comment\n1057  Kestrel Devices\n\t18c1  MPC8272 board bridge\n"
          "1102  Kestrel Audio\n\t0004  KA-4 Sound\n\t\t1102 0051  KA-4 Player\n"
          "C 04  Multimedia controller\n");
    Write("/sys/bus/pci/devices/0000:02:01.0/class", "0x0b2000\n");
    Write("/sys/bus/pci/devices/0000:02:01.0/vendor", "0x1057\n");
    Write("/sys/bus/pci/devices/0000:02:01.0/device", "0x18c1\n");
    Write("/proc/modules", "basebd 20480 1 - Live 0xf8a3c000\n");
    ASSERT_EQ(amOsinfoGetSystemInfo(&info), 1);
    // The name is found by the vendor line and the line with one tab below it. The entry with two
    // tabs, "KA-4 Player", must not be taken for the device.
    EXPECT_STREQ(info.soundCard, "00:1e.2 Multimedia audio controller: Kestrel Audio KA-4 Sound\n");
    EXPECT_STREQ(info.baseBoardId, "Unknown");
    EXPECT_STREQ(info.baseBoardVersion, "Unknown");

    // Without "/proc/meminfo" only the release is refreshed.
    std::filesystem::remove(Path("/proc/meminfo"));
    Write("/proc/sys/kernel/osrelease", "6.1\n");
    // A marker that no fixture file would produce, so finding it again proves that the failed call
    // left the field alone.
    info.memoryMb = 77;
    EXPECT_EQ(amOsinfoGetSystemInfo(&info), 0);
    EXPECT_STREQ(info.osRelease, "6.1\n");
    EXPECT_EQ(info.memoryMb, 77u);
}

TEST_F(Osinfo, MalformedBootVersionIsIgnored) {
    Write("/proc/meminfo", "MemTotal: 2048 kB\n");
    // Too short, a letter O in place of a zero, and empty. The call still returns 1 for all three
    // because a bad boot version, unlike a missing "/proc/meminfo", does not fail it.
    for (const char* text : {"0102", "01O20034\n", ""}) {
        Write("/boot/version", text);
        SystemInfo info;
        std::memset(&info, 0, sizeof info);
        ASSERT_EQ(amOsinfoGetSystemInfo(&info), 1);
        EXPECT_EQ(info.bootMajor, 0) << text;
        EXPECT_STREQ(info.bootVersion, "") << text;
    }
}

TEST_F(Osinfo, BaseBoardQueriesNeedTheBoard) {
    char text[AM_OSINFO_TEXT_SIZE];
    uint32_t word = 0;
    EXPECT_EQ(amOsinfoGetBaseBoardId(nullptr), -2);
    EXPECT_EQ(amOsinfoGetBaseBoardVersion(nullptr), -2);
    EXPECT_EQ(amOsinfoGetBaseBoardVersionWord(nullptr), -2);
    // With a valid pointer the result is -1 for the absent board; -2 is kept for a null argument.
    EXPECT_EQ(amOsinfoGetBaseBoardId(text), -1);
    EXPECT_EQ(amOsinfoGetBaseBoardVersion(text), -1);
    EXPECT_EQ(amOsinfoGetBaseBoardVersionWord(&word), -1);
    uint8_t record[64] = {};
    // The flag is bit 0x40 of byte 32. The second value, 0xBF, sets all the other bits of that
    // byte and must still read as 0.
    record[32] = 0x40;
    EXPECT_EQ(amOsinfoTestFlag(record), 1);
    record[32] = 0xBF;
    EXPECT_EQ(amOsinfoTestFlag(record), 0);
    EXPECT_EQ(amOsinfoTestFlag(nullptr), -1);
}

// Uses no fixture, so it clears the root itself and reads the real "/proc". It passes only on a
// machine that has "/proc/meminfo".
TEST(OsinfoHost, ReadsTheMachinesOwnFiles) {
    amOsinfoSetRoot(nullptr);
    SystemInfo info;
    std::memset(&info, 0, sizeof info);
    ASSERT_EQ(amOsinfoGetSystemInfo(&info), 1);
    EXPECT_GT(info.memoryMb, 0u);
    EXPECT_NE(info.osRelease[0], '\0');
}

TEST(OsinfoText, FieldsAndLineSearches) {
    std::string out;
    EXPECT_EQ(awk(2, "MemTotal:   1024 kB\n", &out), 0);
    EXPECT_EQ(out, "1024");
    // A field counts only once white space follows it. The first call finds its field because a
    // blank ends it; here "kB" is the end of the text.
    EXPECT_EQ(awk(3, "MemTotal:   1024 kB", &out), 1);  // no white space after the last field
    EXPECT_EQ(awk(3, "a b", &out), 1);
    // The longest accepted field is 510 characters: 511 give error 3, and erasing one makes the
    // same call succeed.
    std::string longField(511, 'x');
    longField.push_back(' ');
    EXPECT_EQ(awk(1, longField.c_str(), &out), 3);
    longField.erase(0, 1);
    EXPECT_EQ(awk(1, longField.c_str(), &out), 0);

    out.clear();
    EXPECT_EQ(grep("eth", "1 eth0\n2 lo\n3 eth1\n", &out), 0);
    EXPECT_EQ(out, "1 eth03 eth1");  // lines without their line ends
    EXPECT_EQ(grep("zz", "1 eth0\n", nullptr), 1);
    // Lines have the same limit as fields, so 511 characters before the line end are refused even
    // when no output is wanted.
    std::string longLine(511, 'x');
    longLine += '\n';
    EXPECT_EQ(grep("x", longLine.c_str(), nullptr), 3);
    out.clear();
    std::string two(300, 'x');
    two += '\n';
    two.append(300, 'x');
    two += '\n';
    EXPECT_EQ(grep("x", two.c_str(), &out), 3);  // output over 511

    TempDir dir;
    EXPECT_EQ(grepFile("a", dir.File("none").c_str(), nullptr), 2);
    std::ofstream(dir.File("text")) << "alpha\nbeta\nalpine\n";
    out.clear();
    EXPECT_EQ(grepFile("al", dir.File("text").c_str(), &out), 0);
    // Unlike grep on a text, the file search keeps the line ends in its output.
    EXPECT_EQ(out, "alpha\nalpine\n");
    EXPECT_EQ(grepFile("zz", dir.File("text").c_str(), &out), 1);
    std::ofstream(dir.File("long")) << std::string(600, 'a') << "\nshort\n";
    // The overlong first line stops the search with 3, although the line after it would match.
    EXPECT_EQ(grepFile("short", dir.File("long").c_str(), nullptr), 3);
}

TEST_F(Osinfo, ProcessesRoutesAndDhcpStatus) {
    // The length is given because a std::string made from the literal alone would stop at the
    // first NUL and lose the arguments. It counts the NULs too: "dhcpcd-bin" and "eth0" make 10 +
    // 1 + 4 + 1 = 16.
    Process(7, std::string("init\0", 5));
    Process(120, std::string("dhcpcd-bin\0eth0\0", 16));
    Process(45, std::string("sshd\0-D\0", 8));
    std::string out;
    EXPECT_EQ(amOsinfoFindProcess("eth0", &out), 0);
    // Process number first, then the command line with each NUL turned into a blank, then a line
    // end.
    EXPECT_EQ(out, "120 dhcpcd-bin eth0 \n");
    out.clear();
    EXPECT_EQ(amOsinfoFindProcess("nothing", &out), 1);
    EXPECT_EQ(out, "");

    int32_t pid = -5;
    // The status is 0 for a running client with a pid file, -2 for one without, and -1 when none
    // runs. Without the file the number comes from the process search.
    EXPECT_EQ(amOsinfoGetDhcpStatusEth0Ex(&pid), -2);  // running, no pid file
    EXPECT_EQ(pid, 120);
    Write("/var/run/dhcpcd-eth0.pid", "121\n");
    EXPECT_EQ(amOsinfoGetDhcpStatusEth0Ex(&pid), 0);
    // The file's number wins even though the running process is 120; the two are not compared.
    EXPECT_EQ(pid, 121);  // the pid file's number
    Write("/var/run/dhcpcd-eth0.pid", "12; rm -rf /\n");
    EXPECT_EQ(amOsinfoGetDhcpStatusEth0Ex(&pid), 0);
    EXPECT_EQ(pid, 0);  // not a process number
    std::filesystem::remove_all(Path("/proc/120"));
    // The pid file is still there, but it does not count once no matching process exists.
    EXPECT_EQ(amOsinfoGetDhcpStatusEth0(), -1);

    RouteTable("eth0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n");
    EXPECT_EQ(amOsinfoReadRouteTable(&out), 0);
    EXPECT_NE(out.find("0101A8C0"), std::string::npos);
    std::filesystem::remove(Path("/proc/net/route"));
    EXPECT_EQ(amOsinfoReadRouteTable(&out), -1);
}

TEST_F(Osinfo, FixedSettingsAreCommandVectorsLoggedNotRun) {
    Process(120, std::string("dhcpcd-bin\0eth0\0", 16));  // running without a pid file
    // Two routes of eth0, one to a network and one default, and a loopback route that must
    // survive: no command below may name it.
    RouteTable(
        "eth0\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
        "eth0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
        "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n");
    Write("/etc/resolv.conf", "nameserver 1.1.1.1\n");
    // The leading 0 leaves the DHCP bit clear, so these are fixed settings. Address, mask, gateway
    // and the two name servers follow.
    NetworkParams params = {0,
                            Ip(192, 168, 1, 10),
                            Ip(255, 255, 255, 0),
                            Ip(192, 168, 1, 1),
                            Ip(8, 8, 8, 8),
                            Ip(8, 8, 4, 4)};
    ASSERT_EQ(amOsinfoModifyNetworkProperty(&params), 0);
    // The order matters. The client is stopped first so that it cannot set the port again, old
    // routes go before the port is taken down, and the gateway is added last because it needs a
    // port that is up with its address set.
    const std::vector<std::string> expected = {
        "kill -15 120",
        "route del -net 192.168.1.0 netmask 255.255.255.0 dev eth0",
        "route del default dev eth0",
        "ifconfig eth0 down",
        "ifconfig eth0 192.168.1.10",
        "ifconfig eth0 netmask 255.255.255.0",
        "ifconfig eth0 up",
        "route add default gw 192.168.1.1 dev eth0",
    };
    EXPECT_EQ(Commands(), expected);
    // The log shows the words as they stand in the route table, while the commands carry the same
    // values in dotted form.
    EXPECT_TRUE(Printed("am_osinfo.c:DelAllRouteEth0: destination 0001A8C0 netmask 00FFFFFF\n"));
    EXPECT_TRUE(Printed("am_osinfo.c:DelAllRouteEth0: destination default gateway 0101A8C0\n"));
    std::string conf;
    std::ifstream in(Path("/etc/resolv.conf"));
    conf.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(conf, "nameserver 8.8.8.8\nnameserver 8.8.4.4\n");

    // Without a root the name-server file is the state directory's copy.
    amOsinfoSetRoot(nullptr);
    const std::string statePath = OsinfoResolvConfPath();
    EXPECT_EQ(statePath, m_state.Path() + "/etc/resolv.conf");
}

TEST_F(Osinfo, MalformedValuesAreRefusedBeforeAnyCommand) {
    Write("/etc/resolv.conf", "nameserver 1.1.1.1\n");
    const struct {
        uint32_t address, netmask;
    } bad[] = {
        {Ip(192, 168, 1, 10), Ip(255, 0, 255, 0)},  // not a contiguous mask
        {Ip(192, 168, 1, 10), 0},                   // no mask
        {0, Ip(255, 255, 255, 0)},                  // no address
        {Ip(224, 0, 0, 1), Ip(255, 255, 255, 0)},   // multicast
        {Ip(255, 255, 255, 255), Ip(255, 255, 255, 0)},
    };
    for (const auto& b : bad) {
        EXPECT_EQ(amOsinfoModifyNetworkAdr(b.address, b.netmask), -1);
        EXPECT_EQ(SetIpAddressEth0Ex(b.address, b.netmask), -1);
    }
    // Address and mask are good here, so the refusal comes from the multicast gateway alone.
    NetworkParams params = {0, Ip(10, 0, 0, 5), Ip(255, 255, 255, 0), Ip(239, 1, 1, 1), 0, 0};
    EXPECT_EQ(amOsinfoModifyNetworkProperty(&params), -1);
    EXPECT_EQ(amOsinfoModifyNetworkProperty(nullptr), -2);
    // All values are checked before the first command. A check made halfway could leave the port
    // down with its routes deleted.
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(Printed("refused"));
    EXPECT_TRUE(std::filesystem::exists(Path("/etc/resolv.conf")));  // nothing changed

    // A route line with a malformed field is skipped; the good one is deleted.
    RouteTable(
        "eth0\t0001A8C0;reboot\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
        "eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n");
    // Drops the output of the refused calls, so that the checks below see only what this call
    // prints.
    g_output.clear();
    EXPECT_EQ(amOsinfoModifyNetworkAdr(Ip(10, 0, 0, 5), Ip(255, 255, 255, 0)), 0);
    const std::vector<std::string> commands = Commands();
    ASSERT_FALSE(commands.empty());
    // No client runs in this test, so no kill comes first and the route deletion opens the list.
    // The word 0002A8C0 is 192.168.2.0.
    EXPECT_EQ(commands[0], "route del -net 192.168.2.0 netmask 255.255.255.0 dev eth0");
    EXPECT_TRUE(Printed("malformed route line refused"));
    // A successful address change removes the name-server file, whereas the refused calls above
    // left it in place.
    EXPECT_FALSE(std::filesystem::exists(Path("/etc/resolv.conf")));
}

TEST_F(Osinfo, DhcpStartAndStop) {
    EXPECT_EQ(amOsinfoExecDhcpEth0(), 0);
    EXPECT_EQ(amOsinfoExecDhcp(nullptr), -2);
    EXPECT_EQ(amOsinfoExecDhcp("eth0"), 0);
    EXPECT_EQ(amOsinfoKillDhcpEth0(), 1);  // none runs
    Process(300, std::string("dhcpcd-bin\0eth0\0", 16));
    // Without a pid file the client is ended by signal, using the number from the process search.
    // Once the file exists, the next call asks dhcpcd itself to stop and then waits.
    EXPECT_EQ(amOsinfoKillDhcpEth0(), 0);
    Write("/var/run/dhcpcd-eth0.pid", "300\n");
    // The clock counts microseconds and is a fake, so the waits in the stop path cost no real
    // time.
    PlFakeClock clock(1000000000, 1000);
    EXPECT_EQ(amOsinfoKillDhcpEth0(), 0);
    EXPECT_GE(clock.Peek(), 1000000000 + 2000000);  // waited 2 s after asking it to stop
    const std::vector<std::string> expected = {"dhcpcd eth0", "dhcpcd eth0", "kill -15 300",
                                               "dhcpcd -k eth0"};
    EXPECT_EQ(Commands(), expected);
}

TEST_F(Osinfo, ParamByDhcpStopsARunningClientWaitsAndStartsItAnew) {
    EXPECT_EQ(amOsinfoGetParamByDhcp(2), -2);
    Process(300, std::string("dhcpcd-bin\0eth0\0", 16));
    EXPECT_EQ(amOsinfoGetParamByDhcp(1), -2);  // running without its pid file
    Write("/var/run/dhcpcd-eth0.pid", "300\n");
    // Argument 0 only reports the status and issues no command; 1 restarts the client, and other
    // values such as 2 are refused.
    EXPECT_EQ(amOsinfoGetParamByDhcp(0), 0);
    EXPECT_TRUE(Commands().empty());

    // The client goes when asked to stop.
    g_removeWhen = "dhcpcd eth0 -k";
    // The trigger has to match the logged text exactly. This path prints "dhcpcd eth0 -k", while
    // amOsinfoKillDhcpEth0 prints "dhcpcd -k eth0".
    g_removePath = Path("/proc/300");
    PlFakeClock clock(1000000000, 1000);
    EXPECT_EQ(amOsinfoGetParamByDhcp(1), -2);
    // Between stopping and starting the client the port is taken down, given a placeholder address
    // and gateway, and brought up again.
    const std::vector<std::string> expected = {
        "dhcpcd eth0 -k",        "ifconfig eth0 down",
        "ifconfig eth0 0.0.0.1", "ifconfig eth0 netmask 255.255.255.0",
        "ifconfig eth0 up",      "route add default gw 0.0.0.1 dev eth0",
        "dhcpcd eth0",
    };
    EXPECT_EQ(Commands(), expected);
    EXPECT_LT(clock.Peek(), 1000000000 + 1000000);  // no wait once it had gone

    // A client that never goes is waited for 30 checks (0 + 0.1 + ... + 2.9 s).
    g_removeWhen.clear();
    g_output.clear();
    // Only the process entry has to be made again; the pid file from before is still in the tree.
    Process(300, std::string("dhcpcd-bin\0eth0\0", 16));
    clock.Set(1000000000);
    EXPECT_EQ(amOsinfoGetParamByDhcp(1), -2);
    // The waits grow by 0.1 s per check: 0.1 * (0 + 1 + ... + 29) = 0.1 * 435 = 43.5 s.
    EXPECT_GE(clock.Peek(), 1000000000 + 43500000);
    // Running out of checks does not end the call: the start command is still issued.
    EXPECT_EQ(Commands().back(), "dhcpcd eth0");
}

TEST_F(Osinfo, ReadingTheSettingsOfThePort) {
    // The loopback port has a known address and mask on every machine.
    amOsinfoSetInterface("lo");
    {
        ifreq req = {};
        std::strcpy(req.ifr_name, "lo");
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        const bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &req) == 0 && (req.ifr_flags & IFF_UP);
        if (fd >= 0) close(fd);
        // Address and mask come from the kernel and not from the fixture tree, so the test cannot
        // run where loopback is down. The skip leaves the test body at once.
        if (!up) GTEST_SKIP() << "the loopback port is down on this machine";
    }
    RouteTable(
        "lo\t00000000\t0100007F\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
        "lo\t00000000\t0200007F\t0000\t0\t0\t0\t00000000\t0\t0\t0\n"
        "eth0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n");
    Write("/etc/resolv.conf", "# made by hand\nnameserver 10.1.2.3\nnameserver 10.1.2.3\n");
    NetworkParams params;
    // The fill shows that the call writes every field checked below; a zero found there was stored
    // by it.
    std::memset(&params, 0xCC, sizeof params);
    ASSERT_EQ(amOsinfoGetNetworkPropertyEth0(&params), 0);
    EXPECT_EQ(params.m_Flag & 1, 0u);
    EXPECT_EQ(params.m_IpAddress, Ip(127, 0, 0, 1));
    EXPECT_EQ(params.m_SubnetMask, Ip(255, 0, 0, 0));
    // Of the three rows only the first fits: the second has flags 0000 and the third belongs to
    // another port. The word 0100007F is 127.0.0.1.
    EXPECT_EQ(params.m_Gateway, Ip(127, 0, 0, 1));
    EXPECT_EQ(params.m_PrimaryDns, Ip(10, 1, 2, 3));
    EXPECT_EQ(params.m_SecondaryDns, 0u);  // the same as the primary

    Write("/etc/resolv.conf", "nameserver 10.1.2.3\n");
    ASSERT_EQ(amOsinfoGetNetworkPropertyEth0(&params), 0);
    EXPECT_EQ(params.m_SecondaryDns, 0u);
    Write("/etc/resolv.conf", "nameserver 10.1.2.3\nnameserver 10.9.9\n");
    // A server address with only three parts fails the whole call and is not passed over.
    EXPECT_EQ(amOsinfoGetNetworkPropertyEth0(&params), -1);
    std::filesystem::remove(Path("/etc/resolv.conf"));
    ASSERT_EQ(amOsinfoGetNetworkPropertyEth0(&params), 0);
    // A missing file is no error, unlike a malformed one; it reads as no name server.
    EXPECT_EQ(params.m_PrimaryDns, 0u);

    // A running client: the DHCP flag, and the six words with the status.
    Process(300, std::string("dhcpcd-bin\0lo\0", 14));
    uint32_t words[6];
    // The result is the client's status, here -2 for running without a pid file, so the words are
    // filled in although the call does not return 0.
    EXPECT_EQ(amOsinfoGetNetworkEth0(words), -2);
    EXPECT_EQ(words[0] & 1, 1u);
    EXPECT_EQ(words[1], 0u);  // running without its pid file: no address read
    EXPECT_EQ(amOsinfoGetNetworkPropertyEth0(nullptr), -2);
}
