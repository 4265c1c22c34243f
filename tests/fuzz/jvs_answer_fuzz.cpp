// Fuzzes the JVS answer check and parse, then every report reader, against a
// request built from the first part of the input; the rest is the answer as
// it came from the base board. With bit 7 of the first byte set the rest is
// the answer's address and reports only: the harness frames them with the
// sync byte, the count, status 1 and the checksum and escapes them, so that
// mutations reach the report parse instead of failing the frame checks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "board/jvs/am_jvs.h"

namespace {

int32_t Hook(const uint8_t* command, const uint8_t* report, int32_t remaining) {
    if (remaining <= 0) return 1000;  // an oversized claim must be refused
    return int32_t((command[0] + report[0]) % 5) - 1;  // -1 to 3
}

// Reads the next byte of the input, 0 past its end.
struct Cursor {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Next() { return at < size ? data[at++] : 0; }
};

void AddCommand(JvsRequest* r, Cursor& c) {
    const uint8_t op = c.Next();
    const uint8_t a = c.Next(), b = c.Next();
    switch (op % 16) {
    case 0: amJvsReqSwitch(r, a % 4, b % 4); break;
    case 1: amJvsReqCoin(r, a % 8); break;
    case 2: amJvsReqAnalog(r, a % 16); break;
    case 3: amJvsReqRotary(r, a % 8); break;
    case 4: amJvsReqIoId(r); break;
    case 5: amJvsReqIdentify(r); break;
    case 6: amJvsReqMainBoardId(r, "ID", 3); break;
    case 7: amJvsReqKeycode(r); break;
    case 8: amJvsReqScreenPosition(r, a); break;
    case 9: amJvsReqMiscSwitch(r, a % 8); break;
    case 10: amJvsReqPayoutRemain(r, a); break;
    case 11: amJvsReqCoinDecrease(r, a, uint16_t(b << 8 | a)); break;
    case 12: {
        const uint8_t out[3] = {a, b, 0xE0};
        amJvsReqGeneralOutput1(r, 3, out);
        break;
    }
    case 13: amJvsReqReset(r); break;
    case 14: amJvsReqAddressSet(r, a); break;
    default: {
        const uint8_t raw[2] = {a, b};  // any code, known or not
        amJvsReqRaw(r, raw, 1 + (op >> 4) % 2);
        break;
    }
    }
}

void ReadAll(const JvsRequest& r, const JvsAnswer& a) {
    uint8_t out[256];
    char text[256];
    JvsNodeInfo info;
    for (int player : {0, 1, 2, 255}) amJvsGetSwitch(&r, &a, uint8_t(player), sizeof out, out);
    for (int i = 0; i < 17; ++i) {
        amJvsGetCoin(&r, &a, uint8_t(i), out);
        amJvsGetAnalog(&r, &a, uint8_t(i), out);
        amJvsGetRotary(&r, &a, uint8_t(i), out);
    }
    amJvsGetIoId(&r, &a, text, sizeof text);
    amJvsGetIdentify(&r, &a, &info);
    amJvsGetKeycode(&r, &a, out);
    amJvsGetScreenPosition(&r, &a, out);
    amJvsGetMiscSwitch(&r, &a, sizeof out, out);
    amJvsGetPayoutRemain(&r, &a, out);
    amJvsGetMainBoardIdStatus(&r, &a);
    amJvsGetAddressSetStatus(&r, &a);
    amJvsGetCoinDecreaseStatus(&r, &a);
    amJvsGetGeneralOutput1Status(&r, &a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool hooked = amJvsSetUserParser(Hook) == AM_JVS_OK;
    (void)hooked;
    if (size < 1) return 0;
    const bool frame = data[0] & 0x80;
    const size_t requestBytes = data[0] % 32;
    if (size < 1 + requestBytes) return 0;
    Cursor c{data + 1, requestBytes};
    JvsRequest request;
    amJvsInitRequest(&request, 1);
    while (c.at < c.size) AddCommand(&request, c);

    // The answer in a buffer of its exact size, so the sanitizer sees any
    // read past it.
    size_t answerBytes = size - 1 - requestBytes;
    const uint8_t* body = data + 1 + requestBytes;
    uint8_t framed[512];  // twice the largest frame: every byte escaped
    if (frame && answerBytes >= 1 && answerBytes <= 250) {
        uint8_t plain[256];
        plain[0] = AM_JVS_SYNC;
        plain[1] = body[0];
        plain[2] = uint8_t(answerBytes + 1);  // status, reports, checksum
        plain[3] = 1;
        memcpy(plain + 4, body + 1, answerBytes - 1);
        const uint32_t n = uint32_t(answerBytes) + 4;
        plain[n - 1] = amJvsChecksum(plain + 1, n - 2);
        const int escaped = amJvsEscape(plain, n, framed, sizeof framed);
        if (escaped <= 0) return 0;
        body = framed;
        answerBytes = size_t(escaped);
    }
    uint8_t* raw = new uint8_t[answerBytes > 0 ? answerBytes : 1];
    if (answerBytes > 0) memcpy(raw, body, answerBytes);
    JvsAnswer answer;
    memset(&answer, 0, sizeof answer);
    amJvsCheckAnswer(&request, &answer, raw, int32_t(answerBytes));
    delete[] raw;
    ReadAll(request, answer);
    return 0;
}
