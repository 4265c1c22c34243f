/*
 * Turns link records and packets into little-endian bytes and tests the ones that arrive. A record
 * image from LinkBuildRecord goes into LinkMakePacket, which puts the header before it and the CRC
 * behind it. On the receiving side LinkPacketIntact tests the bytes and LinkCheckHeader the
 * sequence and the size. Building and checking share one size table, indexed by record type.
 */
#include "game/link/packet/link_record.h"

#include <cstring>

#include "board/device/am_misc.h"

namespace {
constexpr int32_t kRecordSizes[LINK_RECORD_TYPES] = {4,  28, 24, 4, 4, 8,  44, 4,   4, 4,  44, 8,
                                                     40, 8,  8,  4, 4, 12, 4,  384, 4, 20, 4,  4};
}

int32_t LinkRecordSize(int32_t type) {
    return type >= 0 && type < LINK_RECORD_TYPES ? kRecordSizes[type] : 0;
}

uint32_t LinkReadWord(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void LinkWriteWord(uint8_t* p, uint32_t value) {
    for (int32_t i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}

// Words and payload that would pass the type's size are left out, the payload whole rather than
// cut. For type 2 (24 bytes) one word puts the payload at offset 8, so 16 bytes fit and 17 are
// dropped. An unknown type writes just its type word and returns 0.
int32_t LinkBuildRecord(uint8_t* out, int32_t type, const int32_t* words, int32_t wordCount,
                        const void* payload, int32_t bytes) {
    const int32_t size = LinkRecordSize(type);
    std::memset(out, 0, LINK_RECORD_MAX_BYTES);
    LinkWriteWord(out, uint32_t(type));
    int32_t at = 4;
    for (int32_t i = 0; i < wordCount && at + 4 <= size; ++i, at += 4)
        LinkWriteWord(out + at, uint32_t(words[i]));
    if (payload != nullptr && bytes > 0 && at + bytes <= size)
        std::memcpy(out + at, payload, size_t(bytes));
    return size;
}

uint32_t LinkCrc32(const void* bytes, int32_t length) {
    static const struct Table {
        uint32_t words[256];
        Table() { amMiscCrc32Table(words); }
    } table;
    return ~amMiscCrc32(table.words, uint32_t(length), bytes, 0xFFFFFFFFu);
}

int32_t LinkMakePacket(uint8_t* out, int32_t sequence, const void* record, int32_t length) {
    LinkWriteWord(out, uint32_t(sequence));
    LinkWriteWord(out + 4, uint32_t(length));
    if (length > 0) std::memcpy(out + LINK_HEADER_BYTES, record, size_t(length));
    // The CRC covers the header too: a 28-byte record gives 36 covered bytes and a 40-byte packet.
    const int32_t covered = LINK_HEADER_BYTES + length;
    LinkWriteWord(out + covered, LinkCrc32(out, covered));
    return covered + LINK_CHECK_BYTES;
}

bool LinkPacketIntact(const uint8_t* packet, int32_t n) {
    if (n < LINK_CHECK_BYTES) return false;
    const int32_t covered = n - LINK_CHECK_BYTES;
    return LinkReadWord(packet + covered) == LinkCrc32(packet, covered);
}

// A refused sequence leaves *last as it was, so the numbers after a gap are refused too until the
// expected one or a reset comes. The sum is taken in 64 bits because *last + 1 could overflow an
// int32_t.
LinkHeaderCheck LinkCheckHeader(int32_t* last, int32_t type, int32_t sequence, int32_t length) {
    const bool accepted = *last == -1 || type == LINK_RECORD_SEQUENCE_RESET ||
                          int64_t(sequence) == int64_t(*last) + 1;
    if (!accepted) return LINK_HEADER_LOST;
    *last = sequence;
    return length == LinkRecordSize(type) ? LINK_HEADER_OK : LINK_HEADER_SIZE;
}
