// The JVS master against the simulated JVS bus behind the "/dev/lbb"
// stand-in: bus start, identification, inputs, coins, outputs, lost answers,
// the transfer slots and the per-frame answer deadline on the fake clock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/device/am_lib.h"
#include "board/jvs/am_jvs.h"
#include "framework/core/fake_clock.h"
#include "platform/jvs_sim_bus.h"
#include "platform/lbb_device.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int64_t kBusStep = 1000;  // every clock read advances 1 ms

class JvsBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        LbbResetConfig();
        LbbSetJvsBus(&m_bus);
        ASSERT_EQ(amLibInit(nullptr), 0);
        ASSERT_EQ(amLibIsBaseBoardReady(), 1);
    }
    void TearDown() override {
        amJvsExit();
        amLibExit();
        LbbSetJvsBus(nullptr);
        LbbResetConfig();
        amJvsDebugLevel = 0;
    }
    // Starts the bus with the attached nodes.
    void Start() {
        ASSERT_EQ(amJvsInit(), 0);
        ASSERT_EQ(amJvsIsReady(), 1);
    }
    // Sends and waits for the answer without a deadline of its own (the
    // simulated base board answers at once unless told otherwise).
    int RoundTrip(const JvsRequest& request, JvsAnswer* answer) {
        int r = amJvsSendRequest(&request);
        if (r != 0) return r;
        return amJvsWaitAcknowledge(&request, answer, nullptr, 1000000);
    }
    JvsRequest Inputs(uint8_t address = 1) {
        JvsRequest r;
        amJvsInitRequest(&r, address);
        amJvsReqSwitch(&r, 1, 2);
        amJvsReqAnalog(&r, 8);
        amJvsReqCoin(&r, 2);
        return r;
    }

    ScopedStateDir m_state;
    PlFakeClock m_clock{1000000000, kBusStep};
    JvsScriptedSource m_source;
    JvsSimBoard m_node{&m_source};
    JvsSimBus m_bus;
};

}  // namespace

TEST_F(JvsBusTest, StartAddressesTheChainNearestNodeHighest) {
    JvsSimBoard far, middle;
    m_bus.Attach(&m_node);  // nearest to the master
    m_bus.Attach(&middle);
    m_bus.Attach(&far);
    Start();
    EXPECT_EQ(amJvsGetNodeCount(), 3);
    EXPECT_EQ(m_node.Address(), 3);
    EXPECT_EQ(middle.Address(), 2);
    EXPECT_EQ(far.Address(), 1);
    EXPECT_EQ(amJvsInit(), AM_JVS_ERR_FAILED);  // already started
    EXPECT_EQ(amJvsExit(), 0);
    EXPECT_EQ(amJvsIsReady(), 0);
    EXPECT_EQ(amJvsGetNodeCount(), AM_JVS_ERR_NOT_READY);
    EXPECT_EQ(amJvsExit(), AM_JVS_ERR_NOT_READY);
    // A second start resets the chain and addresses it again.
    Start();
    EXPECT_EQ(amJvsGetNodeCount(), 3);
}

TEST_F(JvsBusTest, BusWithoutNodesStartsWithNoneAndSaysSoWhenVerbose) {
    DebugCapture capture(2);
    amJvsDebugLevel = 1;
    Start();
    EXPECT_EQ(amJvsGetNodeCount(), 0);
    EXPECT_TRUE(capture.Contains("No JVS I/O Board\n"));
    amJvsExit();

    capture.Clear();
    amJvsDebugLevel = 0;
    LbbSetJvsBus(nullptr);  // nothing behind the base board at all
    Start();
    EXPECT_EQ(amJvsGetNodeCount(), 0);
    EXPECT_EQ(capture.Text(), "");
}

TEST_F(JvsBusTest, StartFailsWithoutBaseBoardOrWhenItNeverAnswers) {
    m_bus.Attach(&m_node);
    amLibExit();
    EXPECT_EQ(amJvsInit(), AM_JVS_ERR_FAILED);
    EXPECT_EQ(amJvsExit(), AM_JVS_ERR_NOT_READY);  // everything was released
    ASSERT_EQ(amLibInit(nullptr), 0);

    LbbConfig config = LbbGetConfig();
    config.holdAcks = true;
    LbbSetConfig(config);
    DebugCapture capture(2);
    amJvsDebugLevel = 1;
    const int64_t before = m_clock.Peek();
    EXPECT_EQ(amJvsInit(), AM_JVS_ERR_FAILED);
    EXPECT_TRUE(capture.Contains("amJvsGetSense() : NG\n"));
    // Two resets with their pauses and the waits: bounded on the project clock.
    EXPECT_LT(m_clock.Peek() - before, int64_t(30) * 1000000);
    EXPECT_EQ(amJvsIsReady(), 0);
}

TEST_F(JvsBusTest, IdentificationOfTheSimulatedNode) {
    m_bus.Attach(&m_node);
    Start();
    JvsRequest r;
    JvsAnswer a;
    amJvsInitRequest(&r, 1);
    ASSERT_EQ(amJvsReqIoId(&r), 0);
    ASSERT_EQ(RoundTrip(r, &a), 0);
    char text[256];
    ASSERT_EQ(amJvsGetIoId(&r, &a, text, sizeof text), 0);
    EXPECT_EQ(std::string(text), m_node.IdText());

    amJvsInitRequest(&r, 1);
    ASSERT_EQ(amJvsReqIdentify(&r), 0);
    ASSERT_EQ(RoundTrip(r, &a), 0);
    JvsNodeInfo info{};
    ASSERT_EQ(amJvsGetIdentify(&r, &a, &info), 0);
    EXPECT_EQ(info.commandRevision, 0x13);
    EXPECT_EQ(info.jvsRevision, 0x30);
    EXPECT_EQ(info.commVersion, 0x10);
    EXPECT_EQ(info.features.switchInput.players, 2);
    EXPECT_EQ(info.features.switchInput.switches, 16);
    EXPECT_EQ(info.features.coinInput.slots, 2);
    EXPECT_EQ(info.features.analogInput.channels, 8);
    EXPECT_EQ(info.features.generalOutput.outputs, 24);
    EXPECT_EQ(info.features.rotaryInput.present, 0u);

    amJvsInitRequest(&r, 1);
    const char board[] = "GAME BOARD";
    ASSERT_EQ(amJvsReqMainBoardId(&r, board, sizeof board), 0);
    ASSERT_EQ(RoundTrip(r, &a), 0);
    EXPECT_EQ(amJvsGetMainBoardIdStatus(&r, &a), 0);
    EXPECT_EQ(m_node.MainBoardId(), "GAME BOARD");
}

TEST_F(JvsBusTest, SwitchesAndGunChannelsFollowTheScript) {
    JvsInputState s;
    s.gunX = 0x1234;
    s.gunY = 0xE0D0;  // both bytes travel escaped
    s.trigger = s.start = s.test = true;
    m_source.Append(s);
    s.trigger = s.start = s.test = false;
    s.offScreen = s.pedalB = s.service = true;
    m_source.Append(s);
    m_bus.Attach(&m_node);
    Start();

    const JvsRequest r = Inputs();
    JvsAnswer a;
    ASSERT_EQ(RoundTrip(r, &a), 0);
    uint8_t sys = 0, p1[2], ch[2];
    ASSERT_EQ(amJvsGetSwitch(&r, &a, 255, 1, &sys), 0);
    EXPECT_EQ(sys, 0x80);
    ASSERT_EQ(amJvsGetSwitch(&r, &a, 0, 2, p1), 0);
    EXPECT_EQ(p1[0], 0x82);  // start, trigger
    EXPECT_EQ(p1[1], 0x00);
    ASSERT_EQ(amJvsGetAnalog(&r, &a, 0, ch), 0);
    EXPECT_EQ(ch[0] << 8 | ch[1], 0x1234);
    ASSERT_EQ(amJvsGetAnalog(&r, &a, 1, ch), 0);
    EXPECT_EQ(ch[0] << 8 | ch[1], 0xE0D0);
    ASSERT_EQ(amJvsGetAnalog(&r, &a, 7, ch), 0);
    EXPECT_EQ(ch[0] << 8 | ch[1], 0);

    ASSERT_EQ(RoundTrip(r, &a), 0);
    ASSERT_EQ(amJvsGetSwitch(&r, &a, 255, 1, &sys), 0);
    EXPECT_EQ(sys, 0x00);
    ASSERT_EQ(amJvsGetSwitch(&r, &a, 0, 2, p1), 0);
    EXPECT_EQ(p1[0], 0x49);  // service, left pedal, off screen
    EXPECT_EQ(m_source.Position(), 2u);
    EXPECT_EQ(m_node.Samples(), 2u);
}

TEST_F(JvsBusTest, CoinCountersCountDropsAndTakeDecreases) {
    JvsInputState s;
    s.coins[0] = 1;
    m_source.Append(s);
    s.coins[0] = 2;
    s.coins[1] = 1;
    m_source.Append(s);
    m_bus.Attach(&m_node);
    Start();
    const JvsRequest r = Inputs();
    JvsAnswer a;
    uint8_t c[2];
    ASSERT_EQ(RoundTrip(r, &a), 0);
    ASSERT_EQ(amJvsGetCoin(&r, &a, 1, c), 0);
    EXPECT_EQ(c[0] << 8 | c[1], 1);
    ASSERT_EQ(RoundTrip(r, &a), 0);
    ASSERT_EQ(amJvsGetCoin(&r, &a, 1, c), 0);
    EXPECT_EQ(c[0] << 8 | c[1], 3);
    ASSERT_EQ(amJvsGetCoin(&r, &a, 2, c), 0);
    EXPECT_EQ(c[0] << 8 | c[1], 1);
    ASSERT_EQ(RoundTrip(r, &a), 0);  // past the script: held, no more coins
    ASSERT_EQ(amJvsGetCoin(&r, &a, 1, c), 0);
    EXPECT_EQ(c[0] << 8 | c[1], 3);

    JvsRequest d = Inputs();
    ASSERT_EQ(amJvsReqCoinDecrease(&d, 1, 2), 0);
    ASSERT_EQ(RoundTrip(d, &a), 0);
    EXPECT_EQ(amJvsGetCoinDecreaseStatus(&d, &a), 0);
    EXPECT_EQ(m_node.CoinCount(1), 1);
    ASSERT_EQ(amJvsGetCoin(&d, &a, 1, c), 0);  // read before the decrease in the same frame
    EXPECT_EQ(c[0] << 8 | c[1], 3);
}

TEST_F(JvsBusTest, OutputsReachTheNode) {
    m_bus.Attach(&m_node);
    Start();
    JvsRequest r;
    JvsAnswer a;
    amJvsInitRequest(&r, 1);
    const uint8_t out[3] = {0xC0, 0x7E, 0x80};  // knock, start lamp, LEDs, panel
    ASSERT_EQ(amJvsReqGeneralOutput1(&r, 3, out), 0);
    ASSERT_EQ(RoundTrip(r, &a), 0);
    EXPECT_EQ(amJvsGetGeneralOutput1Status(&r, &a), 0);
    EXPECT_EQ(m_node.OutputWord(), 0x807EC0u);

    amJvsInitRequest(&r, 1);
    ASSERT_EQ(amJvsReqGeneralOutput3(&r, 6, 0), 0);     // knock off
    ASSERT_EQ(amJvsReqGeneralOutput2(&r, 1, 0x02), 0);  // LED 1 only
    ASSERT_EQ(RoundTrip(r, &a), 0);
    EXPECT_EQ(amJvsGetGeneralOutput3Status(&r, &a), 0);
    EXPECT_EQ(amJvsGetGeneralOutput2Status(&r, &a), 0);
    EXPECT_EQ(m_node.OutputWord(), 0x800280u);

    // A command the node does not support fails the whole answer.
    amJvsInitRequest(&r, 1);
    ASSERT_EQ(amJvsReqPayoutAdd(&r, 1, 1), 0);
    EXPECT_EQ(RoundTrip(r, &a), AM_JVS_ERR_ANSWER);
}

TEST_F(JvsBusTest, MalformedAnswersAreLostAndTheNextFrameWorks) {
    m_bus.Attach(&m_node);
    Start();
    struct Case {
        JvsSimFault fault;
        int expect;
    } cases[] = {
        {JvsSimFault::Truncate, AM_JVS_ERR_ANSWER},
        {JvsSimFault::BadChecksum, AM_JVS_ERR_ANSWER},
        {JvsSimFault::TrailingEscape, AM_JVS_ERR_ANSWER},
        {JvsSimFault::WrongStatus, AM_JVS_ERR_ANSWER},
        {JvsSimFault::NoSync, AM_JVS_ERR_ANSWER},
        {JvsSimFault::CountMismatch, AM_JVS_ERR_ANSWER},
        {JvsSimFault::NoAnswer, AM_JVS_ERR_BASE_LOW},
    };
    const JvsRequest r = Inputs();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.fault));
        struct {
            JvsAnswer answer;
            uint8_t guard[64];
        } buf;
        memset(&buf, 0xA5, sizeof buf);
        m_bus.InjectFault(c.fault);
        EXPECT_EQ(RoundTrip(r, &buf.answer), c.expect);
        for (uint8_t g : buf.guard) ASSERT_EQ(g, 0xA5);
        uint8_t p1[2];
        EXPECT_NE(amJvsGetSwitch(&r, &buf.answer, 0, 2, p1), 0);
        // The slot was freed and the next frame is read normally.
        EXPECT_EQ(RoundTrip(r, &buf.answer), 0);
        EXPECT_EQ(amJvsGetSwitch(&r, &buf.answer, 0, 2, p1), 0);
    }
}

TEST_F(JvsBusTest, SlotsSendingAndReceivingRules) {
    JvsRequest r;
    JvsAnswer a;
    amJvsInitRequest(&r, 1);
    amJvsReqIoId(&r);
    EXPECT_EQ(amJvsSendRequest(&r), AM_JVS_ERR_NOT_READY);  // bus not started
    m_bus.Attach(&m_node);
    Start();
    EXPECT_EQ(amJvsRecvAcknowledge(&r, &a), AM_JVS_ERR_NO_TRANSFER);
    JvsRequest empty;
    amJvsInitRequest(&empty, 1);
    EXPECT_EQ(amJvsSendRequest(&empty), AM_JVS_ERR_ARGUMENT);

    // Two requests for the same node: a receive for the node always polls the
    // lowest busy slot, here the input request's, whichever request is passed.
    const JvsRequest in = Inputs();
    JvsAnswer reference, first, second;
    ASSERT_EQ(RoundTrip(in, &reference), 0);
    ASSERT_EQ(amJvsSendRequest(&in), 0);
    ASSERT_EQ(amJvsSendRequest(&r), 0);
    ASSERT_EQ(amJvsWaitAcknowledge(&r, &first, nullptr, 1000000), 0);
    EXPECT_EQ(first.length, reference.length);
    EXPECT_EQ(memcmp(first.frame, reference.frame, reference.length), 0);
    ASSERT_EQ(amJvsWaitAcknowledge(&r, &second, nullptr, 1000000), 0);
    char text[256];
    ASSERT_EQ(amJvsGetIoId(&r, &second, text, sizeof text), 0);
    EXPECT_EQ(std::string(text), m_node.IdText());

    // 64 transfers at once, then no free slot.
    for (int i = 0; i < AM_JVS_SLOT_COUNT; ++i) ASSERT_EQ(amJvsSendRequest(&in), 0) << i;
    EXPECT_EQ(amJvsSendRequest(&in), AM_JVS_ERR_NO_ROOM);
    for (int i = 0; i < AM_JVS_SLOT_COUNT; ++i)
        ASSERT_EQ(amJvsWaitAcknowledge(&in, &a, nullptr, 1000000), 0) << i;
    EXPECT_EQ(amJvsRecvAcknowledge(&in, &a), AM_JVS_ERR_NO_TRANSFER);
}

TEST_F(JvsBusTest, AnswerWaitEndsAtTheFrameDeadlineAndTheLateAnswerComesNextFrame) {
    m_bus.Attach(&m_node);
    Start();
    LbbConfig config = LbbGetConfig();
    config.ackLatencyUsec = 30000;  // the answer takes 30 ms
    LbbSetConfig(config);
    const JvsRequest r = Inputs();
    JvsAnswer a;
    ASSERT_EQ(amJvsSendRequest(&r), 0);
    AmMiscTime sent;
    amMiscGetTime(&sent);
    EXPECT_EQ(amJvsWaitAcknowledge(&r, &a, &sent, AM_JVS_FRAME_WAIT_USEC), AM_JVS_NOT_YET);
    const int64_t waited = m_clock.Peek() - (sent.sec * 1000000 + sent.usec);
    EXPECT_GE(waited, AM_JVS_FRAME_WAIT_USEC);
    EXPECT_LE(waited, AM_JVS_FRAME_WAIT_USEC + 10 * kBusStep);

    // Next frame: the deadline has passed, one poll finds the answer.
    m_clock.Advance(20000);
    EXPECT_EQ(amJvsWaitAcknowledge(&r, &a, &sent, AM_JVS_FRAME_WAIT_USEC), 0);
    uint8_t p1[2];
    EXPECT_EQ(amJvsGetSwitch(&r, &a, 0, 2, p1), 0);

    // An answer inside the deadline is taken in the same frame.
    config.ackLatencyUsec = 5000;
    LbbSetConfig(config);
    ASSERT_EQ(amJvsSendRequest(&r), 0);
    amMiscGetTime(&sent);
    EXPECT_EQ(amJvsWaitAcknowledge(&r, &a, &sent, AM_JVS_FRAME_WAIT_USEC), 0);

    // A clock that does not move cannot hold the frame: the polls are bounded.
    config.holdAcks = true;
    LbbSetConfig(config);
    ASSERT_EQ(amJvsSendRequest(&r), 0);
    m_clock.SetStep(0);
    amMiscGetTime(&sent);
    EXPECT_EQ(amJvsWaitAcknowledge(&r, &a, &sent, 100), AM_JVS_NOT_YET);
}
