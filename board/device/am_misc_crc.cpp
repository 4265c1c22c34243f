#include <bit>
#include <cstring>

#include "board/device/am_misc.h"

void amMiscCrc32Table(uint32_t* table) {
    if (table == nullptr) return;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[i] = c;
    }
}

namespace {

static_assert(std::endian::native == std::endian::little,
              "the 8-byte step reads little-endian words");

// Below this length the byte loop is as fast as checking the cached tables.
constexpr uint32_t kSlicedMinimum = 32;

uint32_t Crc32Bytes(const uint32_t* table, const uint8_t* p, uint32_t length, uint32_t crc) {
    for (uint32_t i = 0; i < length; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

// Eight tables derived from one caller's table: slice[k][i] is the effect of the
// byte i followed by k zero bytes. Kept per thread and derived again only when
// a call brings a table with other contents.
struct Crc32Slices {
    bool ready = false;
    bool linear = false;  // the byte step is linear, so the 8-byte step equals it
    uint32_t slice[8][256];

    bool Prepare(const uint32_t* table) {
        if (ready && std::memcmp(slice[0], table, sizeof slice[0]) == 0) return linear;
        std::memcpy(slice[0], table, sizeof slice[0]);
        ready = true;
        linear = table[0] == 0;
        for (uint32_t i = 1; i < 256 && linear; ++i) {
            linear = table[i] == (table[i & (i - 1)] ^ table[i & (0u - i)]);
        }
        for (int k = 1; k < 8; ++k) {
            for (uint32_t i = 0; i < 256; ++i) {
                const uint32_t c = slice[k - 1][i];
                slice[k][i] = (c >> 8) ^ slice[0][c & 0xFF];
            }
        }
        return linear;
    }

    uint32_t Run(const uint8_t* p, uint32_t length, uint32_t crc) const {
        for (; length >= 8; length -= 8, p += 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            w ^= crc;
            crc = slice[7][w & 0xFF] ^ slice[6][(w >> 8) & 0xFF] ^ slice[5][(w >> 16) & 0xFF] ^
                  slice[4][(w >> 24) & 0xFF] ^ slice[3][(w >> 32) & 0xFF] ^
                  slice[2][(w >> 40) & 0xFF] ^ slice[1][(w >> 48) & 0xFF] ^ slice[0][w >> 56];
        }
        return Crc32Bytes(slice[0], p, length, crc);
    }
};

}  // namespace

uint32_t amMiscCrc32(const uint32_t* table, uint32_t length, const void* data, uint32_t start) {
    if (table == nullptr || data == nullptr) return start;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    if (length >= kSlicedMinimum) {
        thread_local Crc32Slices slices;
        if (slices.Prepare(table)) return slices.Run(p, length, start);
    }
    return Crc32Bytes(table, p, length, start);
}

void amMiscCrc16Table(uint16_t* table) {
    if (table == nullptr) return;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0x8408u : c >> 1;
        table[i] = uint16_t(c);
    }
}

uint16_t amMiscCrc16(const uint16_t* table, uint32_t length, const void* data, uint16_t start) {
    if (table == nullptr || data == nullptr) return start;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint16_t crc = start;
    for (uint32_t i = 0; i < length; ++i) crc = uint16_t(table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8));
    return crc;
}
