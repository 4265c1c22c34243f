// Answer frames: the check (sync, escapes, length, checksum, status) and the
// parse that locates each command's report. Every index is bounded by the
// answer's frame before a byte is read: a report, an identification text or
// a feature list that would run past the checksum makes the answer lost.
#include <cstring>

#include "board/jvs/am_jvs.h"
#include "board/jvs/am_jvs_state.h"

namespace {

constexpr uint32_t kFirstReport = 4;  // sync, address, count, status

bool NoReport(uint8_t code) { return code == 0xF0 || code == 0x2F || code == 0xF2; }

bool Known(uint8_t code) {
    return (code >= 0x10 && code <= 0x15) || (code >= 0x20 && code <= 0x26) || code == 0x2E ||
           code == 0x2F || (code >= 0x30 && code <= 0x38) || (code >= 0xF0 && code <= 0xF2);
}

// Locates the reports of the request's commands in an answer whose frame is
// known good up to its checksum at dataEnd.
int Parse(const JvsRequest& request, JvsAnswer& answer, AmJvsUserParser parser) {
    const uint8_t* f = answer.frame;
    const uint32_t dataEnd = answer.length - 1u;
    uint32_t pos = kFirstReport;
    for (uint32_t i = 0; i < AM_JVS_BUFFER_SIZE; ++i) {
        const uint32_t start = request.commandIndex[i];
        if (start == 0) break;
        if (start + 1u >= request.length) return AM_JVS_ERR_ARGUMENT;  // not in the frame
        const uint8_t code = request.frame[start];
        answer.reportIndex[i] = uint8_t(pos);
        if (NoReport(code)) continue;
        if (pos >= dataEnd) return AM_JVS_ERR_ANSWER;  // the report is missing
        const bool normal = f[pos] == 1;
        if (code == 0x10 || code == 0x15) {
            if (!normal) {
                pos += 1;
                continue;
            }
            uint32_t p = pos + 1;
            while (p < dataEnd && f[p] != 0) ++p;
            if (p >= dataEnd) return AM_JVS_ERR_ANSWER;  // no terminator
            pos = p + 1;
        } else if (code == 0x14) {
            if (!normal) {
                pos += 1;
                continue;
            }
            uint32_t p = pos + 1;
            for (;;) {
                if (p >= dataEnd) return AM_JVS_ERR_ANSWER;  // no terminator
                if (f[p] == 0) break;
                if (p + 4 > dataEnd) return AM_JVS_ERR_ANSWER;  // entry cut short
                p += 4;
            }
            pos = p + 1;
        } else if (Known(code)) {
            const uint32_t size = normal ? request.reportSize[i] : 1u;
            if (pos + size > dataEnd) return AM_JVS_ERR_ANSWER;
            pos += size;
        } else {
            if (parser == nullptr) return AM_JVS_ERR_UNKNOWN;
            int32_t size = parser(request.frame + start, f + pos, int32_t(dataEnd - pos));
            if (size < 0) size = 1;
            if (pos + uint32_t(size) > dataEnd) return AM_JVS_ERR_ANSWER;
            pos += uint32_t(size);
        }
    }
    return AM_JVS_OK;
}

}  // namespace

int amJvsCheckAnswer(const JvsRequest* request, JvsAnswer* answer, const uint8_t* raw,
                     int32_t length) {
    if (request == nullptr || answer == nullptr || (raw == nullptr && length != 0))
        return AM_JVS_ERR_ARGUMENT;
    memset(answer->reportIndex, 0, sizeof answer->reportIndex);
    answer->length = 0;
    if (length < 1 || uint32_t(length) > AM_JVS_BUFFER_SIZE) return AM_JVS_ERR_ANSWER;
    if (raw[0] != AM_JVS_SYNC) {
        AmJvsLog("amJvsRecvAcknowledge: sync code error (%02X).\n", raw[0]);
        return AM_JVS_ERR_ANSWER;
    }
    uint8_t frame[AM_JVS_BUFFER_SIZE];
    uint32_t n = 0;
    frame[n++] = raw[0];
    for (int32_t i = 1; i < length; ++i) {
        uint8_t b = raw[i];
        if (b == AM_JVS_MARK) {
            if (i + 1 >= length) return AM_JVS_ERR_ANSWER;  // escape without its byte
            b = uint8_t(raw[++i] + 1);
        }
        frame[n++] = b;
    }
    // sync, address, count, status, checksum at least; the count covers the
    // bytes after it, and the length must fit its byte.
    if (n < 5 || n > 255 || frame[2] != n - 3) return AM_JVS_ERR_ANSWER;
    memcpy(answer->frame, frame, n);
    answer->length = uint8_t(n);
    if (amJvsChecksum(frame + 1, n - 2) != frame[n - 1]) return AM_JVS_ERR_ANSWER;
    if (frame[3] != 1) return AM_JVS_ERR_ANSWER;
    AmJvsUserParser parser;
    {
        std::lock_guard<std::mutex> lock(g_jvsLock);
        parser = g_jvs.parser;
    }
    return Parse(*request, *answer, parser);
}

int amJvsGetReport(const JvsRequest* request, const JvsAnswer* answer, uint8_t code,
                   int32_t* index, int32_t* position) {
    if (request == nullptr || answer == nullptr) return AM_JVS_ERR_ARGUMENT;
    uint32_t i = 0;
    for (; i < AM_JVS_BUFFER_SIZE; ++i) {
        const uint32_t start = request->commandIndex[i];
        if (start == 0) return AM_JVS_ERR_NO_COMMAND;
        if (start < request->length && request->frame[start] == code) break;
    }
    if (i == AM_JVS_BUFFER_SIZE) return AM_JVS_ERR_NO_COMMAND;
    const uint32_t pos = answer->reportIndex[i];
    if (index != nullptr) *index = int32_t(i);
    if (position != nullptr) *position = int32_t(pos);
    // The report byte must lie between the status and the checksum.
    if (answer->length < 5 || pos < kFirstReport || pos + 1u >= answer->length)
        return AM_JVS_ERR_REPORT;
    return answer->frame[pos] == 1 ? AM_JVS_OK : AM_JVS_ERR_REPORT;
}
