/*
 * Checks the helper routines for checksums, MD5, hex dumps, time, the console beep and MAC
 * addresses. The checksums are compared with published check values, with a plain byte loop and,
 * where its shared library can be loaded, with zlib. The caller supplies the CRC tables and the
 * running value, so a table has to be filled before its first use. Output is checked through a
 * capture, and time through a fake clock.
 */
#include "board/device/am_misc.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/fake_clock.h"
#include "tests/support/debug_capture.h"

namespace {

// Starts from all ones and applies no final inversion, so the result is the complement of the
// usual CRC-32.
uint32_t Crc32(const void* data, uint32_t length) {
    uint32_t table[256];
    amMiscCrc32Table(table);
    return amMiscCrc32(table, length, data, 0xFFFFFFFFu);
}

std::string Md5Hex(const std::vector<std::string>& pieces) {
    AmMiscMd5Context ctx;
    amMiscMd5Init(&ctx);
    for (const std::string& p : pieces) amMiscMd5Update(&ctx, uint32_t(p.size()), p.data());
    amMiscMd5Final(&ctx);
    char hex[33];
    // Each call writes two digits and a terminator, which the next call overwrites; the last one
    // lands in hex[32], hence 33 bytes.
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", ctx.digest[i]);
    return hex;
}

}  // namespace

TEST(AmMiscCrc, Crc32IsJamcrcOfTheCheckString) {
    uint32_t table[256];
    amMiscCrc32Table(table);
    EXPECT_EQ(table[1], 0x77073096u);
    EXPECT_EQ(table[255], 0x2D02EF8Du);
    // The usual CRC-32 of this text is 0xCBF43926, and its complement is 0x340BC6D9.
    EXPECT_EQ(Crc32("123456789", 9), 0x340BC6D9u);
    // Chained calls continue the same CRC.
    uint32_t part = amMiscCrc32(table, 4, "1234", 0xFFFFFFFFu);
    EXPECT_EQ(amMiscCrc32(table, 5, "56789", part), 0x340BC6D9u);
    // Length 0 hands the running value back unchanged.
    EXPECT_EQ(amMiscCrc32(table, 0, "x", 0x12345678u), 0x12345678u);
}

TEST(AmMiscCrc, Crc32MatchesZlibAfterInversion) {
    // Loading zlib at run time keeps the test program free of a link dependency; where it is
    // missing the test is skipped.
    void* zlib = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
    if (zlib == nullptr) GTEST_SKIP() << "zlib's shared library is not installed";
    using ZCrc = unsigned long (*)(unsigned long, const unsigned char*, unsigned);
    auto zcrc = reinterpret_cast<ZCrc>(dlsym(zlib, "crc32"));
    ASSERT_NE(zcrc, nullptr);
    std::vector<uint8_t> data(4099);
    uint32_t x = 12345;
    for (auto& b : data) {
        x = x * 1103515245u + 12345u;
        // The low bits of this kind of generator repeat after a short period, so the byte is taken
        // from bits 16 to 23.
        b = uint8_t(x >> 16);
    }
    for (uint32_t len : {0u, 1u, 3u, 64u, 1000u, 4099u}) {
        uint32_t expect = uint32_t(zcrc(0, data.data(), len));
        EXPECT_EQ(~Crc32(data.data(), len), expect) << "length " << len;
    }
    dlclose(zlib);
}

// The 8-byte step against the plain byte loop (and zlib) for every length up to
// 4,100 at every start offset, with the standard table, another polynomial's
// table and a table that is no CRC's (which must keep the byte loop's answer).
TEST(AmMiscCrc, Crc32EqualsTheByteLoopForEveryLengthAndAlignment) {
    void* zlib = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
    using ZCrc = unsigned long (*)(unsigned long, const unsigned char*, unsigned);
    auto zcrc = zlib != nullptr ? reinterpret_cast<ZCrc>(dlsym(zlib, "crc32")) : nullptr;
    constexpr uint32_t kMaxLength = 4100;
    // The 8 spare bytes let the longest run start at offset 7 and still end inside the buffer.
    std::vector<uint8_t> data(kMaxLength + 8);
    uint32_t x = 99;
    for (auto& b : data) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    uint32_t standard[256], castagnoli[256], broken[256];
    amMiscCrc32Table(standard);
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0x82F63B78u : c >> 1;
        castagnoli[i] = c;
    }
    std::memcpy(broken, standard, sizeof broken);
    // In a CRC table entry 3 equals entry 1 xor entry 2. Flipping one bit breaks that rule, on
    // which combining several bytes in one step depends.
    broken[3] ^= 0x100u;
    for (const uint32_t* table : {standard, castagnoli, broken}) {
        for (uint32_t offset = 0; offset < 8; ++offset) {
            const uint8_t* p = data.data() + offset;
            uint32_t ref = 0xFFFFFFFFu;  // byte loop over the prefix so far
            unsigned long z = 0;
            for (uint32_t len = 0; len <= kMaxLength; ++len) {
                if (len > 0) {
                    // The reference grows by one byte per length instead of starting over, which
                    // keeps the 3 x 8 x 4101 comparisons affordable.
                    ref = table[(ref ^ p[len - 1]) & 0xFF] ^ (ref >> 8);
                    if (zcrc != nullptr) z = zcrc(z, p + len - 1, 1);
                }
                const uint32_t got = amMiscCrc32(table, len, p, 0xFFFFFFFFu);
                if (got != ref) {
                    // Stops at the first difference, as one fault would otherwise be reported many
                    // thousand times.
                    ADD_FAILURE() << "length " << len << " offset " << offset;
                    return;
                }
                // zlib knows only the standard polynomial, so the other two tables are held
                // against the byte loop alone.
                if (table == standard && zcrc != nullptr && ~got != uint32_t(z)) {
                    ADD_FAILURE() << "zlib differs at length " << len << " offset " << offset;
                    return;
                }
            }
        }
    }
    if (zlib != nullptr) dlclose(zlib);
}

TEST(AmMiscCrc, Crc16WithPolynomial8408) {
    uint16_t table[256];
    amMiscCrc16Table(table);
    EXPECT_EQ(table[1], 0x1189);
    // Index 128 has only its top bit set, which reaches the low end on the eighth step, so the
    // entry is the polynomial itself.
    EXPECT_EQ(table[128], 0x8408);
    EXPECT_EQ(amMiscCrc16(table, 9, "123456789", 0xFFFF), 0x6F91);
    // The cast is needed because ~ widens its operand to int, and the upper bits would then spoil
    // the comparison.
    EXPECT_EQ(uint16_t(~amMiscCrc16(table, 9, "123456789", 0xFFFF)), 0x906E);  // CRC-16/X-25
}

TEST(AmMiscMd5, KnownDigests) {
    EXPECT_EQ(Md5Hex({""}), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex({"abc"}), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5Hex({"message digest"}), "f96b697d7cb7938d525a2f31aaf161d0");
    const std::string digits =
        "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    EXPECT_EQ(Md5Hex({digits}), "57edf4a22be3c955ac49da2e2107b67a");
    // The same text in uneven pieces across block boundaries.
    EXPECT_EQ(Md5Hex({digits.substr(0, 1), digits.substr(1, 62), digits.substr(63)}),
              "57edf4a22be3c955ac49da2e2107b67a");
    // 55, 56 and 64 bytes: the padding edges.
    EXPECT_EQ(Md5Hex({std::string(55, 'a')}), "ef1772b6dff9a122358552954ad0df65");
    EXPECT_EQ(Md5Hex({std::string(56, 'a')}), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(Md5Hex({std::string(64, 'a')}), "014842d480b571495a4a0363793f7367");
}

TEST(AmMiscDump, SixteenBytesPerLineWithOffsets) {
    DebugCapture capture(2);
    uint8_t data[18];
    // Multiples of 17 print as 00, 11, 22 up to FF; the last two wrap to 10 and 21.
    for (int i = 0; i < 18; ++i) data[i] = uint8_t(i * 17);
    amMiscDumpHex("T\n", "%04X: ", 0x100, data, 18);
    std::string line1 = "0100: ";
    for (int i = 0; i < 16; ++i) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X ", data[i]);
        line1 += b;
    }
    EXPECT_EQ(capture.Text(), "T\n" + line1 + "\n0110: 10 21 \n");
    capture.Clear();
    amMiscDump("", data, 2);
    EXPECT_EQ(capture.Text(), "  00 11 \n");
}

TEST(AmMiscTime, ElapsedAndNullArguments) {
    AmMiscTime a{10, 999999}, b{11, 0}, c{13, 500000};
    EXPECT_EQ(amMiscElapsedUsec(&a, &b), 1);
    EXPECT_EQ(amMiscElapsedUsec(&a, &c), 2500001);
    // The span is 2.500001 s. Whole seconds come from the full difference, since 13 - 10 alone
    // would give 3.
    EXPECT_EQ(amMiscElapsedSec(&a, &c), 2);
    EXPECT_EQ(amMiscElapsedUsec(nullptr, &b), -1);
    EXPECT_EQ(amMiscElapsedSec(&a, nullptr), -1);
    EXPECT_EQ(amMiscGetTime(nullptr), nullptr);
}

TEST(AmMiscTime, GetTimeReadsTheProgramClock) {
    // The clock counts microseconds: 5123456789 splits into 5123 s and 456789 us.
    PlFakeClock clock(5123456789);
    AmMiscTime t{};
    EXPECT_EQ(amMiscGetTime(&t), &t);
    EXPECT_EQ(t.sec, 5123);
    EXPECT_EQ(t.usec, 456789);
    clock.Advance(1500000);
    AmMiscTime u{};
    amMiscGetTime(&u);
    EXPECT_EQ(amMiscElapsedUsec(&t, &u), 1500000);
}

TEST(AmMiscBeep, ConsoleToneIsAbsentOnThisHost) {
    DebugCapture capture(2);
    EXPECT_EQ(amMiscBeep(0, 0), -1);
    EXPECT_EQ(capture.Text(), "");
    // Raising the level makes the failed open print its message; it goes back to 0 because the
    // variable is global.
    amMiscDebugLevel = 1;
    EXPECT_EQ(amMiscBeep(10, 100), -1);
    amMiscDebugLevel = 0;
    EXPECT_EQ(capture.Text(), "oepn error\n");
}

TEST(AmMiscMac, NextAddressCountsTheLastThreeBytes) {
    // The cases are built from the prefix constant, so they hold whatever its bytes are.
    const uint8_t* v = AM_MISC_VENDOR_PREFIX;
    struct Case {
        uint8_t in[6];
        int32_t result;
        uint8_t out[6];
    } cases[] = {
        {{v[0], v[1], v[2], 0x00, 0x00, 0x00}, 0x000001, {v[0], v[1], v[2], 0x00, 0x00, 0x01}},
        {{v[0], v[1], v[2], 0x12, 0x34, 0xFF}, 0x123500, {v[0], v[1], v[2], 0x12, 0x35, 0x00}},
        {{v[0], v[1], v[2], 0x00, 0xFF, 0xFF}, 0x010000, {v[0], v[1], v[2], 0x01, 0x00, 0x00}},
        {{v[0], v[1], v[2], 0xFF, 0xFF, 0xFF}, -1, {0, 0, 0, 0, 0, 0}},
        {{uint8_t(v[0] ^ 1), v[1], v[2], 0, 0, 0}, -1, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        uint8_t out[6] = {};
        // The last three bytes count as one big-endian number, which is also the result: 0x1234FF
        // becomes 0x123500. A full counter or a foreign prefix gives -1, and out keeps its zeros.
        EXPECT_EQ(amMiscNextMacAddress(c.in, out), c.result);
        EXPECT_EQ(std::memcmp(out, c.out, 6), 0);
    }
    uint8_t out[6];
    EXPECT_EQ(amMiscNextMacAddress(nullptr, out), -1);
}
