// Big-endian field reads of the middleware's sound formats.
#pragma once

#include <cstdint>

inline uint16_t LoadBe16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t LoadBe32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline uint64_t LoadBe64(const uint8_t* p) {
    return (uint64_t(LoadBe32(p)) << 32) | LoadBe32(p + 4);
}
