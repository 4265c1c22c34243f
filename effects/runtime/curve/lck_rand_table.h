// The runtime's fixed random table: a permutation of 0..255 read by index or
// through two cursors (bytes and fractions) that start at 0 and wrap.
#pragma once

#include <cstdint>

// table[a & 255] and that / 256.
uint8_t LckRandByte(int32_t a);
float LckRandUnit(int32_t a);
// Advances its cursor by one, then answers the entry there.
uint8_t LckRandNextByte();
float LckRandNextUnit();
// Both cursors back to 0 (start-up state).
void LckRandResetCursors();
