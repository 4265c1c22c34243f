// Request frames: starting, appending commands with the checksum and escape
// limits, and the report-size table.
#include <cstring>

#include "board/jvs/am_jvs.h"
#include "board/jvs/am_jvs_state.h"

// Builds a request frame in memory and prepares it for the wire. amJvsInitRequest must come first,
// since its zeroed length and command slots are what amJvsAddCommand takes for an empty request.
// Each added command overwrites the old checksum, and a new one from amJvsChecksum follows it.
// AmJvsReportSize supplies the expected report size stored beside the command's position.
// amJvsEscape later produces the escaped bytes in a separate buffer.
uint8_t amJvsChecksum(const uint8_t* bytes, uint32_t n) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) sum += bytes[i];
    return uint8_t(sum);
}

int amJvsEscape(const uint8_t* frame, uint32_t length, uint8_t* out, uint32_t capacity) {
    if (frame == nullptr || out == nullptr) return AM_JVS_ERR_ARGUMENT;
    if (length == 0) return 0;
    if (capacity < 1) return AM_JVS_ERR_TOO_LONG;
    uint32_t n = 0;
    // The leading sync byte goes out as it is, because escaping it would hide the start of the
    // frame.
    out[n++] = frame[0];
    for (uint32_t i = 1; i < length; ++i) {
        const uint8_t b = frame[i];
        if (b == AM_JVS_SYNC || b == AM_JVS_MARK) {
            if (n + 2 > capacity) return AM_JVS_ERR_TOO_LONG;
            out[n++] = AM_JVS_MARK;
            // The mark is followed by the byte less 1, so the receiver restores it by adding 1. On
            // AM_JVS_ERR_TOO_LONG the output may already be partly written.
            out[n++] = uint8_t(b - 1);
        } else {
            if (n + 1 > capacity) return AM_JVS_ERR_TOO_LONG;
            out[n++] = b;
        }
    }
    return int(n);
}

int32_t AmJvsReportSize(const uint8_t* bytes, int32_t length) {
    // Arguments missing from the command count as 0, so a short command cannot cause a read past
    // its bytes.
    auto arg = [&](int k) -> int32_t { return k < length ? bytes[k] : 0; };
    switch (bytes[0]) {
    case 0xF1:
        return 1;
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x24:
        return 2;
    case 0x20:
        // Two players with two bytes each give 2 * 2 + 2 = 6.
        return arg(1) * arg(2) + 2;
    case 0x21:
    case 0x22:
    case 0x23:
        return 2 * arg(1) + 1;
    case 0x25:
    case 0x2E:
        return 5;
    case 0x26:
        return arg(1) + 2;
    default:
        return bytes[0] >= 0x30 && bytes[0] <= 0x38 ? 1 : 0;
    }
}

int amJvsInitRequest(JvsRequest* request, uint8_t address) {
    if (request == nullptr) return AM_JVS_ERR_ARGUMENT;
    memset(request, 0, sizeof *request);
    request->address = address;
    return AM_JVS_OK;
}

int amJvsAddCommand(JvsRequest* request, const uint8_t* bytes, int32_t length) {
    if (request == nullptr || bytes == nullptr || length <= 0) return AM_JVS_ERR_ARGUMENT;
    const int32_t size = AmJvsReportSize(bytes, length);
    if (size > 255) return AM_JVS_ERR_ARGUMENT;  // no answer could hold the report

    // Work is done on a copy, so a refused command leaves the request unchanged.
    uint8_t frame[AM_JVS_BUFFER_SIZE];
    uint32_t old = request->length;
    if (old == 0) {
        frame[0] = AM_JVS_SYNC;
        frame[1] = request->address;
        frame[2] = 1;
        frame[3] = 0;
        old = 4;
    } else {
        if (old < 4) return AM_JVS_ERR_ARGUMENT;  // not a frame this library built
        memcpy(frame, request->frame, old);
    }
    const uint32_t start = old - 1;  // over the old checksum
    const uint32_t total = old + uint32_t(length);
    if (total > 255) return AM_JVS_ERR_TOO_LONG;
    memcpy(frame + start, bytes, size_t(length));
    // The length byte counts what follows it, checksum included. A first command of two bytes
    // gives start 3, total 6 and a length byte of 1 + 2 = 3.
    frame[2] = uint8_t(frame[2] + length);
    frame[total - 1] = amJvsChecksum(frame + 1, total - 2);
    uint32_t escapes = 0;
    // Escaping adds one byte for each match, checksum included. A total of 250 with six matches
    // makes 256 and is refused.
    for (uint32_t i = 1; i < total; ++i) {
        if (frame[i] == AM_JVS_SYNC || frame[i] == AM_JVS_MARK) ++escapes;
    }
    if (total + escapes > 255) return AM_JVS_ERR_TOO_LONG;
    // 0 marks a free slot, which works because no command starts before offset 3.
    uint32_t slot = 0;
    while (slot < AM_JVS_BUFFER_SIZE && request->commandIndex[slot] != 0) ++slot;
    if (slot == AM_JVS_BUFFER_SIZE) return AM_JVS_ERR_TOO_LONG;

    memcpy(request->frame, frame, total);
    request->length = uint8_t(total);
    request->commandIndex[slot] = uint8_t(start);
    request->reportSize[slot] = uint8_t(size);
    return AM_JVS_OK;
}

int amJvsReqRaw(JvsRequest* request, const uint8_t* bytes, int32_t length) {
    if (length <= 0) return AM_JVS_ERR_ARGUMENT;
    return amJvsAddCommand(request, bytes, length);
}
