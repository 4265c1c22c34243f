// This cabinet's and the other cabinet's status areas of the player
// synchronisation block: slot 0 is this cabinet's on either cabinet, slot 1
// the other's as received over the link. With the backup records not ready
// (cabinet id -1) no area is read or written.
#pragma once

#include <cstdint>

// The byte of this cabinet's area (other = 0) or the other cabinet's
// (other = 1); 0 without a cabinet id or a block.
int32_t BGCabinetStatusByte(int32_t byte, int32_t other);
// The little-endian 32-bit word `word` (bytes 4 x word to 4 x word + 3) of
// this cabinet's area; 0 without a cabinet id or a block.
uint32_t BGCabinetStatusWord(int32_t word);
// Writes the byte of this cabinet's area; nothing without a cabinet id.
void BGCabinetStatusWrite(int32_t byte, uint8_t value);
