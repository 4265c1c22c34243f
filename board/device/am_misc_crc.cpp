#include "board/device/am_misc.h"

void amMiscCrc32Table(uint32_t* table) {
    if (table == nullptr) return;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[i] = c;
    }
}

uint32_t amMiscCrc32(const uint32_t* table, uint32_t length, const void* data, uint32_t start) {
    if (table == nullptr || data == nullptr) return start;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint32_t crc = start;
    for (uint32_t i = 0; i < length; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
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
