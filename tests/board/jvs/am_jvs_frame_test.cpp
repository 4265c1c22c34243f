// JVS master without a bus: request frames, escaping, the answer check and
// parse, and the report readers. Answers are handed to the check from
// buffers with guard bytes behind the frame: a parse that read past the
// frame would find the terminators and data placed there.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board/jvs/am_jvs.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An escaped answer frame to the master with the given status and reports.
Bytes Answer(const Bytes& body) {
    // The count byte covers everything after itself, checksum included, so it is the body size
    // plus one: the body 01 01 00 02 00 gives count 6.
    Bytes f{0xE0, 0x00, uint8_t(body.size() + 1)};
    f.insert(f.end(), body.begin(), body.end());
    // The sum runs from the address byte to the end of the body and leaves the sync out. For that
    // same body it is 00+06+01+01+00+02+00 = 0x0A.
    f.push_back(amJvsChecksum(f.data() + 1, uint32_t(f.size() - 1)));
    // An escape turns one byte into two, so twice the frame size is room enough even if each byte
    // needed one.
    Bytes wire(2 * f.size());
    int n = amJvsEscape(f.data(), uint32_t(f.size()), wire.data(), uint32_t(wire.size()));
    wire.resize(size_t(n));
    return wire;
}

// Passes the whole buffer as the answer. A test that puts guard bytes behind the frame has to call
// amJvsCheckAnswer itself with a shorter length.
int Check(const JvsRequest& request, JvsAnswer* answer, const Bytes& raw) {
    return amJvsCheckAnswer(&request, answer, raw.data(), int32_t(raw.size()));
}

JvsRequest Request(uint8_t address = 1) {
    JvsRequest r;
    amJvsInitRequest(&r, address);
    return r;
}

}  // namespace

TEST(AmJvsFrame, CommandsBuildTheFrameWithCountChecksumAndIndexes) {
    JvsRequest r = Request(2);
    ASSERT_EQ(amJvsReqSwitch(&r, 1, 2), 0);
    ASSERT_EQ(amJvsReqCoin(&r, 2), 0);
    ASSERT_EQ(amJvsReqAnalog(&r, 8), 0);
    // Count 0x08 is the seven command bytes plus the checksum, and the sum of the listed bytes is
    // 0x7A. The frame is therefore 3 + 7 + 1 = 11 bytes long.
    const Bytes expect{0xE0, 0x02, 0x08, 0x20, 0x01, 0x02, 0x21, 0x02, 0x22, 0x08,
                       uint8_t(0x02 + 0x08 + 0x20 + 0x01 + 0x02 + 0x21 + 0x02 + 0x22 + 0x08)};
    ASSERT_EQ(r.length, expect.size());
    EXPECT_EQ(Bytes(r.frame, r.frame + r.length), expect);
    // The indexes are offsets of the command codes in the unescaped frame. Offset 0 holds the sync
    // and can never be a command, so a 0 marks the end of the list.
    EXPECT_EQ(r.commandIndex[0], 3);
    EXPECT_EQ(r.commandIndex[1], 6);
    EXPECT_EQ(r.commandIndex[2], 8);
    EXPECT_EQ(r.commandIndex[3], 0);
    // Expected report sizes include the report code in front of the data. Switches add one system
    // byte as well: 1 + 1 + 1 * 2 = 4, against 1 + 2 * 2 = 5 for two coin slots.
    EXPECT_EQ(r.reportSize[0], 1 * 2 + 2);
    EXPECT_EQ(r.reportSize[1], 2 * 2 + 1);
    EXPECT_EQ(r.reportSize[2], 2 * 8 + 1);

    // Broadcast builders move the request to address 0xFF.
    JvsRequest b = Request(5);
    ASSERT_EQ(amJvsReqReset(&b), 0);
    EXPECT_EQ(b.address, 0xFF);
    // The checksum keeps only the low byte of the sum: FF + 03 + F0 + D9 = 0x2CB, which leaves
    // 0xCB.
    EXPECT_EQ(Bytes(b.frame, b.frame + b.length), (Bytes{0xE0, 0xFF, 0x03, 0xF0, 0xD9, 0xCB}));

    EXPECT_EQ(amJvsReqRaw(&r, r.frame, 0), AM_JVS_ERR_ARGUMENT);
    EXPECT_EQ(amJvsReqSwitch(nullptr, 1, 2), AM_JVS_ERR_ARGUMENT);
    // Sixteen players of 16 bytes make a report of 16 * 16 + 2 = 258 bytes, more than a one-byte
    // count can state, so the command is refused when it is added.
    EXPECT_EQ(amJvsReqSwitch(&r, 16, 16), AM_JVS_ERR_ARGUMENT);  // report cannot fit any answer
}

TEST(AmJvsFrame, SyncAndMarkBytesAreEscapedOnTheWayOutAndUndoneOnTheWayIn) {
    JvsRequest r = Request(1);
    ASSERT_EQ(amJvsReqCoinDecrease(&r, 1, 0xE0D0), 0);  // amount bytes need escapes
    uint8_t wire[256];
    int n = amJvsEscape(r.frame, r.length, wire, sizeof wire);
    // The two amount bytes cost one extra byte each, and the checksum one more if it happens to be
    // E0 or D0. Here it is E7, so 8 frame bytes become 10 on the wire.
    ASSERT_EQ(n, r.length + 2 + (r.frame[r.length - 1] == 0xE0 || r.frame[r.length - 1] == 0xD0));
    EXPECT_EQ(wire[0], 0xE0);  // sync copied as it is
    EXPECT_EQ(Bytes(wire + 3, wire + 8), (Bytes{0x30, 0x01, 0xD0, 0xDF, 0xD0}));
    EXPECT_EQ(wire[8], 0xCF);

    // An answer carrying D0 DF reads 0xE0.
    JvsRequest a = Request(1);
    ASSERT_EQ(amJvsReqAnalog(&a, 1), 0);
    JvsAnswer ans;
    ASSERT_EQ(Check(a, &ans, Answer({1, 1, 0xE0, 0xD0})), 0);
    uint8_t value[2];
    ASSERT_EQ(amJvsGetAnalog(&a, &ans, 0, value), 0);
    EXPECT_EQ(value[0], 0xE0);
    EXPECT_EQ(value[1], 0xD0);
}

TEST(AmJvsFrame, FrameThatWouldPass255BytesIsRefusedAndEarlierCommandsStay) {
    JvsRequest r = Request(1);
    int added = 0, result = 0;
    // Each general output carries 0xE0 bytes: 12 bytes on the wire for 7 in the frame.
    const uint8_t bytes[5] = {0xE0, 0xE0, 0xE0, 0xE0, 0xE0};
    while ((result = amJvsReqGeneralOutput1(&r, 5, bytes)) == 0) ++added;
    // The limit applies to the escaped size. Twenty commands take 4 + 20 * 12 = 244 bytes on the
    // wire though the frame has only 144; a twenty-first would make 256.
    EXPECT_EQ(result, AM_JVS_ERR_TOO_LONG);
    ASSERT_GT(added, 10);
    JvsRequest before = r;
    EXPECT_EQ(amJvsReqGeneralOutput1(&r, 5, bytes), AM_JVS_ERR_TOO_LONG);
    // Comparing the whole structure shows that a refused command leaves no trace: frame, length,
    // indexes and report sizes must all be as before, so the request can still be sent.
    EXPECT_EQ(memcmp(&before, &r, sizeof r), 0);
    uint8_t wire[256];
    int n = amJvsEscape(r.frame, r.length, wire, sizeof wire);
    EXPECT_LE(n, 255);
    EXPECT_GT(n, 240);
    for (int i = 0; i < added; ++i) EXPECT_EQ(r.commandIndex[i], 3 + 7 * i);
    EXPECT_EQ(r.commandIndex[added], 0);
}

TEST(AmJvsFrame, SwitchCoinAndAnalogReaders) {
    JvsRequest r = Request(1);
    ASSERT_EQ(amJvsReqSwitch(&r, 1, 2), 0);
    ASSERT_EQ(amJvsReqCoin(&r, 2), 0);
    ASSERT_EQ(amJvsReqAnalog(&r, 2), 0);
    JvsAnswer a;
    // After the status byte each report opens with its own code 1: system byte and two player
    // bytes, then two coin slots of two bytes, then two analog channels of two bytes.
    ASSERT_EQ(Check(r, &a, Answer({1, 1, 0x80, 0x82, 0x04, 1, 0x00, 0x03, 0x40, 0x01, 1, 0x12,
                                   0x34, 0xAB, 0xCD})),
              0);
    uint8_t sys = 0;
    // Player 255 selects the system byte that precedes the players' bytes in the report.
    ASSERT_EQ(amJvsGetSwitch(&r, &a, 255, 1, &sys), 0);
    EXPECT_EQ(sys, 0x80);
    uint8_t p[4] = {9, 9, 9, 9};
    ASSERT_EQ(amJvsGetSwitch(&r, &a, 0, 4, p), 0);
    EXPECT_EQ(Bytes(p, p + 4), (Bytes{0x82, 0x04, 0, 0}));  // both bytes, the rest cleared
    EXPECT_EQ(amJvsGetSwitch(&r, &a, 1, 2, p), AM_JVS_ERR_ARGUMENT);  // one player requested
    uint8_t coin[2];
    // Coin slots are numbered from 1, unlike players and analog channels, which start at 0.
    EXPECT_EQ(amJvsGetCoin(&r, &a, 0, coin), AM_JVS_ERR_ARGUMENT);
    ASSERT_EQ(amJvsGetCoin(&r, &a, 1, coin), 0);
    EXPECT_EQ(Bytes(coin, coin + 2), (Bytes{0x00, 0x03}));
    ASSERT_EQ(amJvsGetCoin(&r, &a, 2, coin), 0);
    // The slot's two bytes come back as received. The reader does not mask the high bits of the
    // first byte, so 0x40 stays visible to the caller.
    EXPECT_EQ(Bytes(coin, coin + 2), (Bytes{0x40, 0x01}));
    EXPECT_EQ(amJvsGetCoin(&r, &a, 3, coin), AM_JVS_ERR_ARGUMENT);
    uint8_t an[2];
    ASSERT_EQ(amJvsGetAnalog(&r, &a, 1, an), 0);
    EXPECT_EQ(Bytes(an, an + 2), (Bytes{0xAB, 0xCD}));
    EXPECT_EQ(amJvsGetAnalog(&r, &a, 2, an), AM_JVS_ERR_ARGUMENT);
    EXPECT_EQ(amJvsGetRotary(&r, &a, 0, an), AM_JVS_ERR_NO_COMMAND);
    EXPECT_EQ(amJvsGetAnalog(&r, &a, 0, nullptr), AM_JVS_ERR_ARGUMENT);
}

TEST(AmJvsFrame, AbnormalReportTakesOneByteAndReadsAsRefused) {
    JvsRequest r = Request(1);
    ASSERT_EQ(amJvsReqSwitch(&r, 1, 2), 0);
    ASSERT_EQ(amJvsReqCoin(&r, 1), 0);
    JvsAnswer a;
    // The switch report is the single byte 2. If the parse stepped over the requested four bytes
    // instead of one, the coin report 01 00 07 would be lost.
    ASSERT_EQ(Check(r, &a, Answer({1, 2, 1, 0x00, 0x07})), 0);
    uint8_t b[2];
    EXPECT_EQ(amJvsGetSwitch(&r, &a, 0, 2, b), AM_JVS_ERR_REPORT);
    ASSERT_EQ(amJvsGetCoin(&r, &a, 1, b), 0);
    EXPECT_EQ(b[1], 0x07);
}

TEST(AmJvsFrame, IdentificationAndFeatureTable) {
    JvsRequest r = Request(1);
    ASSERT_EQ(amJvsReqIoId(&r), 0);
    ASSERT_EQ(amJvsReqIdentify(&r), 0);
    // The text report runs up to its NUL. Then come three revision reports of two bytes each, and
    // the last 1 is the report code of the feature list.
    Bytes body{1, 1, 'I', 'O', 0, 1, 0x13, 1, 0x30, 1, 0x10, 1};
    const Bytes features{0x01, 2, 13, 0, 0x02, 2, 0, 0, 0x03, 8, 10, 0, 0x06, 10, 9, 1,
                         0x12, 24, 0, 0, 0x14, 16, 2, 3, 0x00};
    body.insert(body.end(), features.begin(), features.end());
    JvsAnswer a;
    ASSERT_EQ(Check(r, &a, Answer(body)), 0);
    char text[256];
    ASSERT_EQ(amJvsGetIoId(&r, &a, text, sizeof text), 0);
    EXPECT_STREQ(text, "IO");
    EXPECT_EQ(amJvsGetIoId(&r, &a, text, 2), AM_JVS_ERR_ARGUMENT);  // "IO" and NUL need 3
    JvsNodeInfo info{};
    ASSERT_EQ(amJvsGetIdentify(&r, &a, &info), 0);
    EXPECT_EQ(info.commandRevision, 0x13);
    EXPECT_EQ(info.jvsRevision, 0x30);
    EXPECT_EQ(info.commVersion, 0x10);
    const JvsFeatureTable& f = info.features;
    EXPECT_EQ(f.switchInput.present, 1u);
    EXPECT_EQ(f.switchInput.players, 2);
    EXPECT_EQ(f.switchInput.switches, 13);
    EXPECT_EQ(f.coinInput.slots, 2);
    EXPECT_EQ(f.analogInput.channels, 8);
    EXPECT_EQ(f.analogInput.bits, 10);
    EXPECT_EQ(f.screenPosition.xBits, 10);
    EXPECT_EQ(f.screenPosition.channels, 1);
    EXPECT_EQ(f.generalOutput.outputs, 24);
    EXPECT_EQ(f.characterOutput.type, 3);
    EXPECT_EQ(f.rotaryInput.present, 0u);

    // The table drives the standard input reads.
    JvsRequest in = Request(1);
    ASSERT_EQ(amJvsReqInputsByFeatures(&in, &f), 0);
    EXPECT_EQ(Bytes(in.frame + 3, in.frame + in.length - 1),
              (Bytes{0x20, 2, 2, 0x21, 2, 0x22, 8}));

    // An unknown feature code refuses the table.
    JvsRequest r2 = Request(1);
    ASSERT_EQ(amJvsReqFeatureCheck(&r2), 0);
    // The answer check accepts this list because it is well formed, one four-byte entry and the
    // ending zero. Code 0x09 is refused only when the reader fills the table.
    ASSERT_EQ(Check(r2, &a, Answer({1, 1, 0x09, 1, 0, 0, 0x00})), 0);
    EXPECT_EQ(amJvsGetFeatureCheck(&r2, &a, &info.features), AM_JVS_ERR_NO_ROOM);
}

// Malformed answers are refused without reading past the frame: the bytes
// placed behind it would complete the frame if they were read.
TEST(AmJvsFrame, MalformedAnswersAreLostWithoutReadingPastTheFrame) {
    JvsRequest sw = Request(1);
    ASSERT_EQ(amJvsReqSwitch(&sw, 1, 2), 0);
    JvsRequest id = Request(1);
    ASSERT_EQ(amJvsReqIoId(&id), 0);
    JvsRequest feat = Request(1);
    ASSERT_EQ(amJvsReqFeatureCheck(&feat), 0);

    // Nine bytes on the wire, none of them escaped, so the cases below can change a byte by its
    // frame offset: 0 is the sync, 2 the count, the last one the checksum.
    const Bytes good = Answer({1, 1, 0x00, 0x02, 0x00});
    struct Case {
        const char* name;
        const JvsRequest* request;
        Bytes raw;
        size_t guard;  // bytes at the end that are not part of the answer
    } cases[] = {
        {"switch report cut short", &sw, Answer({1, 1, 0x00}), 0},
        {"truncated frame", &sw, good, 2},
        {"trailing escape", &sw, [&] { Bytes b(good.begin(), good.end() - 1); b.push_back(0xD0); b.push_back(0x21); return b; }(), 1},
        {"bad checksum", &sw, [&] { Bytes b = good; ++b.back(); return b; }(), 0},
        {"wrong status", &sw, Answer({2, 1, 0x00, 0x02, 0x00}), 0},
        {"no sync", &sw, [&] { Bytes b = good; b[0] = 0x00; return b; }(), 0},
        {"count too large", &sw, [&] { Bytes b = good; ++b[2]; return b; }(), 0},
        {"identification without NUL", &id, [] { Bytes b = Answer({1, 1, 'A', 'B'}); b.push_back(0); return b; }(), 1},
        {"feature list without terminator", &feat, [] { Bytes b = Answer({1, 1, 0x01, 1, 8, 0}); b.push_back(0); return b; }(), 1},
        {"feature entry cut short", &feat, Answer({1, 1, 0x01, 1, 0x00}), 0},
        {"empty", &sw, {}, 0},
        {"sync only", &sw, {0xE0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JvsAnswer a;
        // The fill keeps a field that the failed check left unset from passing as a plausible
        // zero.
        memset(&a, 0xA5, sizeof a);
        const int32_t length = int32_t(c.raw.size() - c.guard);
        EXPECT_EQ(amJvsCheckAnswer(c.request, &a, c.raw.data(), length), AM_JVS_ERR_ANSWER);
        EXPECT_LE(a.length, length);
        uint8_t out[4] = {};
        // A refused answer must not yield data afterwards, even if the caller ignores the result
        // of the check.
        EXPECT_NE(amJvsGetSwitch(c.request, &a, 0, 2, out), 0);
    }
    JvsAnswer a;
    // Only nine bytes exist behind the pointer, so a length out of range has to be refused before
    // anything is read.
    EXPECT_EQ(amJvsCheckAnswer(&sw, &a, good.data(), 257), AM_JVS_ERR_ANSWER);
    EXPECT_EQ(amJvsCheckAnswer(&sw, &a, good.data(), -1), AM_JVS_ERR_ANSWER);
    // The unchanged frame passes, which ties the refusals above to what each case altered.
    EXPECT_EQ(Check(sw, &a, good), 0);
}

namespace {
int32_t g_hookCalls = 0;
// A parser hook returns the size of the report including its code, or -1 to refuse it. The size
// tells the check where the next report begins.
int32_t TwoByteHook(const uint8_t* command, const uint8_t* report, int32_t remaining) {
    ++g_hookCalls;
    return command[0] == 0x70 && report[0] == 1 && remaining >= 2 ? 2 : -1;
}
}  // namespace

TEST(AmJvsFrame, UnknownCommandsNeedTheParserHook) {
    JvsRequest r = Request(1);
    const uint8_t vendor[2] = {0x70, 0x05};
    ASSERT_EQ(amJvsReqRaw(&r, vendor, 2), 0);
    ASSERT_EQ(amJvsReqCoin(&r, 1), 0);
    const Bytes raw = Answer({1, 1, 0x55, 1, 0x00, 0x09});
    JvsAnswer a;
    EXPECT_EQ(amJvsSetUserParser(nullptr), AM_JVS_ERR_ARGUMENT);
    EXPECT_EQ(Check(r, &a, raw), AM_JVS_ERR_UNKNOWN);  // no hook installed yet
    // The hook stays installed for the process; this test is the only user.
    ASSERT_EQ(amJvsSetUserParser(TwoByteHook), 0);
    ASSERT_EQ(Check(r, &a, raw), 0);
    // One call for two commands: the coin report has a known layout and does not go through the
    // hook.
    EXPECT_EQ(g_hookCalls, 1);
    uint8_t coin[2];
    ASSERT_EQ(amJvsGetCoin(&r, &a, 1, coin), 0);
    EXPECT_EQ(coin[1], 0x09);
    int32_t index = -1, pos = -1;
    EXPECT_EQ(amJvsGetReport(&r, &a, 0x70, &index, &pos), 0);
    EXPECT_EQ(index, 0);
    // Position 4 is the report code in the unescaped answer, after sync, address, count and
    // status.
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(amJvsGetReport(&r, &a, 0x22, &index, &pos), AM_JVS_ERR_NO_COMMAND);
}
