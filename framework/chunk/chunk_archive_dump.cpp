/*
 * Prints a PLCA image as text: the tags of each list's chunks, then the sizes. The layout reader
 * checks the image before the first line is printed, so the loops follow lists and entries with no
 * range checks of their own. Offsets come through the layout helpers, so stored and relocated
 * images print alike.
 */
#include <cstdio>

#include "framework/chunk/chunk_archive.h"
#include "framework/chunk/chunk_archive_layout.h"

int PlChunkArchive::Dump(const void* image, uint64_t bytes) {
    if (image == nullptr || (bytes != 0 && bytes < PL_CHUNK_HEADER_SIZE)) return 0;
    PlcaLayout l;
    if (PlChunkGetTag(image) != PL_CHUNK_ARCHIVE_TAG ||
        !PlcaReadLayout(image, bytes, &l, "PlChunkArchive::Dump")) {
        return 0;
    }
    std::fputs("//***** PLCA Informations. *****//\n", stdout);
    for (uint32_t i = 0; i < l.listCount; ++i) {
        uint32_t count = 0;
        const uint64_t array = PlcaListArray(l, i, &count);
        std::printf("List No.%03d(%3d) : ", int(i), int(count));
        for (uint32_t j = 0; j < count; ++j) {
            // Five tags go on a row; the 19 blanks equal the width of "List No.000(  0) : ", so
            // entry 5 lines up under entry 0.
            if (j >= 5 && j % 5 == 0) std::printf("\n%19s", "");
            const uint64_t chunk = PlcaListEntry(l, array, j);
            if (chunk == 0) {
                std::fputs("[----] ", stdout);
            } else {
                const uint8_t* t = l.image + chunk;
                std::printf("[%c%c%c%c] ", t[0], t[1], t[2], t[3]);
            }
        }
        std::fputs("\n", stdout);
    }
    std::fputs("\nSize\n", stdout);
    std::printf("  Header : %d\n", int(l.headerSize));
    std::printf("  Data   : %d\n", int(l.dataSize));
    // The end chunk follows the archive chunk; look only where it can be read.
    uint64_t eofc = 0;
    // The subtraction cannot wrap: the layout reader has refused an extent above a non-zero bytes.
    const bool room = bytes == 0 || bytes - l.extent >= PL_CHUNK_HEADER_SIZE;
    if (room && PlChunkIsEnd(l.image + l.extent)) {
        eofc = PlChunkSize(l.image + l.extent);
        std::printf("  EOFC   : %d\n", int(eofc));
    } else {
        std::fputs("  EOFC   : none\n", stdout);
    }
    std::printf("  Total  : %d\n", int(l.extent + eofc));
    std::fflush(stdout);
    return 1;
}
