// The link's records and packets: a packet is the sender's sequence number,
// the record's length, the record, whose first word is its type (0 to 23,
// each with a fixed size), and a CRC-32 of all that before it. Words are
// 32-bit little-endian.
#pragma once

#include <cstdint>

constexpr int32_t LINK_STATUS_BYTES = 40;
constexpr int32_t LINK_SHARED_BYTES = 16;
constexpr int32_t LINK_PAIR_BYTES = 40;
constexpr int32_t LINK_ASSIGNMENT_BYTES = 7;
constexpr int32_t LINK_HEADER_BYTES = 8;
// The CRC-32 closing a packet.
constexpr int32_t LINK_CHECK_BYTES = 4;
// The most one read takes: header, record and CRC.
constexpr int32_t LINK_PACKET_MAX_BYTES = 999;

enum : int32_t {
    LINK_RECORD_NONE = 0,
    LINK_RECORD_INPUT = 1,             // {1, synchronisation value, InputFrame}
    LINK_RECORD_SHARED = 2,            // {2, synchronisation value, 16-byte block}
    LINK_RECORD_LEFT_SYNCH = 3,        // the sender left SynchOn
    LINK_RECORD_SYNCH_WAIT = 4,        // the sender waits in SynchWait
    LINK_RECORD_SYNCH = 5,             // {5, synchronisation value}
    LINK_RECORD_STATUS = 6,            // {6, 40-byte status area}
    LINK_RECORD_REQUEST = 7,
    LINK_RECORD_ACKNOWLEDGE = 8,
    LINK_RECORD_WITHDRAW = 9,
    LINK_RECORD_AI = 10,               // {10, 40-byte AI action record}
    LINK_RECORD_PROBE = 11,            // {11, probe number}
    LINK_RECORD_PROBE_ANSWER = 12,     // {12, probe number, cabinet id, 28 bytes}
    LINK_RECORD_SCREEN_CLASS = 13,     // {13, class}
    LINK_RECORD_SCREEN_ANSWER = 14,    // {14, class}
    LINK_RECORD_KEEP_ALIVE = 15,
    LINK_RECORD_ASSIGN_REQUEST = 16,
    LINK_RECORD_ASSIGNMENTS = 17,      // {17, 7 assignment bytes, 0}
    LINK_RECORD_SEQUENCE_RESET = 18,   // accepted whatever its sequence
    LINK_RECORD_FILLER = 19,           // 380 bytes, discarded
    LINK_RECORD_ATTRACT_RESTART = 20,
    LINK_RECORD_GAME_DATA = 21,        // {21, four words}
    LINK_RECORD_GAME_DATA_READY = 22,
    LINK_RECORD_SORRY_OK = 23,
    LINK_RECORD_TYPES = 24,
};
constexpr int32_t LINK_RECORD_MAX_BYTES = 384;

// A record type's size, 0 outside 0 .. 23.
int32_t LinkRecordSize(int32_t type);

uint32_t LinkReadWord(const uint8_t* p);
void LinkWriteWord(uint8_t* p, uint32_t value);

// A record image of the type's size: the type word, then the words given,
// then `bytes` of payload; the rest zero. `out` holds LINK_RECORD_MAX_BYTES.
int32_t LinkBuildRecord(uint8_t* out, int32_t type, const int32_t* words, int32_t wordCount,
                        const void* payload, int32_t bytes);

// CRC-32 (reflected, polynomial 0xEDB88320, inverted) of the bytes.
uint32_t LinkCrc32(const void* bytes, int32_t length);

// The packet {sequence, length, record, CRC} into `out` (room for
// LINK_HEADER_BYTES + length + LINK_CHECK_BYTES); its length.
int32_t LinkMakePacket(uint8_t* out, int32_t sequence, const void* record, int32_t length);
// Whether a packet of `n` bytes ends in the CRC of the bytes before it.
bool LinkPacketIntact(const uint8_t* packet, int32_t n);

enum LinkHeaderCheck : int32_t {
    LINK_HEADER_OK = 0,
    LINK_HEADER_LOST = 1,  // sequence neither the first, a reset nor last + 1
    LINK_HEADER_SIZE = 2,  // accepted sequence, length not the type's size
};
// The sequence and size test of a received packet. An accepted sequence
// becomes `*last` even when the length then fails. `type` lies in 0 .. 23.
LinkHeaderCheck LinkCheckHeader(int32_t* last, int32_t type, int32_t sequence, int32_t length);
