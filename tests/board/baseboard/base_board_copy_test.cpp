// Base-board memory copies on the "/dev/lbb" stand-in: pieces, alignment
// refusals and persistence of the SRAM image.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "board/baseboard/base_board.h"
#include "framework/core/fake_clock.h"
#include "platform/atomic_file.h"
#include "platform/lbb_device.h"
#include "platform/state_paths.h"
#include "tests/support/temp_dir.h"

namespace {

// Checks copies and fills between host buffers and the SRAM of a simulated base board, and the
// image file behind that SRAM. The fixture resets the configuration before bcLibInit and keeps its
// state directory until after bcLibExit. Tests write with bcSramCopyTo or bcSramSet, read back
// with bcSramCopyFrom and compare. A call returns its byte count, -1 for a misaligned request or
// -11 when the device cannot serve it. The last test does without the fixture because it must free
// descriptor 0 before the library opens.
class BaseBoardCopy : public ::testing::Test {
protected:
    void SetUp() override {
        LbbResetConfig();
        ASSERT_EQ(bcLibInit(), 1);
    }
    void TearDown() override {
        bcLibExit();
        LbbResetConfig();
    }
    ScopedStateDir m_state;
    PlFakeClock m_clock{1000000000, 5};
};

// The cast keeps the low eight bits: seed 3 gives 3, 10, 17, and index 37 gives 262, stored as 6.
// Neighbours differ, so a copy shifted by one byte shows up.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 7);
    return v;
}

}  // namespace

TEST_F(BaseBoardCopy, RoundTripsAcrossPieceBoundaries) {
    // 3000 bytes: three pieces of 1024 out, six of 512 back.
    auto data = Pattern(3000, 3);
    ASSERT_EQ(bcSramCopyTo(0x4000, data.data(), 3000), 3000);
    // The host buffer must start on a multiple of 4, or the copy is refused with -1; a plain byte
    // array promises no such alignment.
    alignas(4) uint8_t back[3000] = {};
    ASSERT_EQ(bcSramCopyFrom(back, 0x4000, 3000), 3000);
    EXPECT_EQ(0, memcmp(back, data.data(), 3000));
}

TEST_F(BaseBoardCopy, CopiesGoInPiecesOf1024Out512BackAnd256ForFills) {
    LbbConfig config = LbbGetConfig();
    config.trace = true;
    LbbSetConfig(config);
    std::vector<uint8_t> data(3000, 1);
    alignas(4) uint8_t back[3000];
    ASSERT_EQ(bcSramCopyTo(0x1000, data.data(), 3000), 3000);
    ASSERT_EQ(bcSramCopyFrom(back, 0x1000, 3000), 3000);
    ASSERT_EQ(bcSramSet(0x1000, 0, 300), 300);
    struct Piece {
        unsigned long request;
        uint32_t address, length;
    };
    // 3000 bytes go out as 1024 + 1024 + 952 and come back as five times 512 plus 440, so the last
    // read starts at 0x1000 + 0xA00. The fill of 300 is 256 + 44 and uses the same request as a
    // copy to the board.
    const Piece expected[] = {
        {LBB_IOC_COPY_TO, 0x1000, 1024},  {LBB_IOC_COPY_TO, 0x1400, 1024},
        {LBB_IOC_COPY_TO, 0x1800, 952},   {LBB_IOC_COPY_FROM, 0x1000, 512},
        {LBB_IOC_COPY_FROM, 0x1200, 512}, {LBB_IOC_COPY_FROM, 0x1400, 512},
        {LBB_IOC_COPY_FROM, 0x1600, 512}, {LBB_IOC_COPY_FROM, 0x1800, 512},
        {LBB_IOC_COPY_FROM, 0x1A00, 440}, {LBB_IOC_COPY_TO, 0x1000, 256},
        {LBB_IOC_COPY_TO, 0x1100, 44},
    };
    std::vector<LbbTraceEntry> trace = LbbTakeTrace();
    // This must stop the test on a mismatch, because the loop indexes the expected table by the
    // length of the trace.
    ASSERT_EQ(trace.size(), std::size(expected));
    for (size_t i = 0; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].request, expected[i].request) << i;
        EXPECT_EQ(trace[i].word[0], expected[i].address) << i;
        EXPECT_EQ(trace[i].word[1], expected[i].length) << i;
    }
}

TEST_F(BaseBoardCopy, MisalignedRequestsAreRefusedAndCopyNothing) {
    alignas(4) uint8_t buf[64];
    memset(buf, 0xAB, sizeof buf);
    ASSERT_EQ(bcSramCopyTo(0x100, buf, 64), 64);
    alignas(4) uint8_t other[64];
    memset(other, 0x11, sizeof other);
    // The first three cases break one rule each: board address, host address, then length. In the
    // last, all three are even but not multiples of 4, so a test for even values alone would let
    // it through.
    struct Case {
        uint32_t address;
        size_t hostOffset;
        uint32_t length;
    } cases[] = {{0x101, 0, 16}, {0x100, 1, 16}, {0x100, 0, 14}, {0x102, 2, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(bcSramCopyTo(c.address, other + c.hostOffset, c.length), -1);
        EXPECT_EQ(bcSramCopyFrom(other + c.hostOffset, c.address, c.length), -1);
    }
    EXPECT_EQ(bcSramSet(0x101, 0, 16), -1);
    EXPECT_EQ(bcSramSet(0x100, 0, 14), -1);
    alignas(4) uint8_t back[64];
    ASSERT_EQ(bcSramCopyFrom(back, 0x100, 64), 64);
    for (uint8_t b : back) EXPECT_EQ(b, 0xAB);
}

TEST_F(BaseBoardCopy, OutsideTheMemoryMapIsADriverFailure) {
    alignas(4) uint8_t buf[16] = {};
    // The range ends at 0x40008, 8 bytes beyond the 0x40000 of SRAM. All values here are aligned,
    // so the answer is -11 and not the -1 of a refused request.
    EXPECT_EQ(bcSramCopyTo(0x3FFF8, buf, 16), -11);     // runs past the end of SRAM
    EXPECT_EQ(bcSramCopyFrom(buf, 0x500000, 16), -11);  // nothing there
    EXPECT_EQ(bcSramCopyTo(0xFFFF0000, buf, 16), -11);  // flash is written by command only
}

TEST_F(BaseBoardCopy, FillWritesWholePiecesThenTheRemainder) {
    // Bytes 300 to 319 of this pattern run from 61 to 194 in steps of 7 and miss 0x5A (90), so a
    // fill that ran too far would be noticed.
    auto before = Pattern(320, 9);
    ASSERT_EQ(bcSramCopyTo(0x2000, before.data(), 320), 320);
    ASSERT_EQ(bcSramSet(0x2000, 0x5A, 300), 300);
    alignas(4) uint8_t back[320];
    ASSERT_EQ(bcSramCopyFrom(back, 0x2000, 320), 320);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(back[i], 0x5A) << i;
    for (int i = 300; i < 320; ++i) EXPECT_EQ(back[i], before[i]) << i;
}

TEST_F(BaseBoardCopy, WrittenDataIsInTheStateFileAndReadByAFreshInstance) {
    auto data = Pattern(96, 40);
    ASSERT_EQ(bcSramCopyTo(0x4080, data.data(), 96), 96);
    // The image file holds the bytes as soon as the call returns.
    std::vector<uint8_t> file;
    ASSERT_TRUE(PlatformReadFile(PlatformMapPath("/dev/lbb") + ".sram", file));
    // The image covers the whole SRAM and a board address is its file offset, which is why 0x4080
    // indexes the file directly below.
    ASSERT_EQ(file.size(), 0x40000u);
    EXPECT_EQ(0, memcmp(file.data() + 0x4080, data.data(), 96));
    // A new start of the library sees them.
    bcLibExit();
    ASSERT_EQ(bcLibInit(), 1);
    alignas(4) uint8_t back[96];
    ASSERT_EQ(bcSramCopyFrom(back, 0x4080, 96), 96);
    EXPECT_EQ(0, memcmp(back, data.data(), 96));
}

TEST_F(BaseBoardCopy, WrongSizeImageIsRefusedAndLeftAsItIs) {
    // The instance from SetUp has to go first, so that the next bcLibInit meets the short image.
    // TearDown then calls bcLibExit with no library running.
    bcLibExit();
    std::string path = PlatformMapPath("/dev/lbb") + ".sram";
    const std::vector<uint8_t> shortImage(100, 0x77);
    ASSERT_TRUE(PlatformWriteFileAtomic(path, shortImage.data(), shortImage.size()));
    EXPECT_EQ(bcLibInit(), 0);
    std::vector<uint8_t> after;
    ASSERT_TRUE(PlatformReadFile(path, after));
    EXPECT_EQ(after, shortImage);
}

TEST_F(BaseBoardCopy, WithoutTheLibraryCopiesFail) {
    bcLibExit();
    alignas(4) uint8_t buf[8] = {};
    EXPECT_EQ(bcSramCopyFrom(buf, 0, 8), -11);
    EXPECT_EQ(bcSramCopyTo(0, buf, 8), -11);
}

TEST(BaseBoardDescriptor, DescriptorZeroIsAnOpenDevice) {
    ScopedStateDir state;
    PlFakeClock clock(1000000000, 5);
    LbbResetConfig();
    const int saved = dup(0);
    ASSERT_GE(saved, 0);
    // open returns the lowest free descriptor, so closing 0 lets the device receive it. Results
    // are only stored until descriptor 0 is restored, since a failed ASSERT here would return
    // early and leave standard input closed.
    close(0);
    const int init = bcLibInit();
    const bool open = bcIsOpen();
    alignas(4) const uint8_t out[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    alignas(4) uint8_t back[8] = {};
    const int32_t wrote = bcSramCopyTo(0x20, out, 8);
    const int32_t read = bcSramCopyFrom(back, 0x20, 8);
    bcLibExit();
    // The library must have closed its device by now, because dup2 would otherwise close
    // descriptor 0 underneath it.
    dup2(saved, 0);
    close(saved);
    EXPECT_EQ(init, 1);
    EXPECT_TRUE(open);
    EXPECT_EQ(wrote, 8);
    EXPECT_EQ(read, 8);
    EXPECT_EQ(0, memcmp(out, back, 8));
}
