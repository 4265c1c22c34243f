// Base-board commands on the "/dev/lbb" stand-in: driver-interface selection,
// command/acknowledge round trips in both interface forms, bounded waits.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "board/baseboard/base_board.h"
#include "framework/core/fake_clock.h"
#include "platform/lbb_device.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Starts from a default configuration, so it also undoes earlier Reconfigure changes. It has to
// come before bcLibInit, which picks the interface form from the version, and before any
// Reconfigure.
void Configure(const uint8_t version[4], bool queryFails = false) {
    LbbConfig config;
    memcpy(config.version, version, 4);
    config.versionQueryFails = queryFails;
    LbbSetConfig(config);
}

// Changes single fields and keeps the rest, the driver version included. It also works while the
// library is open, which the busy and held-acknowledge tests rely on.
template <typename Change>
void Reconfigure(Change change) {
    LbbConfig config = LbbGetConfig();
    change(config);
    LbbSetConfig(config);
}

// There is no SetUp that opens the library, because each test first chooses the driver version.
class BaseBoardCmd : public ::testing::Test {
protected:
    void TearDown() override {
        bcLibExit();
        bcSetLogMask(0);
        LbbResetConfig();
    }
    ScopedStateDir m_state;
    // Each reading moves the clock 10 microseconds, so waits of many seconds end quickly.
    PlFakeClock m_clock{1000000000, 10};
};

const uint8_t kDriverBoth[4] = {1, 0, 0, 0};
const uint8_t kDriverCmd[4] = {0, 0x15, 0, 0};
const uint8_t kLibrary[4] = {0, 0, 0, 0};

}  // namespace

TEST_F(BaseBoardCmd, DriverVersionSelectsTheInterfaceForms) {
    struct Case {
        uint8_t bytes[4];
        bool fails;
        uint32_t version;
        bool driverShm, driverCmd;
        // The bytes form the version word from the highest down: 0, 0x15, 0, 0 gives 0x00150000.
        // Version 0.15 is the first here with driver commands, and 0.14 just misses it. A failed
        // query counts as version 0.
        const char* text;
    } cases[] = {
        {{1, 0, 0, 0}, false, 0x01000000, true, true, "1.00"},
        {{0, 0x15, 0, 0}, false, 0x00150000, false, true, "0.15"},
        {{0, 0x14, 0, 0}, false, 0x00140000, false, false, "0.14"},
        {{0, 0, 0, 0}, false, 0, false, false, "0.0.0"},
        {{1, 0, 0, 0}, true, 0, false, false, "0.0.0"},
    };
    for (const Case& c : cases) {
        Configure(c.bytes, c.fails);
        ASSERT_EQ(bcLibInit(), 1);
        EXPECT_EQ(bcGetDriverVersion(), c.version);
        EXPECT_EQ(bcIsDriverShm(), c.driverShm) << c.text;
        EXPECT_EQ(bcIsDriverCmd(), c.driverCmd) << c.text;
        EXPECT_STREQ(bcGetDriverVersionText(), c.text);
        bcLibExit();
    }
}

TEST(BaseBoardVersion, TextFormsFollowTheBytes) {
    struct Case {
        uint8_t bytes[4];
        const char* text;
    } cases[] = {
        {{1, 0, 0, 0}, "1.00"},    {{1, 2, 'b', 0}, "1.02b"},         {{2, 0x40, 'Z', 0}, "2.40"},
        {{0, 0x15, 0, 0}, "0.15"}, {{0, 5, 1, 2}, "0.05 (00050102)"}, {{0, 0, 3, 4}, "0.0.3-4"},
        {{0, 0, 3, 0}, "0.0.3"},
    };
    for (const Case& c : cases) {
        char text[40];
        EXPECT_STREQ(bcFormatVersion(text, sizeof text, c.bytes), c.text);
    }
}

TEST_F(BaseBoardCmd, InitFailsWhenTheCommandAreaCannotBeReset) {
    Configure(kLibrary);
    Reconfigure([](LbbConfig& c) { c.resetFails = true; });
    EXPECT_EQ(bcLibInit(), 0);
    EXPECT_FALSE(bcIsOpen());
    // The same failure does not matter to drivers that manage the memory.
    Configure(kDriverBoth);
    // Configure has just put the whole configuration back, so the failure has to be set again.
    Reconfigure([](LbbConfig& c) { c.resetFails = true; });
    EXPECT_EQ(bcLibInit(), 1);
}

TEST_F(BaseBoardCmd, CommandsRoundTripInEveryInterfaceForm) {
    for (const uint8_t* version : {kDriverBoth, kDriverCmd, kLibrary}) {
        Configure(version);
        ASSERT_EQ(bcLibInit(), 1);
        // Going past 32 shows that an acknowledged slot is given back; otherwise the library form
        // would run out.
        for (int round = 0; round < 40; ++round) {  // more than the 32 library slots
            int32_t ticket = bcCmd110Send();
            ASSERT_GE(ticket, 0);
            int32_t result = 0;
            int32_t status = 0;
            // Poll returns 0 while the answer is still on its way, so it is asked up to ten times.
            for (int i = 0; i < 10 && status == 0; ++i) status = bcPoll1(ticket, &result);
            ASSERT_EQ(status, 1) << int(version[1]);
            EXPECT_EQ(result, 1);
        }
        // A combined form: send and wait.
        EXPECT_EQ(bcCmdERun(0xE30), 1);
        EXPECT_EQ(bcCmdERun(0xE70), 0);  // not one of its codes
        bcLibExit();
    }
}

TEST_F(BaseBoardCmd, LibraryFormStampsSlotsIntoWordZero) {
    Configure(kLibrary);
    Reconfigure([](LbbConfig& c) { c.trace = true; });
    ASSERT_EQ(bcLibInit(), 1);
    int32_t a = bcCmd110Send();
    int32_t b = bcCmdF10Send(0x11, 0x22);  // codes from 0x1000 take slots from 64
    int32_t c = bcCmd410Send();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);  // 0xF10 is below 0x1000 too
    EXPECT_EQ(c, 2);
    // Slots 64 to 66 share their busy bits with 0 to 2.
    BcCommand high{{0x1234, 0, 0, 0, 0, 0, 0, 0}};
    // The first slot from 64 with a free busy bit is 67, since 67 - 64 = 3 and bits 0 to 2 are
    // taken by the three commands still waiting.
    EXPECT_EQ(bcSendBaseCommand(&high), 67);
    std::vector<LbbTraceEntry> trace = LbbTakeTrace();
    ASSERT_EQ(trace.size(), 4u);
    // The top byte is 0x80 plus the slot and the low bits are the code. Slot 1 gives 0x81000F10,
    // and slot 67, which is 0x43, gives 0xC3001234.
    EXPECT_EQ(trace[0].word[0], 0x80000110u);
    EXPECT_EQ(trace[1].word[0], 0x81000F10u);
    EXPECT_EQ(trace[1].word[1], 0x22u);  // second argument first
    EXPECT_EQ(trace[1].word[2], 0x11u);
    EXPECT_EQ(trace[3].word[0], 0xC3001234u);
    // Acknowledges are matched to their slots in any order.
    int32_t result = 0;
    // The newest command is collected first, so acknowledges need not be fetched in sending order.
    EXPECT_EQ(bcWaitAck(67, &result, 1), 1);
    EXPECT_EQ(bcWaitAck(a, &result, 1), 1);
    EXPECT_EQ(result, 1);
}

TEST_F(BaseBoardCmd, PollAnswersZeroUntilTheAcknowledgeArrives) {
    for (const uint8_t* version : {kDriverBoth, kLibrary}) {
        Configure(version);
        Reconfigure([](LbbConfig& c) { c.ackLatencyUsec = 1000; });
        ASSERT_EQ(bcLibInit(), 1);
        // This clock has no step, so polling does not use up the latency. The answer is due after
        // exactly 1000 microseconds.
        PlFakeClock clock(5000000, 0);
        int32_t ticket = bcCmd110Send();
        ASSERT_GE(ticket, 0);
        int32_t result = 0;
        EXPECT_EQ(bcPoll1(ticket, &result), 0);
        EXPECT_EQ(bcPoll1(ticket, &result), 0);
        clock.Advance(1000);
        EXPECT_EQ(bcPoll1(ticket, &result), 1);
        EXPECT_EQ(result, 1);
        bcLibExit();
    }
}

TEST_F(BaseBoardCmd, BadTicketsAndNullResultPointers) {
    Configure(kDriverBoth);
    ASSERT_EQ(bcLibInit(), 1);
    DebugCapture capture;
    bcSetLogMask(1);
    int32_t result;
    EXPECT_EQ(bcWaitAck(-1, &result, 0), -11);
    EXPECT_TRUE(capture.Contains("(BC):[bcWaitAck] ID=FFFFFFFF\n"));
    EXPECT_EQ(bcWaitAck(12345, &result, 0), -11);  // unknown to the driver
    int32_t ticket = bcJvsTransferSend(0x1000, 4, 0x1100, 16);
    ASSERT_GE(ticket, 0);
    // The missing result pointer is refused with -22 although the ticket is valid.
    EXPECT_EQ(bcJvsTransferPoll(ticket, nullptr, &result), -22);
    bcSetLogMask(0);
    capture.Clear();
    // The log mask affects the output alone; the return code stays -11.
    EXPECT_EQ(bcWaitAck(-1, &result, 0), -11);
    EXPECT_FALSE(capture.Contains("(BC)"));
    bcLibExit();

    Configure(kLibrary);
    ASSERT_EQ(bcLibInit(), 1);
    // The library form has slots 0 to 127, so 128 is the first bad ticket. It answers -22 where
    // the driver form answers -11.
    EXPECT_EQ(bcWaitAck(128, &result, 0), -22);
    EXPECT_EQ(bcWaitAck(-1, &result, 0), -22);
}

TEST_F(BaseBoardCmd, ResultWordCountFollowsTheFlags) {
    Configure(kDriverBoth);
    ASSERT_EQ(bcLibInit(), 1);
    struct Case {
        uint32_t flags;
        int copied;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {6, 6}, {7, 6}};
    // The flags act as a word count held between 1 and 6: 0 still copies one word and 7 copies
    // six.
    for (const Case& c : cases) {
        int32_t ticket = bcJvsTransferSend(0x1000, 0, 0x1100, 16);  // no bus: status -1
        ASSERT_GE(ticket, 0);
        int32_t results[8];
        // The marker shows which words were written. They are copied even though the command
        // itself ends with -1.
        for (int32_t& r : results) r = 0x5A5A;
        EXPECT_EQ(bcWaitAck(ticket, results, c.flags), -1);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(results[i] != 0x5A5A, i < c.copied) << c.flags << i;
    }
}

TEST_F(BaseBoardCmd, WaitWithoutAcknowledgeEndsAtItsDeadline) {
    for (const uint8_t* version : {kDriverBoth, kLibrary}) {
        Configure(version);
        Reconfigure([](LbbConfig& c) { c.holdAcks = true; });
        ASSERT_EQ(bcLibInit(), 1);
        int32_t ticket = bcCmd110Send();
        ASSERT_GE(ticket, 0);
        DebugCapture capture(1);
        // Peek reads the time without moving the clock, so measuring does not add to the wait.
        const int64_t start = m_clock.Peek();
        int32_t result = 0;
        EXPECT_EQ(bcWaitAck(ticket, &result, 0), -21);
        const int64_t waited = m_clock.Peek() - start;
        EXPECT_GE(waited, 10000000);
        EXPECT_LT(waited, 12000000);
        EXPECT_TRUE(capture.Contains("no acknowledge"));
        // The combined forms report the failure.
        EXPECT_EQ(bcCmdERun(0xE40), 0);
        EXPECT_EQ(bcWriteFlash(0x3F0000, 0x1000, 16), -1);
        bcLibExit();
    }
}

TEST_F(BaseBoardCmd, BusyBaseBoardRefusesLibraryCommands) {
    Configure(kLibrary);
    ASSERT_EQ(bcLibInit(), 1);
    // Set after the library has opened, so only the sending of commands meets the busy board.
    Reconfigure([](LbbConfig& c) { c.busy = true; });
    const int64_t start = m_clock.Peek();
    EXPECT_EQ(bcCmd110Send(), -21);
    // The library form waits 5 ms for the board before it gives up with -21. The driver form below
    // gets its refusal as -1.
    EXPECT_GE(m_clock.Peek() - start, 5000);
    EXPECT_LT(m_clock.Peek() - start, 6000);
    // Driver-managed commands: the driver refuses the send.
    bcLibExit();
    Configure(kDriverBoth);
    ASSERT_EQ(bcLibInit(), 1);
    Reconfigure([](LbbConfig& c) { c.busy = true; });
    EXPECT_EQ(bcCmd110Send(), -1);
}

TEST_F(BaseBoardCmd, CommandsWithoutTheLibraryFail) {
    EXPECT_FALSE(bcIsOpen());
    EXPECT_EQ(bcCmd110Send(), -1);
    int32_t result;
    EXPECT_EQ(bcWaitAck(0, &result, 0), -11);
    EXPECT_EQ(bcShmAlloc(16), 0u);
    EXPECT_EQ(bcSendBaseCommand(nullptr), -1);
}

TEST_F(BaseBoardCmd, PausedCommandsWait300Milliseconds) {
    Configure(kDriverBoth);
    ASSERT_EQ(bcLibInit(), 1);
    int64_t start = m_clock.Peek();
    int32_t ticket = bcCmd370Send(1, 2, 3);
    // Sending and polling each pause for 300 ms, while the combined command further down pauses
    // once and stays below 400 ms.
    EXPECT_GE(m_clock.Peek() - start, 300000);
    int32_t result = 0;
    start = m_clock.Peek();
    EXPECT_EQ(bcCmd370Poll(ticket, &result), 1);
    EXPECT_GE(m_clock.Peek() - start, 300000);
    start = m_clock.Peek();
    EXPECT_EQ(bcCmd360Run(1, 2, 3), 1);
    EXPECT_GE(m_clock.Peek() - start, 300000);
    EXPECT_LT(m_clock.Peek() - start, 400000);
}

TEST_F(BaseBoardCmd, GroupedCommandsCarryTheirWords) {
    Configure(kDriverBoth);
    Reconfigure([](LbbConfig& c) { c.trace = true; });
    ASSERT_EQ(bcLibInit(), 1);
    const uint32_t three[3] = {1, 2, 3}, pair[2] = {4, 5}, further[2] = {6, 7};
    // How much of the last group is sent depends on the code: 0x830 takes its first word, 0x840
    // both and 0x860 none, which is why null is allowed there.
    EXPECT_GE(bcCmd8Send(0x830, three, pair, further), 0);
    EXPECT_GE(bcCmd8Send(0x840, three, pair, further), 0);
    EXPECT_GE(bcCmd8Send(0x860, three, pair, nullptr), 0);
    EXPECT_EQ(bcCmd8Send(0x890, three, pair, further), -1);
    EXPECT_EQ(bcCmd8Send(0x810, three, pair, nullptr), -1);
    std::vector<LbbTraceEntry> trace = LbbTakeTrace();
    // The two refused calls leave no trace, so nothing was sent for them.
    ASSERT_EQ(trace.size(), 3u);
    const uint32_t w830[8] = {0x830, 1, 2, 3, 4, 5, 6, 0};
    const uint32_t w840[8] = {0x840, 1, 2, 3, 4, 5, 6, 7};
    const uint32_t w860[8] = {0x860, 1, 2, 3, 4, 5, 0, 0};
    EXPECT_EQ(0, memcmp(trace[0].word, w830, 32));
    EXPECT_EQ(0, memcmp(trace[1].word, w840, 32));
    EXPECT_EQ(0, memcmp(trace[2].word, w860, 32));
}

TEST(BaseBoardTime, DifferencesAndTheirLimits) {
    struct Case {
        BcTime from, to;
        int64_t diff;
        bool over10s;
    } cases[] = {
        {{10, 0}, {10, 500}, 500, false},       {{10, 999999}, {11, 1}, 2, false},
        {{10, 0}, {20, 1}, 10000001, true},     {{10, 0}, {20, 0}, 10000000, false},
        {{10, 0}, {2010, 0}, 2000000000, true}, {{10, 5}, {10, 4}, 2000000000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bcTimeDiff(c.from, c.to), c.diff);
        EXPECT_EQ(bcTimeOver10s(c.from, c.to), c.over10s);
    }
}

TEST(BaseBoardTime, TimerSlotsAndPausesUseTheProjectClock) {
    PlFakeClock clock(7000000, 0);
    bcTimerStart(3);
    clock.Advance(1234);
    EXPECT_EQ(bcTimerElapsed(3), 1234);
    clock.SetStep(7);
    const int64_t start = clock.Peek();
    bcUsleep(50);
    EXPECT_GE(clock.Peek() - start, 50);
    EXPECT_LT(clock.Peek() - start, 80);
    EXPECT_EQ(clock.Sleeps(), 0u);  // short pauses only spin
    // A clock that does not move still lets the busy wait end.
    clock.SetStep(0);
    // Without a second way out of the loop this call would never return.
    bcUsleep(10);

    // A pause of a millisecond or more sleeps to its end, then finds it over.
    clock.SetSleepAdvances(true);
    clock.SetStep(1);
    for (uint32_t pause : {1000u, 1000000u}) {
        const uint64_t sleeps = clock.Sleeps(), reads = clock.Reads();
        const int64_t from = clock.Peek();
        bcUsleep(pause);
        // One sleep has to cover the whole pause, with its deadline taken from the time at entry.
        // At most three clock readings show that no spinning follows.
        EXPECT_EQ(clock.Sleeps() - sleeps, 1u);
        EXPECT_EQ(clock.LastSleepDeadline(), from + pause);
        EXPECT_LE(clock.Reads() - reads, 3u) << pause;
    }
}

TEST_F(BaseBoardCmd, ThreadsShareTheLibrarySafely) {
    for (const uint8_t* version : {kDriverBoth, kLibrary}) {
        Configure(version);
        ASSERT_EQ(bcLibInit(), 1);
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // The thread number is captured by value because the loop goes on changing it.
            // Failures are counted in an atomic and checked after the join.
            threads.emplace_back([t, &failures] {
                alignas(4) uint8_t out[64], back[64];
                for (int round = 0; round < 30; ++round) {
                    int32_t ticket = bcCmd110Send();
                    int32_t result = 0;
                    if (ticket < 0 || bcWaitAck(ticket, &result, 1) != 1 || result != 1) ++failures;
                    memset(out, t * 16 + round, sizeof out);
                    // Each thread has its own 0x100 bytes, so a mismatch means the library mixed
                    // up transfers and not that two threads wrote to the same place.
                    const uint32_t address = 0x10000 + uint32_t(t) * 0x100;
                    if (bcSramCopyTo(address, out, 64) != 64 ||
                        bcSramCopyFrom(back, address, 64) != 64 || memcmp(out, back, 64) != 0)
                        ++failures;
                    const uint32_t shm = bcShmAlloc(64);
                    if (shm == 0 || bcShmWrite32(shm, uint32_t(t)) != 4 || bcShmRead32(shm) != t ||
                        bcShmFree(shm) != 1)
                        ++failures;
                }
            });
        }
        // All threads must be finished before the library is closed and the counter goes out of
        // scope.
        for (std::thread& th : threads) th.join();
        EXPECT_EQ(failures.load(), 0);
        bcLibExit();
    }
}
