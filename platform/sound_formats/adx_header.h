// ADX stream header: the fields a header holds by its length h (big-endian),
// versions 3 and 4 with their loop fields and the optional "AINF" block.
#pragma once

#include <cstddef>
#include <cstdint>

struct AdxLoop {
    bool enabled = false;  // loop count 1 and the points inside the stream
    int16_t alignment = 0;
    uint16_t count = 0;
    uint16_t type = 0;
    uint32_t startSample = 0;
    uint32_t startByte = 0;
    uint32_t endSample = 0;
    uint32_t endByte = 0;
};

struct AdxInfoBlock {
    bool present = false;
    uint32_t length = 0;
    uint8_t identifier[16] = {};
    int16_t values[3] = {};  // at the block's offsets 24, 28 and 30
};

struct AdxHeader {
    uint32_t dataOffset = 0;  // h + 4
    uint8_t encoding = 0;
    uint8_t blockSize = 0;
    uint8_t bitsPerSample = 0;
    uint8_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t totalSamples = 0;
    uint16_t cutoff = 0;  // 0 when h does not reach it
    bool hasVersion = false;
    uint8_t version = 0;
    uint8_t flags = 0;
    int16_t history[2][2] = {};  // version 4: initial previous and one-before
    AdxLoop loop;
    AdxInfoBlock info;

    // Samples per channel in one block.
    uint32_t SamplesPerBlock() const { return (uint32_t(blockSize) * 8 - 16) / bitsPerSample; }
};

// Reads and checks a header from the first `size` bytes of a stream. False,
// with a message through the error output, for a header that cannot be
// played: not ADX, cut short, AHX, scrambled, or fields the decoder cannot
// use. Loop points past the sample count turn the loop off.
bool AdxReadHeader(const uint8_t* data, size_t size, AdxHeader* header);

// Header length field h of a stream's first bytes, or -1 (at least 4 bytes).
int32_t AdxPeekHeaderLength(const uint8_t* data, size_t size);
