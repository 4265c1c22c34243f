// Operating-system information (amOsinfo): what the machine's operating
// system knows about its processor, memory, disk, video and sound hardware,
// the boot and base-board versions, and the network settings of the first
// Ethernet port "eth0" (address, netmask, default route, name servers, the
// DHCP client "dhcpcd").
//
// Information is read from "/proc" and "/sys" files (PCI devices from
// "/sys/bus/pci/devices", named from a "pci.ids" list when one is installed).
// Changes to the host (interface address, routes, the DHCP client, process
// signals) are argument vectors for the platform's command runner, which runs
// them only on the board and logs them elsewhere; every address, mask,
// gateway and process number is checked before it goes into a vector. The
// name-server file "/etc/resolv.conf" is the real one on the board; on any
// other host it is kept in the state directory (<state>/etc/resolv.conf).
//
// Addresses are IPv4 words in network byte order (see board/backup/am_sys_data.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "board/backup/am_sys_data.h"

// Verbosity of the module (0 at start): messages appear at 1 or more.
extern int32_t amOsinfoDebugLevel;

// Size of the text outputs of the base-board queries.
constexpr size_t AM_OSINFO_TEXT_SIZE = 64;

// Filled for the system-information page; every text NUL-terminated in its field.
struct SystemInfo {
    char osRelease[32];
    uint8_t bootMajor;
    uint8_t bootMinor;
    uint16_t bootBuild;
    char bootVersion[24];
    uint32_t memoryMb;
    char diskModel[64];
    uint32_t diskCapacityMb;
    char baseBoardId[64];
    char baseBoardVersion[64];
    char videoCard[64];
    char soundCard[64];
    char videoBios[64];
};

// ---- Where the module looks (for tests) --------------------------------------
// A directory that prefixes every file this module reads or changes ("/proc",
// "/sys", "/boot/version", the pid file, "/etc/resolv.conf", "pci.ids"); null
// or empty restores the machine's own files.
void amOsinfoSetRoot(const char* root);
// The port the network operations work on; null restores "eth0".
void amOsinfoSetInterface(const char* name);

// ---- Hardware and versions ---------------------------------------------------
// 1 "Pentium(R) 4", 2 "Celeron(R)", 0 another processor, -1 no "model name".
int amOsinfoGetCpuType();
// 1, or 0 when "/proc/meminfo" cannot be opened (then only the release is set).
int amOsinfoGetSystemInfo(SystemInfo* info);
// The base board's identification and version texts (out: AM_OSINFO_TEXT_SIZE
// bytes) and version word; -2 for a null output, -1 when the base board is
// not ready or its information command fails.
int amOsinfoGetBaseBoardId(char* out);
int amOsinfoGetBaseBoardVersion(char* out);
int amOsinfoGetBaseBoardVersionWord(uint32_t* out);
// Bit 6 of byte 32 of the record (0 or 1), or -1 for null.
int amOsinfoTestFlag(const void* record);

// ---- DHCP client of the port -------------------------------------------------
// Starts "dhcpcd eth0"; 0, or -1 when it cannot be started.
int amOsinfoExecDhcpEth0();
// The same; -2 for a null argument.
int amOsinfoExecDhcp(const char* argument);
// Stops the client: 0 when stopped or asked to stop, 1 when none runs, -1 when
// its process number is unusable.
int amOsinfoKillDhcpEth0();
// 0 running with its pid file, -2 running without, -1 not running; the
// process number (pid file, else process list, else 0) when pid is given.
int amOsinfoGetDhcpStatusEth0Ex(int32_t* pid);
int amOsinfoGetDhcpStatusEth0();

// ---- Address of the port -----------------------------------------------------
// Down, address and netmask, up and running; 0, or the failing step's result
// (-1 for a malformed address or netmask, refused before any change).
int SetIpAddressEth0Ex(uint32_t address, uint32_t netmask);
// The address when the port is up, 0.0.0.1 (0x01000000) when down; 0 or -1.
int GetIpAddressEth0(uint32_t* address);

// ---- Settings -----------------------------------------------------------------
// Lets the DHCP client configure the port (mode 0 or 1): 0 when the client
// already runs (mode 0), -2 when started anew (settings arrive later) or
// running without its pid file or a mode of 2 or more, -1 on failure.
int amOsinfoGetParamByDhcp(int mode);
// Fixed settings: stops the DHCP client, deletes the port's routes, removes
// the name-server file and sets the address; 0, or -1 when refused.
int amOsinfoModifyNetworkAdr(uint32_t address, uint32_t netmask);
// amOsinfoModifyNetworkAdr, then the default route and the name-server file;
// 0, -1, or -2 for null.
int amOsinfoModifyNetworkProperty(const NetworkParams* params);
// Current settings of the port; 0, -1, or -2 for null.
int amOsinfoGetNetworkPropertyEth0(NetworkParams* params);
// The six words of amOsinfoGetNetworkPropertyEth0; answers the DHCP status.
int amOsinfoGetNetworkEth0(uint32_t words[6]);

// ---- Processes and routes -------------------------------------------------------
// For every process whose command line (NULs as blanks, at most 511 bytes)
// contains the pattern, "<pid> <command line>\n" while the whole stays within
// 511 characters; 0 when any matched, 1 when none.
int amOsinfoFindProcess(const char* pattern, std::string* out);
// The whole text of "/proc/net/route"; 0, or -1 when it cannot be opened.
int amOsinfoReadRouteTable(std::string* out);
