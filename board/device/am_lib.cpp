/*
 * Starts and stops the board library around one module-wide state. amLibInit obtains port-I/O
 * privilege first, then reads two I/O bases from the chipset's PCI configuration and starts the
 * base-board layer, each as the options ask. Only a refused privilege makes it fail; the other two
 * steps record their success as flags in the state.
 */
#include "board/device/am_lib.h"

#include <cstring>

#include "board/baseboard/base_board.h"
#include "framework/core/debug.h"
#include "platform/chipset_io.h"

int32_t amLibDebugLevel = 0;

const char* const AmLibVersionTexts[] = {
    "\namBackup Ver.0.05 Build:Feb 14 2007 17:39:05\n",
    "\namChunkData Ver.0.22 Build:Feb 14 2007 17:39:05\n",
    "\namCredit Ver.0.19 Build:Feb 14 2007 17:39:05\n",
    "\namDipsw Ver.0.03 Build:Feb 14 2007 17:39:06\n",
    "\namDisk Ver.0.11 Build:Feb 14 2007 17:39:06\n",
    "\namEeprom Ver.0.04 Build:Feb 14 2007 17:39:07\n",
    "\namHm Ver.0.12 Build:Feb 14 2007 17:39:07\n",
    "\namJvs Ver.0.45 Build:Feb 14 2007 17:39:07\n",
    "\namLib Ver.0.02 Build:Feb 14 2007 17:39:07\n",
    "\namMisc Ver.0.03 Build:Feb 14 2007 17:39:08\n",
    "\namOsinfo Ver.0.22 Build:Feb 14 2007 17:39:08\n",
    "\namSysData Ver.0.06 Build:Feb 14 2007 17:39:08\n",
    "\nbcCmd Ver.0.24 Build:Feb 14 2007 17:39:09\n",
    "\nbcLib Ver.0.40 Build:Feb 14 2007 17:39:09\n",
    "\nbcShm Ver.0.20 Build:Feb 14 2007 17:39:09\n",
    "\nbcCmdOld Ver.0.17 Build:Feb 14 2007 17:39:09\n",
};
const int AmLibVersionTextCount = int(sizeof AmLibVersionTexts / sizeof AmLibVersionTexts[0]);

namespace {

AmLibState g_state;

constexpr const char* kPciConfigPath = "/proc/bus/pci/00/1f.0";

}  // namespace

int amLibInit(const AmLibOptions* options) {
    std::memset(&g_state, 0, sizeof g_state);
    g_state.started = 1;
    bool readChipset = options == nullptr || options->readChipset != 0;
    bool startBaseBoard = options == nullptr || options->startBaseBoard != 0;
    if (PlatformIopl(3) != 0) {
        if (amLibDebugLevel >= 1) PlPrintf("amLibInit: iopl ng.\n");
        std::memset(&g_state, 0, sizeof g_state);
        return -1;
    }
    if (readChipset) {
        uint8_t config[256];
        // A short read counts as a failure and leaves both bases at 0 and chipsetPresent clear.
        if (PlatformReadPciConfig(kPciConfigPath, config, sizeof config) == int(sizeof config)) {
            // The configuration bytes are little-endian and bit 0 is no part of the address: 0x01
            // and 0x05 give 0x0501, stored as 0x0500.
            g_state.gpioBase = uint16_t((config[0x58] | config[0x59] << 8) & ~1);
            g_state.secondBase = uint16_t((config[0x40] | config[0x41] << 8) & ~1);
            g_state.chipsetPresent = 1;
        } else if (amLibDebugLevel >= 1) {
            PlPrintf("amLibInit: cannot open %s\n", kPciConfigPath);
        }
    }
    if (startBaseBoard) {
        // bcLibInit reports success with a non-zero value, the reverse of amLibInit's own
        // convention.
        if (bcLibInit() != 0) {
            g_state.baseBoardReady = 1;
        } else if (amLibDebugLevel >= 1) {
            PlPrintf("amLibInit: bcLibInit ng.\n");
        }
    }
    return 0;
}

int amLibExit() {
    // The base-board layer stops before the privilege is dropped, and only if its start succeeded.
    if (g_state.baseBoardReady) bcLibExit();
    PlatformIopl(0);
    std::memset(&g_state, 0, sizeof g_state);
    return 0;
}

int amLibIsBaseBoardReady() { return g_state.started && g_state.baseBoardReady ? 1 : 0; }

// Points at the live state, so a held pointer sees later starts and exits.
const AmLibState* amLibGetState() { return &g_state; }
