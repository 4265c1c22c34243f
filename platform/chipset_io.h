// The main board chipset as the board library reaches it: port-I/O privilege,
// the PCI configuration of device 00:1f.0 and 32-bit port access to its
// general-purpose I/O registers.
//
// This host is not the board: no privilege is requested and no port is
// touched. A simulated chipset answers instead:
//  - PlatformIopl succeeds without calling iopl.
//  - "/proc/bus/pci/00/1f.0" reads as a 256-byte configuration space whose
//    word at 0x58 gives the general-purpose I/O base 0x0480 and whose word at
//    0x40 gives the second base 0x0400 (bit 0 set, as I/O bases read).
//  - Ports are 32-bit registers kept in memory, 0 at start; byte writes (the
//    I/O delay on port 0x80) are ignored.
//  - The input level register (general-purpose base + 0x38) reads as all ones
//    except the DIP switch lines, bits 2, 3, 4, 7, 8, 9, 10 and 11 for DIP
//    bits 0 to 7, each low while its switch is on.
//
// DIP switch file: <state>/dipsw, one number in decimal or 0x-hexadecimal, the
// DIP switch byte with a set bit for a switch that is on (bit 0 TEST, bit 1
// SERVICE, bits 5 to 7 the monitor setting). A program starting on a state
// directory without the file writes it with PLATFORM_DIPSW_DEFAULT (see
// PlatformDipswWriteDefault). A missing or empty file means every switch off; a number above 255 or text that is not a number is
// refused with a warning and reads as every switch off; a file that cannot be
// opened (a symbolic link among them) is reported once and reads the same.
// Each read of the level register looks at the file's status and reads the
// file again only when it changed, so it may change while the program runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint16_t PLATFORM_CHIPSET_GPIO_BASE = 0x0480;
constexpr uint16_t PLATFORM_CHIPSET_SECOND_BASE = 0x0400;

// Port-I/O privilege level; 0 (granted) without touching the host.
int PlatformIopl(int level);

// Reads up to size bytes of a PCI configuration file; the byte count, or -1
// when the file is not the chipset's "/proc/bus/pci/00/1f.0".
int PlatformReadPciConfig(const char* path, uint8_t* out, size_t size);

uint32_t PlatformInl(uint16_t port);
void PlatformOutl(uint32_t value, uint16_t port);
void PlatformOutb(uint8_t value, uint16_t port);

// The DIP switches of a new state directory: monitor setting 011, the
// 1280x768 display, which the game (mode 7) and the test menu both accept.
constexpr uint8_t PLATFORM_DIPSW_DEFAULT = 0x60;

// Path of the DIP switch file.
std::string PlatformDipswPath();
// Writes PLATFORM_DIPSW_DEFAULT into a missing DIP switch file; an existing
// one is kept. False, with the path and the reason reported, when the file
// cannot be written.
bool PlatformDipswWriteDefault();
// Every simulated register back to 0 (for tests).
void PlatformChipsetReset();
