// Bytes and little-endian words taken one after another from a fuzz input;
// past its end everything reads 0.
#pragma once

#include <cstddef>
#include <cstdint>

struct FuzzByteReader {
    const uint8_t* p;
    size_t left;
    uint8_t Byte() {
        if (left == 0) return 0;
        --left;
        return *p++;
    }
    uint32_t Word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
};
