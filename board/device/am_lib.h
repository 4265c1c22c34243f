// Board system library start-up (amLib): port-I/O privilege, the chipset's
// I/O bases and the base-board command layer. The first and last operation of
// the board library.
#pragma once

#include <cstdint>

// Start options: word 0 unused; read the chipset's I/O bases (non-zero: yes);
// start the base-board command layer (non-zero: yes).
struct AmLibOptions {
    uint32_t reserved;
    uint32_t readChipset;
    uint32_t startBaseBoard;
};

struct AmLibState {
    int32_t started;
    int32_t chipsetPresent;
    uint16_t gpioBase;    // word 0x58 of the chipset's PCI configuration, bit 0 cleared
    uint16_t secondBase;  // word 0x40, bit 0 cleared
    int32_t baseBoardReady;
};

// Verbosity of the module (0 at start): messages appear at 1 or more.
extern int32_t amLibDebugLevel;

// Version texts of every board library module; nothing prints them.
extern const char* const AmLibVersionTexts[];
extern const int AmLibVersionTextCount;

// Clears the state and starts; options null means both chipset and base board.
// 0, or -1 when port-I/O privilege is refused.
int amLibInit(const AmLibOptions* options);
// Stops the base-board layer when it was ready, drops the privilege; 0.
int amLibExit();
// 1 when started and the base board is ready, else 0.
int amLibIsBaseBoardReady();
// The library state (the DIP switches read the chipset bases from it).
const AmLibState* amLibGetState();
