// Decoder of offset lists (included by framework/chunk/offset_list.h).
#pragma once

#include <cstring>

#include "framework/core/debug.h"

// Walks the codes once, keeping a running word index, and hands each word's byte offset to the
// visitor as soon as it is decoded. Visits made before a fault are not undone, so a caller that
// changes words should first run a pass that only checks.
template <class Visit>
bool PlOffsetListDecode(const void* list, size_t listBytes, const char* who, Visit visit) {
    const uint8_t* p = static_cast<const uint8_t*>(list);
    if (listBytes < 4) {
        PlErrorPrintf("%s: offset list of %zu bytes has no length word.", who, listBytes);
        return false;
    }
    uint32_t length;
    std::memcpy(&length, p, sizeof length);
    if (length < 4 || length > listBytes) {
        PlErrorPrintf("%s: offset list length %u is outside its %zu bytes.", who, length,
                      listBytes);
        return false;
    }
    uint64_t word = 0;  // index of the last named word
    // Distance 0 is valid just once, as the first code, where it names word 0.
    bool first = true;
    for (uint32_t at = 4; at < length;) {
        const uint8_t code = p[at];
        if (code < 0x40) break;
        const uint32_t size = code < 0x80 ? 1 : code < 0xC0 ? 2 : 4;
        if (length - at < size) {
            PlErrorPrintf("%s: offset list code at byte %u is cut off by the length %u.", who,
                          at, length);
            return false;
        }
        uint32_t distance = code & 0x3F;
        // Bytes 0x81 0x02 give 1, then 1 << 8 | 2 = 258 words; after word 2 that names word 260,
        // byte offset 1040.
        for (uint32_t i = 1; i < size; ++i) distance = distance << 8 | p[at + i];
        at += size;
        if (distance == 0 && !first) {
            PlErrorPrintf("%s: offset list names word %llu twice.", who,
                          static_cast<unsigned long long>(word));
            return false;
        }
        word += distance;
        first = false;
        if (!visit(word * 4)) return false;
    }
    return true;
}
