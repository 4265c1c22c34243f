// The names of the eight play kinds from the boot environment's game identity
// chunk "GBID": name i (0-7) is the text at offset 256 + 32 i, at most 32
// bytes, ended by a zero byte or the chunk's end.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int TCL_GAME_COSTS = 8;
constexpr size_t TCL_GAME_COST_NAME = 32;
constexpr size_t TCL_GAME_ID_CHUNK_SIZE = 512;

// Names of a chunk of `size` bytes (names beyond it are empty).
void TclGameCostNames(const uint8_t* chunk, size_t size,
                      char (&names)[TCL_GAME_COSTS][TCL_GAME_COST_NAME + 1]);
// Reads the chunk from "/tmp/vexaboot/vexaboot" into the cleared 512-byte
// buffer; the bytes delivered, 0 when the chunk cannot be read or is empty.
size_t TclReadGameIdChunk(uint8_t (&buffer)[TCL_GAME_ID_CHUNK_SIZE]);
