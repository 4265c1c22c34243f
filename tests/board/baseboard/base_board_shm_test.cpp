// Base-board shared memory and the commands that use it: allocation in both
// forms, window access, the information record, JVS transfers, loads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board/baseboard/base_board.h"
#include "framework/core/fake_clock.h"
#include "platform/lbb_device.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the shared memory calls, and the board commands that pass data through shared memory,
// against both ways of managing that memory. The test parameter picks the form: SetUp sets the
// configured version before bcLibInit and confirms the result with bcIsDriverShm. Tests allocate
// an offset in the window, fill it, send a command that returns a ticket, and poll the ticket
// until its status leaves 0. The allocator's exact offsets are checked in a separate test at the
// end, for the library-managed form only.
class BaseBoardShm : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        LbbConfig config;
        if (!GetParam()) memset(config.version, 0, 4);  // library-managed forms
        LbbSetConfig(config);
        ASSERT_EQ(bcLibInit(), 1);
        ASSERT_EQ(bcIsDriverShm(), GetParam());
    }
    void TearDown() override {
        bcLibExit();
        // The bus is a local object of the test that installs it, so its pointer must not carry
        // over into the next test.
        LbbSetJvsBus(nullptr);
        LbbResetConfig();
    }
    ScopedStateDir m_state;
    PlFakeClock m_clock{1000000000, 20};
};

// Answers each request with its bytes reversed.
class ReversingBus : public LbbJvsBus {
public:
    // 3 differs from the 2 reported with no bus connected, so the test can tell that the bus was
    // really asked.
    int32_t Sense() override { return 3; }
    int32_t Transfer(const uint8_t* request, uint32_t length, uint8_t* answer,
                     uint32_t capacity) override {
        if (length > capacity) return -30;
        for (uint32_t i = 0; i < length; ++i) answer[i] = request[length - 1 - i];
        return int32_t(length);
    }
};

}  // namespace

// The same tests run twice, and the suffix Driver or Library in the test name tells which form
// failed.
INSTANTIATE_TEST_SUITE_P(Forms, BaseBoardShm, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Driver" : "Library"; });

TEST_P(BaseBoardShm, AllocationLimitsAndReuse) {
    // Offset 0 stands for a failed allocation, which is why freeing 0 reports 0. Real blocks start
    // at 0x1000 or above.
    EXPECT_EQ(bcShmAlloc(0), 0u);
    EXPECT_EQ(bcShmAlloc(0x80001), 0u);
    EXPECT_EQ(bcShmFree(0), 0);
    uint32_t a = bcShmAlloc(100);
    uint32_t b = bcShmAlloc(100);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_GE(a, 0x1000u);
    EXPECT_EQ(bcShmFree(a), 1);
    EXPECT_EQ(bcShmFree(a), 0);     // already free
    EXPECT_EQ(bcShmAlloc(100), a);  // first fit takes the freed block again
    EXPECT_EQ(bcShmFree(a), 1);
    EXPECT_EQ(bcShmFree(b), 1);
}

TEST_P(BaseBoardShm, WindowReadsWritesAndSignExtension) {
    const uint32_t off = bcShmAlloc(64);
    ASSERT_NE(off, 0u);
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(bcShmWrite(off, bytes, 8), 8);
    uint8_t back[8] = {};
    EXPECT_EQ(bcShmRead(off, back, 8), 8);
    EXPECT_EQ(0, memcmp(back, bytes, 8));
    // The narrow reads return signed values: 0x8001 is 32769 - 65536 = -32767 and 0x80 is 128 -
    // 256 = -128, while 0x7F stays 127. The writes use separate offsets within the block, so none
    // disturbs another.
    EXPECT_EQ(bcShmWrite32(off, 0xFFFFFFFE), 4);
    EXPECT_EQ(bcShmRead32(off), -2);
    EXPECT_EQ(bcShmWrite16(off + 4, 0x8001), 2);
    EXPECT_EQ(bcShmRead16(off + 4), -32767);
    EXPECT_EQ(bcShmWrite8(off + 6, 0x80), 1);
    EXPECT_EQ(bcShmRead8(off + 6), -128);
    EXPECT_EQ(bcShmWrite8(off + 7, 0x7F), 1);
    EXPECT_EQ(bcShmRead8(off + 7), 127);
    // 0x7FFF0 + 32 is 0x80010, 16 bytes beyond the end of the window at 0x80000.
    EXPECT_EQ(bcShmRead(0x7FFF0, back, 32), -11);  // past the window
    bcShmFree(off);
}

TEST_P(BaseBoardShm, InformationRecordComesWithItsVersionBlockSwapped) {
    LbbConfig config = LbbGetConfig();
    // With selector 1 the two words must arrive in versionB and leave versionA at zero. The bytes
    // within each word differ, so a wrong byte order cannot pass unnoticed.
    config.infoVersionSelect = 1;
    config.infoVersion[0] = 0x01020304;
    config.infoVersion[1] = 0xA0B0C0D0;
    LbbSetConfig(config);
    BcBaseBoardInfo info;
    ASSERT_EQ(bcGetBaseBoardInfo(&info), 1);
    EXPECT_EQ(std::string(info.text, strnlen(info.text, 8)), "LBB-SIM");
    EXPECT_EQ(info.versionSelect, 1u);
    EXPECT_EQ(info.versionB[0], 0x01020304u);
    EXPECT_EQ(info.versionB[1], 0xA0B0C0D0u);
    EXPECT_EQ(info.versionA[0], 0u);
    EXPECT_EQ(bcGetBaseBoardInfo(nullptr), 0);
}

TEST_P(BaseBoardShm, JvsSenseAndTransferGoThroughTheBus) {
    int32_t sense = 0;
    int32_t ticket = bcJvsSenseSend();
    ASSERT_GE(ticket, 0);
    EXPECT_EQ(bcJvsSenseWait(ticket, &sense), 1);
    EXPECT_EQ(sense, 2);  // nothing connected

    ReversingBus bus;
    LbbSetJvsBus(&bus);
    ticket = bcJvsSenseSend();
    ASSERT_GE(ticket, 0);
    int32_t status = 0;
    // A status of 0 means still pending. The limit of five polls makes a lost command fail the
    // test instead of hanging it.
    for (int i = 0; i < 5 && status == 0; ++i) status = bcJvsSensePoll(ticket, &sense);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(sense, 3);

    const uint32_t req = bcShmAlloc(256), ans = bcShmAlloc(256);
    const uint8_t frame[5] = {0xE0, 0xFF, 0x03, 0xF1, 0x01};
    // The transfer takes offsets in shared memory, not host pointers, so the frame has to be in
    // the window before the send.
    ASSERT_EQ(bcShmWrite(req, frame, 5), 5);
    ticket = bcJvsTransferSend(req, 5, ans, 256);
    ASSERT_GE(ticket, 0);
    int32_t offset = 0, length = 0;
    status = 0;
    for (int i = 0; i < 5 && status == 0; ++i) status = bcJvsTransferPoll(ticket, &offset, &length);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(uint32_t(offset), ans);
    ASSERT_EQ(length, 5);
    uint8_t answer[5];
    ASSERT_EQ(bcShmRead(ans, answer, 5), 5);
    EXPECT_EQ(answer[0], 0x01);
    EXPECT_EQ(answer[4], 0xE0);
}

TEST_P(BaseBoardShm, LoadCopiesBaseBoardMemoryIntoSharedMemory) {
    alignas(4) const uint8_t data[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    ASSERT_EQ(bcSramCopyTo(0x8000, data, 16), 16);
    const uint32_t buf = bcShmAlloc(16);
    // A source address or length that is not a multiple of 4 is refused at the send, so there is
    // no ticket to poll.
    EXPECT_EQ(bcLoadToShmSend(buf, 0x8002, 16), -1);
    EXPECT_EQ(bcLoadToShmSend(buf, 0x8000, 14), -1);
    int32_t ticket = bcLoadToShmSend(buf, 0x8000, 16);
    ASSERT_GE(ticket, 0);
    int32_t result = 0, status = 0;
    for (int i = 0; i < 5 && status == 0; ++i) status = bcLoadToShmPoll(ticket, &result);
    EXPECT_EQ(status, 1);
    uint8_t back[16];
    ASSERT_EQ(bcShmRead(buf, back, 16), 16);
    EXPECT_EQ(0, memcmp(back, data, 16));
}

TEST_P(BaseBoardShm, RegisterWordsAt40And44) {
    ASSERT_EQ(bcWriteBase40(), 12);
    // The word at 0x44 is stored as bytes 02 00 00 00, and this call returns its first two bytes
    // with the 02 on top, as 0x0200.
    EXPECT_EQ(bcReadBase44(), 0x0200);
    alignas(4) uint8_t bytes[12];
    ASSERT_EQ(bcSramCopyFrom(bytes, 0x40, 12), 12);
    const uint8_t expected[12] = {0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, memcmp(bytes, expected, 12));
}

TEST(BaseBoardShmList, BlocksRoundUpAndFreedNeighboursMerge) {
    ScopedStateDir state;
    PlFakeClock clock(1000000000, 20);
    LbbConfig config;
    memset(config.version, 0, 4);
    LbbSetConfig(config);
    ASSERT_EQ(bcLibInit(), 1);
    const uint32_t a = bcShmAlloc(16);  // 16 + 1 rounds up to 32
    const uint32_t b = bcShmAlloc(15);  // 15 + 1 = 16
    // 8 + 1 rounds up to 16, so the blocks lie back to back: 0x1000 + 0x20 = 0x1020, then 0x1020 +
    // 0x10 = 0x1030.
    const uint32_t c = bcShmAlloc(8);
    EXPECT_EQ(a, 0x1000u);
    EXPECT_EQ(b, 0x1020u);
    EXPECT_EQ(c, 0x1030u);
    // The whole pool is 0x7F000 bytes; the largest request takes it only when
    // the freed blocks have merged back into one.
    EXPECT_EQ(bcShmAlloc(0x7F000 - 1), 0u);
    EXPECT_EQ(bcShmFree(a), 1);
    EXPECT_EQ(bcShmFree(b), 1);
    EXPECT_EQ(bcShmAlloc(0x2F), a);  // 48 bytes: a and b merged
    EXPECT_EQ(bcShmFree(a), 1);
    EXPECT_EQ(bcShmFree(c), 1);
    EXPECT_EQ(bcShmAlloc(0x7F000 - 1), 0x1000u);
    // 0x1234 lies inside the block just allocated but is not its start, and only a start offset
    // can be freed.
    EXPECT_EQ(bcShmFree(0x1234), 0);
    bcLibExit();
    LbbResetConfig();
}
