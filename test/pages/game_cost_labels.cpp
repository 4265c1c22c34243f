/*
 * Reads the game identity chunk and cuts it into eight terminated names; a failed read gives size
 * 0, with which every name comes out empty.
 */
#include "test/pages/game_cost_labels.h"

#include <cstring>

#include "board/disk/am_chunk_data.h"

void TclGameCostNames(const uint8_t* chunk, size_t size,
                      char (&names)[TCL_GAME_COSTS][TCL_GAME_COST_NAME + 1]) {
    for (int i = 0; i < TCL_GAME_COSTS; ++i) {
        // Name 7 starts at 256 + 7 * 32 = 480 and may run to 512, the end of the buffer.
        const size_t offset = 256 + TCL_GAME_COST_NAME * size_t(i);
        size_t n = 0;
        if (chunk != nullptr) {
            while (n < TCL_GAME_COST_NAME && offset + n < size && chunk[offset + n] != 0) {
                names[i][n] = char(chunk[offset + n]);
                ++n;
            }
        }
        names[i][n] = '\0';
    }
}

size_t TclReadGameIdChunk(uint8_t (&buffer)[TCL_GAME_ID_CHUNK_SIZE]) {
    std::memset(buffer, 0, sizeof buffer);
    uint32_t size = sizeof buffer;
    if (amChunkDataGet("/tmp/vexaboot/vexaboot", "GBID", buffer, &size) != 0) return 0;
    // A reported size larger than the buffer counts as nothing read, so the result can bound reads
    // from it.
    return size <= sizeof buffer ? size : 0;
}
