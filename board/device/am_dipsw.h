// DIP switches and the two board LEDs (amDipsw), on general-purpose lines of
// the main board's chipset.
//
// DIP switch byte: bits 0 to 7 are the inverted bits 2, 3, 4, 7, 8, 9, 10 and
// 11 of the input level register (general-purpose base + 0x38); a switch that
// is on reads as 1. Bit 0 TEST, bit 1 SERVICE, bits 5 to 7 the monitor setting.
#pragma once

#include <cstdint>

// Verbosity of the module (0 at start).
extern int32_t amDipswDebugLevel;

// -1 unless the library is started with the chipset present; otherwise keeps
// and changes three chipset registers; 0.
int amDipswInit();
// -1 when not started; otherwise restores the changed bits; 0.
int amDipswExit();
// -2 for a null output, -1 when not started (output unchanged); else 0.
int amDipswRead(uint8_t* value);
// -1 when not started; bit 0 drives LED line 19, bit 1 line 20 (low when set); 0.
int amDipswSetLed(uint32_t value);
// The DIP switch byte of an input level register value.
uint8_t amDipswFromLevel(uint32_t level);
