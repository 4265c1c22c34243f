// The per-frame board input/output path and the board interface against the
// simulated JVS board behind the "/dev/lbb" stand-in: identification at bus
// start, switch and gun decoding with edges, coins to credits and the saved
// credit record, lost and late answers, the per-frame answer deadline, gun
// knocking, test mode, the region rule and the system records at start-up.
#include "board/io/board_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/backup/am_backup.h"
#include "board/backup/backup_mgr.h"
#include "board/baseboard/base_board.h"
#include "board/credit/am_credit.h"
#include "game/flow/credit/credit_ctrl.h"
#include "board/device/am_dipsw.h"
#include "board/device/am_eeprom.h"
#include "board/device/am_lib.h"
#include "board/io/board.h"
#include "board/jvs/am_jvs.h"
#include "framework/core/fake_clock.h"
#include "platform/atomic_file.h"
#include "platform/chipset_io.h"
#include "platform/i2c_bus.h"
#include "platform/jvs_sim_bus.h"
#include "platform/lbb_device.h"
#include "sound/manager/sound_manager.h"
#include "tests/support/debug_capture.h"
#include "tests/support/sound_test_manager.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int64_t kStep = 1000;        // every clock read advances 1 ms
constexpr int64_t kFrameUsec = 16683;  // one 59.94 Hz frame between two polls

// Writes system records into backup memory before the board starts, as an
// earlier run of the cabinet left them.
class StoredRecords {
public:
    // The backup layer opens last and closes first, after the library and the EEPROM it is used
    // with. Tests that prepare records keep this object in its own block, so everything is closed
    // again before the board starts.
    StoredRecords() {
        bcLibInit();
        amEepromInit();
        amBackupInit();
    }
    ~StoredRecords() {
        amBackupExit();
        amEepromExit();
        bcLibExit();
    }
    template <typename Record>
    void Write(AmSystemRecord index, Record record) {
        // A fatal assertion leaves just this function: after a failed write the test is marked
        // failed but still runs on. Read hands its result code back instead, so a test can also
        // expect a read to fail.
        ASSERT_EQ(amBackupRecordWrite(&record, AmSystemRecordTable[index]), 0);
    }
    template <typename Record>
    int Read(AmSystemRecord index, Record* record) {
        return amBackupRecordRead(AmSystemRecordTable[index], record);
    }
};

// Starts from the default record so that fields not set here hold valid values. The default of 9
// credits matches the maximum the tests expect for region 0.
SysCoinRecord CoinRecord(uint8_t coinsPerCredit, uint8_t maxCredits = 9) {
    SysCoinRecord r;
    amSysDataInitCoin(&r);
    r.coin.coinToCredit = coinsPerCredit;
    r.coin.maxCredits = maxCredits;
    r.coin.players = 1;
    return r;
}

SysMainBoardRecord MainBoard(uint8_t region) {
    SysMainBoardRecord r;
    amSysDataInitMainBoard(&r);
    r.region = region;
    return r;
}

// Fixture for a whole cabinet on a fake clock. SetUp puts the simulated bus behind the device
// before anything opens it, and PowerOn, Frame and PowerOff then play the program's start, frame
// loop and end. The state directory lives as long as the fixture, so records written in one power
// cycle are found by the next.
class BoardIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        LbbResetConfig();
        LbbSetJvsBus(&m_bus);
        PlatformChipsetReset();
        SetBoardEnabled(1);
    }
    void TearDown() override {
        // The backup manager goes before the board, and polling is cleared while the board is
        // still enabled, because a polling request made on a disabled board is ignored. The bus is
        // unhooked here, before the members it points to are destroyed.
        CBackupMgr::Destroy();
        CBoard::Finalize();
        SetBoardPolling(0);
        SetBoardEnabled(0);
        LbbSetJvsBus(nullptr);
        LbbResetConfig();
        PlatformI2cFailTransfers(0);
    }

    // Program entry and the power-on mode: board up, devices, polling.
    void PowerOn(bool attach = true) {
        // The node joins the chain once per test, so a second PowerOn does not add it again. A
        // test that attaches nodes itself sets m_attached first. The assertions below end just
        // this helper when they fail, not the calling test.
        if (attach && !m_attached) {
            m_bus.Attach(&m_node);
            m_attached = true;
        }
        CBoard::Create();
        ASSERT_EQ(CBoard::StartIo(), 2);
        EXPECT_EQ(CBoard::StartPolling(), 0);  // devices not ready yet
        ASSERT_EQ(CBoard::InitDevices(), 0);
        ASSERT_EQ(CBoard::StartPolling(), 1);
        // Empties the list of I2C writes recorded during start-up, so a later take would report
        // what came after it.
        PlatformI2cTakeWrites();
    }
    // The node stays on the bus and keeps its coin counters and script position, as m_attached
    // stays set; just the board side is taken down.
    void PowerOff() {
        CBoard::Finalize();
        SetBoardPolling(0);
    }

    // One frame as the frame-end hook runs it.
    void Frame() {
        // The order matters: outputs are settled before the request that carries them, and the
        // clock moves a frame before the poll, so a prompt answer is already there. Something
        // found during the poll, such as a coin counter to decrease, can travel no earlier than
        // the next Frame.
        CBoard::UpdateOutputs();
        BoardIoStartRequests();
        m_clock.Advance(kFrameUsec);
        BoardIoPoll();
    }

    // Both helpers return references into the board's own block, so a reference taken once shows
    // the new values after each later Frame.
    BoardIoState& S() { return *BoardIoGetBlock(); }
    JvsNodeRecord& Node(int i = 0) { return S().nodes[i]; }

    std::string Text() {
        // The null check is needed because building a std::string from a null pointer is
        // undefined; the placeholder makes a missing text show up as an ordinary mismatch.
        const char* t = amCreditGetText(0);
        return t != nullptr ? t : "(null)";
    }

    // Members are built from top to bottom and destroyed in reverse. The source must come before
    // the node that takes its address, and the state directory outlives everything below it.
    ScopedStateDir m_state;
    PlFakeClock m_clock{1000000000, kStep};
    JvsScriptedSource m_source;
    JvsSimBoard m_node{&m_source};
    JvsSimBus m_bus;
    bool m_attached = false;
};

}  // namespace

TEST_F(BoardIoTest, BusStartIdentifiesEveryNodeNearestHighest) {
    JvsScriptedSource farSource;
    JvsSimBoard far(&farSource);
    far.SetIdText("FAR NODE;Ver1.00");
    // Attach order is the distance from the master. With two nodes the first gets address 2 and
    // the second address 1, and the table lists them in that same order, so Node(0) is the nearest
    // one. Setting m_attached keeps PowerOn from adding m_node again.
    m_bus.Attach(&m_node);
    m_bus.Attach(&far);
    m_attached = true;
    PowerOn();
    EXPECT_EQ(BoardIoGetState(), uint32_t(BOARD_IO_DEVICES_READY));
    EXPECT_EQ(S().libResult, 0);
    EXPECT_EQ(S().baseBoardReady, 1);
    EXPECT_EQ(S().jvsResult, 0);
    ASSERT_EQ(S().nodeCount, 2);
    EXPECT_EQ(Node(0).address, 2);
    EXPECT_EQ(std::string(Node(0).info.idText), m_node.IdText());
    EXPECT_EQ(Node(1).address, 1);
    EXPECT_EQ(std::string(Node(1).info.idText), "FAR NODE;Ver1.00");
    // Address 0 marks a table entry without a node.
    EXPECT_EQ(Node(2).address, 0);
    EXPECT_EQ(Node(0).info.commandRevision, 0x13);
    EXPECT_EQ(Node(0).info.jvsRevision, 0x30);
    EXPECT_EQ(Node(0).info.commVersion, 0x10);
    EXPECT_EQ(Node(0).info.features.switchInput.players, 2);
    EXPECT_EQ(Node(0).info.features.coinInput.slots, 2);
    EXPECT_EQ(Node(0).info.features.analogInput.channels, 8);
    // Two nodes: each feeds its own credit source.
    EXPECT_EQ(S().player1Node, 2);
    // The player fields hold bus addresses, not table indexes: 2 is the node in entry 0 and 1 the
    // node in entry 1. GetJvsNode below takes an index and answers null for an entry that has no
    // node.
    EXPECT_EQ(S().player2Node, 1);
    EXPECT_EQ(CBoard::GetJvsNode(0), &Node(0));
    EXPECT_EQ(CBoard::GetJvsNode(31), nullptr);

    // Both nodes are polled every frame, each with one input read.
    Frame();
    EXPECT_EQ(m_node.Samples(), 1u);
    EXPECT_EQ(far.Samples(), 1u);
}

// A bus whose answer to the identification query is acknowledged only an
// hour later: the clock read that stamps the acknowledge time jumps ahead.
class LateIdentificationBus : public LbbJvsBus {
public:
    // Bus calls are passed on to the real simulated bus; what changes is the clock. The source
    // active until now is saved and put back by the destructor, so this object has to be created
    // after the fixture's clock and destroyed before it.
    LateIdentificationBus(JvsSimBus* bus, PlFakeClock* clock) : m_bus(bus), m_clock(clock) {
        PlClockGetSource(&m_oldSource, &m_oldUser);
        PlClockSetSource(&LateIdentificationBus::Now, this);
    }
    ~LateIdentificationBus() override { PlClockSetSource(m_oldSource, m_oldUser); }
    int32_t Sense() override { return m_bus->Sense(); }
    int32_t Transfer(const uint8_t* request, uint32_t length, uint8_t* answer,
                     uint32_t capacity) override {
        // The length test keeps index 3 inside the request. The flag is raised before the
        // transfer, so it is the first clock read after this point that returns the jumped time.
        if (length > 3 && request[3] == 0x10) m_warp = true;
        return m_bus->Transfer(request, length, answer, capacity);
    }

private:
    static int64_t Now(void* user) {
        auto* self = static_cast<LateIdentificationBus*>(user);
        // Peek followed by Advance steps the fake clock by 1 ms per read, as it would step by
        // itself.
        const int64_t now = self->m_clock->Peek();
        self->m_clock->Advance(kStep);
        if (!self->m_warp) return now;
        // The flag is cleared at once, so a single read is an hour ahead and the next is back to
        // normal. The hour is added to the returned value and never to the fake clock, which lets
        // the test measure the time really spent with Peek. The LL suffix is needed because 3600 *
        // 1000000 does not fit in 32 bits.
        self->m_warp = false;
        return now + 3600 * 1000000LL;
    }
    JvsSimBus* m_bus;
    PlFakeClock* m_clock;
    bool m_warp = false;
    PlClockSourceFn m_oldSource = nullptr;
    void* m_oldUser = nullptr;
};

// Shutdown stops each device whose start-up succeeded, then the library; a
// step whose start failed is left alone, and a library that did not start is
// not stopped: its result is answered.
TEST_F(BoardIoTest, ShutdownStopsWhatStartedAndAnswersTheLibraryResult) {
    PowerOn();
    uint8_t dip = 0;
    ASSERT_EQ(amDipswRead(&dip), 0);
    ASSERT_EQ(amLibIsBaseBoardReady(), 1);
    EXPECT_EQ(BoardIoShutdown(), 0);
    EXPECT_EQ(amDipswRead(&dip), -1);
    EXPECT_EQ(amJvsExit(), AM_JVS_ERR_NOT_READY);  // already stopped
    EXPECT_EQ(amLibIsBaseBoardReady(), 0);

    PowerOff();
    PowerOn();
    // Both parts are in fact running; the results are overwritten to make the shutdown believe
    // their start failed. It then has to leave them alone and answer the stored -1, while the DIP
    // switch device is still stopped.
    S().libResult = -1;
    S().jvsResult = -1;
    EXPECT_EQ(BoardIoShutdown(), -1);
    EXPECT_EQ(amDipswRead(&dip), -1);
    EXPECT_EQ(amLibIsBaseBoardReady(), 1);  // the library was not stopped
    EXPECT_EQ(amJvsExit(), AM_JVS_OK);      // nor the JVS master
    // Puts the library result back so that the second shutdown closes what the first one left
    // open. The JVS master was already stopped by the amJvsExit call above, and its result stays
    // at -1.
    S().libResult = 0;
    EXPECT_EQ(BoardIoShutdown(), 0);
    EXPECT_EQ(amLibIsBaseBoardReady(), 0);
}

TEST_F(BoardIoTest, SilentNodeFailsTheIdentificationWithoutHangingTheStart) {
    m_bus.Attach(&m_node);
    m_attached = true;
    LateIdentificationBus late(&m_bus, &m_clock);
    LbbSetJvsBus(&late);
    CBoard::Create();
    CBoard::StartIo();
    const int64_t before = m_clock.Peek();
    EXPECT_EQ(CBoard::InitDevices(), -1);
    // The fake clock itself never jumped, so this bounds the time spent waiting. Waiting for the
    // stamped time would take 3600 s, or about 3.6 million clock reads of 1 ms, far past the 60 s
    // allowed.
    EXPECT_LT(m_clock.Peek() - before, 60 * 1000000LL);
    EXPECT_EQ(BoardIoGetState(), uint32_t(BOARD_IO_DEVICES_READY));
    // The bus start and the identification are judged separately: the bus came up with result 0,
    // InitDevices reports the failed query with -1, and polling may still begin.
    EXPECT_EQ(S().jvsResult, 0);
    EXPECT_EQ(S().player1Node, 0);  // nothing assigned
    EXPECT_EQ(CBoard::StartPolling(), 1);
    // The board is shut down while the late bus still exists, and the device is pointed back at
    // m_bus before that local object is destroyed.
    CBoard::Finalize();
    LbbSetJvsBus(&m_bus);
}

TEST_F(BoardIoTest, SwitchesGunChannelsAndDipSwitchesWithTheirEdges) {
    // One script entry is used per input read, and each Append takes the state as it stands then.
    // Fields not touched between two entries carry over: start and test, set for frame 2, are
    // still down in frame 3.
    JvsInputState s;
    s.gunX = 0x1200;
    s.gunY = 0x3400;
    s.trigger = true;
    m_source.Append(s);  // frame 1: trigger goes down
    s.gunX = 0x1100;     // frame 2: held, gun moves left
    s.start = s.test = true;
    m_source.Append(s);
    s.trigger = false;  // frame 3: released, off screen
    s.offScreen = true;
    m_source.Append(s);
    PowerOn();

    Frame();
    const JvsNodeRecord& n = Node(0);
    EXPECT_EQ(n.player1.current, BOARD_IO_P1_TRIGGER);
    EXPECT_EQ(n.player1.pressed, BOARD_IO_P1_TRIGGER);
    EXPECT_EQ(n.player1.released, 0);
    EXPECT_EQ(n.channel[0].current, 0x1200);
    EXPECT_EQ(n.channel[1].current, 0x3400);
    // There is no earlier reading, so the first delta counts from 0: 0x1200 - 0 = 0x1200. In the
    // next frame it is 0x1100 - 0x1200 = -0x100, so deltas are signed.
    EXPECT_EQ(n.channel[0].delta, 0x1200);

    Frame();
    EXPECT_EQ(n.player1.current, BOARD_IO_P1_TRIGGER | BOARD_IO_P1_START);
    EXPECT_EQ(n.player1.previous, BOARD_IO_P1_TRIGGER);
    EXPECT_EQ(n.player1.pressed, BOARD_IO_P1_START);
    EXPECT_EQ(n.system.pressed, BOARD_IO_SYS_TEST);
    EXPECT_EQ(n.channel[0].previous, 0x1200);
    EXPECT_EQ(n.channel[0].delta, -0x100);
    EXPECT_EQ(n.channel[1].delta, 0);

    Frame();
    EXPECT_EQ(n.player1.released, BOARD_IO_P1_TRIGGER);
    EXPECT_EQ(n.player1.pressed, BOARD_IO_P1_OFF_SCREEN);
    EXPECT_EQ(n.system.pressed, 0);
    EXPECT_EQ(n.system.current, BOARD_IO_SYS_TEST);

    // DIP switches: the board's own test switch turned on, then held.
    ASSERT_TRUE(PlatformWriteFileAtomic(PlatformDipswPath(), "1", 1));
    // The script has run out by now and its last state is held, so what changes from here on is
    // the switch file, which is read again while polling. The turnedOn and turnedOff bits last for
    // one frame, like pressed and released.
    Frame();
    EXPECT_EQ(S().dip.current, BOARD_IO_DIP_TEST);
    EXPECT_EQ(S().dip.turnedOn, BOARD_IO_DIP_TEST);
    Frame();
    EXPECT_EQ(S().dip.turnedOn, 0);
    ASSERT_TRUE(PlatformWriteFileAtomic(PlatformDipswPath(), "0", 1));
    Frame();
    EXPECT_EQ(S().dip.turnedOff, BOARD_IO_DIP_TEST);
}

TEST_F(BoardIoTest, StartUpDipByteIsTheMonitorSettingEvenBeforePolling) {
    ASSERT_TRUE(PlatformWriteFileAtomic(PlatformDipswPath(), "0x60", 4));
    CBoard::Create();
    ASSERT_EQ(CBoard::StartIo(), 2);
    // With argument 0 the state is withheld until polling runs; argument 1 gives it regardless,
    // which is how start-up code can reach the DIP byte this early.
    EXPECT_EQ(CBoard::GetState(0), nullptr);
    ASSERT_NE(CBoard::GetState(1), nullptr);
    // The mask 0xE0 keeps the top three bits, so the other switches cannot affect the comparison:
    // 0x60 & 0xE0 = 0x60.
    EXPECT_EQ(CBoard::GetState(1)->dip.startup & 0xE0, 0x60);
}

TEST_F(BoardIoTest, CoinsBecomeCreditsAndTheCreditRecordIsSaved) {
    SoundTestManager sound;
    sound.LoadCommonSheet({CREDIT_CUE_COIN, CREDIT_CUE_CREDIT});
    {
        StoredRecords stored;
        stored.Write(AM_SYSREC_COIN, CoinRecord(2));
    }
    JvsInputState s;
    m_source.Append(s);  // the first reading sets the counter baseline
    // The coins field is the number of coins dropped in that reading, not a total, so it returns
    // to 0 between the two coins. At two coins per credit the text goes from 0/2 to 1/2, stays
    // there for a frame, and becomes one credit with the second coin.
    s.coins[0] = 1;
    m_source.Append(s);
    s.coins[0] = 0;
    m_source.Append(s);
    s.coins[0] = 1;
    m_source.Append(s);
    PowerOn();
    EXPECT_EQ(S().coin.coin.coinToCredit, 2);
    EXPECT_EQ(S().player1Node, 1);

    Frame();
    EXPECT_EQ(Text(), "0/2");
    CCreditCtrl::Create();
    CCreditCtrl::Update();
    CCreditCtrl::Update();
    // Throws away whatever was played up to here, so that the check after the next frame sees the
    // coin cue alone.
    sound.TakeCues(SoundGetSubPlayer());
    Frame();
    EXPECT_EQ(Text(), "1/2");
    CCreditCtrl::Update();
    EXPECT_EQ(std::string(CCreditCtrl::GetCreditText(0)), "1/2");
    EXPECT_EQ(CCreditCtrl::HasCreditChanged(), 1);
    EXPECT_EQ(sound.TakeCues(SoundGetSubPlayer()), std::vector<uint32_t>{CREDIT_CUE_COIN});
    // The dirty flag is already clear after the frame that took the coin: the record was written
    // in that same frame, and the read below finds the half credit in backup memory.
    EXPECT_EQ(S().creditDirty, 0);
    SysCreditRecord saved{};
    ASSERT_EQ(amBackupRecordRead(AmSystemRecordTable[AM_SYSREC_CREDIT], &saved), 0);
    EXPECT_EQ(saved.players[0].fraction, 1);
    EXPECT_EQ(saved.bookkeeping.counter[AM_BOOK_COIN1], 1u);
    Frame();
    Frame();
    EXPECT_EQ(Text(), "1 ");

    // The credits survive a power cycle.
    PowerOff();
    PowerOn();
    // No frame has run since the restart, so these credits can come from nothing but the stored
    // record.
    EXPECT_EQ(S().credit.players[0].credits, 1);
    EXPECT_EQ(Text(), "1 ");
}

TEST_F(BoardIoTest, ServiceButtonHeldGivesOneServiceCredit) {
    JvsInputState s;
    s.service = true;
    m_source.Append(s);
    PowerOn();
    // The one-entry script is held after its end, so the button stays down for all 20 frames. A
    // credit given per reading instead of per press would show 20.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(Text(), "1 ");
}

TEST_F(BoardIoTest, TenLostAnswersInARowLatchTheErrorNineDoNot) {
    JvsInputState s;
    s.trigger = true;
    m_source.Append(s);
    PowerOn();
    Frame();
    ASSERT_EQ(Node(0).player1.current, BOARD_IO_P1_TRIGGER);

    // The fault applies to the next nine answers, one short of the limit.
    m_bus.InjectFault(JvsSimFault::NoAnswer, 9);
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_EQ(S().consecutiveFailures, 9);
    EXPECT_EQ(BoardIoTooManyErrors(), 0);
    // Inputs are held while answers are lost.
    EXPECT_EQ(Node(0).player1.current, BOARD_IO_P1_TRIGGER);
    // The held state must not repeat its edge, or one trigger pull would count again in each frame
    // that loses its answer.
    EXPECT_EQ(Node(0).player1.pressed, 0);
    Frame();  // a good answer ends the run
    EXPECT_EQ(S().consecutiveFailures, 0);

    m_bus.InjectFault(JvsSimFault::BadChecksum, 10);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(BoardIoTooManyErrors(), 1);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(BoardIoTooManyErrors(), 1);  // latched
    // The last five frames had no fault injected, yet the count stays at 10: once the error is
    // latched, later frames no longer reset it.
    EXPECT_EQ(S().consecutiveFailures, 10);
}

TEST_F(BoardIoTest, SixtyScatteredFailuresInTheRingLatchTheError) {
    PowerOn();
    // Each round is one failure followed by one good frame, so the run of consecutive failures
    // never passes 1 and just the total can latch the error. After 59 rounds, 118 frames have
    // passed; the failure in frame 119 is the 60th, so the ring must still remember the first one.
    for (int i = 0; i < 59; ++i) {
        m_bus.InjectFault(JvsSimFault::Truncate);
        Frame();
        Frame();
    }
    EXPECT_EQ(BoardIoTooManyErrors(), 0);
    m_bus.InjectFault(JvsSimFault::Truncate);
    Frame();
    EXPECT_EQ(BoardIoTooManyErrors(), 1);
}

TEST_F(BoardIoTest, LateAnswerIsHeldThenDecodedNextFrameWithoutASecondRequest) {
    JvsInputState s;
    m_source.Append(s);
    s.trigger = true;
    m_source.Append(s);
    PowerOn();
    Frame();
    LbbConfig config = LbbGetConfig();
    config.ackLatencyUsec = 20000;  // answers come 20 ms after the request
    LbbSetConfig(config);

    // The steps of Frame are written out without its clock advance, so the poll itself has to wait
    // until the deadline. The bounds below leave 2 ms for clock reads made before the measurement
    // and 20 ms for those made during it.
    CBoard::UpdateOutputs();
    BoardIoStartRequests();
    const int64_t before = m_clock.Peek();
    BoardIoPoll();
    // The frame waited for the deadline and not much longer.
    EXPECT_GE(m_clock.Peek() - before, AM_JVS_FRAME_WAIT_USEC - 2 * kStep);
    EXPECT_LE(m_clock.Peek() - before, AM_JVS_FRAME_WAIT_USEC + 20 * kStep);
    EXPECT_EQ(Node(0).pending, 1);
    EXPECT_EQ(Node(0).player1.current, 0);  // held
    EXPECT_EQ(S().consecutiveFailures, 0);  // a time-out is not an error

    Frame();  // no new request: the late answer is taken
    // Two samples are the first frame's and the late one's. A third would mean that a new request
    // had gone out while the old one was pending.
    EXPECT_EQ(m_node.Samples(), 2u);
    EXPECT_EQ(Node(0).pending, 0);
    EXPECT_EQ(Node(0).player1.pressed, BOARD_IO_P1_TRIGGER);

    // A node that never answers stalls only the frame of its request.
    config.holdAcks = true;
    LbbSetConfig(config);
    // This frame sends the request and may wait up to the deadline. In the three measured frames
    // the deadline is long past, so each may cost its own 16683 us plus at most five clock reads.
    Frame();
    for (int i = 0; i < 3; ++i) {
        const int64_t start = m_clock.Peek();
        Frame();
        EXPECT_LE(m_clock.Peek() - start, kFrameUsec + 5 * kStep);
    }
    EXPECT_EQ(BoardIoTooManyErrors(), 0);
}

TEST_F(BoardIoTest, KnockingPulsesEveryThirdFrameWhileRaised) {
    PowerOn();
    std::string pulses, accepted;
    for (int frame = 1; frame <= 7; ++frame) {
        // The call answers whether the pulse was accepted. The request is taken in frames 1, 4 and
        // 7 and refused in the two between, and the bit is gone from the output word after each
        // Frame, so the caller has to ask again every frame.
        accepted += CBoard::SetGunKnocking(1) ? '1' : '0';
        Frame();
        pulses += (m_node.OutputWord() & BOARD_OUT_GUN_KNOCK) ? '1' : '0';
        EXPECT_EQ(CBoard::GetOutputs() & BOARD_OUT_GUN_KNOCK, 0u);
    }
    EXPECT_EQ(pulses, "1001001");
    EXPECT_EQ(accepted, "1001001");

    CBoard::SetStartLamp(1);
    CBoard::SetCabinetPanel(1);
    CBoard::SetCabinetLeds(0x3F);
    Frame();
    // The word is built from the six LED bits shifted up by nine (0x3F becomes 0x7E00), the panel
    // bit 0x8000 and the start lamp bit 0x0080. With LED 0 alone and the lamp off, 0x0200 + 0x8000
    // gives the 0x8200 below.
    EXPECT_EQ(m_node.OutputWord(), 0xFE80u);
    CBoard::SetCabinetLeds(0x01);
    CBoard::SetStartLamp(0);
    Frame();
    EXPECT_EQ(m_node.OutputWord(), 0x8200u);
}

TEST_F(BoardIoTest, InTestModeCoinsAreNotCreditedAndTheNextReadingIsABaseline) {
    JvsInputState s;
    m_source.Append(s);
    s.coins[0] = 1;
    m_source.Append(s);  // inserted in test mode
    s.coins[0] = 0;
    m_source.Append(s);  // first reading after test mode
    s.coins[0] = 1;
    m_source.Append(s);
    PowerOn();
    Frame();
    ASSERT_NE(CBoard::SetTestMode(1), nullptr);
    Frame();
    EXPECT_EQ(Text(), "0 ");
    CBoard::SetTestMode(0);
    Frame();
    // The node's counter went from 0 to 1 during test mode. Comparing this reading with the one
    // before test mode would credit that coin now; taking it as the new baseline means that just
    // the step from 1 to 2 in the next frame counts.
    EXPECT_EQ(Text(), "0 ");
    Frame();
    EXPECT_EQ(Text(), "1 ");
}

TEST_F(BoardIoTest, CounterWrapEventDecreasesTheNodesCoinCounter) {
    JvsInputState s;
    m_source.Append(s);
    s.coins[0] = 1;
    m_source.Append(s);
    m_node.SetCoinCount(1, 0x00FF);
    PowerOn();
    Frame();  // baseline 0x00FF
    // 0x00FF + 1 = 0x0100, so the counter's high byte is no longer zero. The board asks the node
    // to subtract 0x0100, which leaves 0, and must then accept the drop from 0x0100 to 0 without
    // counting it as coins.
    Frame();  // 0x0100: one coin, and the counter's high byte is handed back
    EXPECT_EQ(Text(), "1 ");
    Frame();  // the decrease travels with this frame's request
    EXPECT_EQ(m_node.CoinCount(1), 0u);
    Frame();
    EXPECT_EQ(Text(), "1 ");  // the decrease is not a coin
}

TEST_F(BoardIoTest, WithoutBaseBoardThereIsNoTrafficAndTheCreditRecordIsNotWritten) {
    LbbConfig config = LbbGetConfig();
    // A driver that leaves the command area to the library, which cannot reset it.
    const uint8_t library[4] = {0, 0, 0, 0};
    std::memcpy(config.version, library, 4);
    config.resetFails = true;
    LbbSetConfig(config);
    PowerOn();
    // PowerOn has passed, so a missing base board does not stop the program: polling runs, but the
    // bus was never started and the attached node is not sampled.
    EXPECT_EQ(S().baseBoardReady, 0);
    EXPECT_EQ(S().jvsResult, -1);
    EXPECT_EQ(S().nodeCount, 0);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(m_node.Samples(), 0u);
    EXPECT_EQ(Node(0).player1.current, 0);
    EXPECT_EQ(Node(0).channel[0].current, 0);
    EXPECT_EQ(S().credit.players[0].coinsPerCredit, 1);  // defaults
}

TEST_F(BoardIoTest, RegionRuleSetsTheMaximumCreditAndForcesOnePlayer) {
    struct Case {
        // Regions 0, 1 and 2 have a fixed maximum that replaces the stored value in both
        // directions: region 1 lowers 50 to 24, region 2 raises 9 to 24. Region 3 keeps the stored
        // 50.
        uint8_t region, stored, expected;
    } cases[] = {{0, 50, 9}, {1, 50, 24}, {2, 9, 24}, {3, 50, 50}, {0, 9, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.region));
        SysCoinRecord coin = CoinRecord(1, c.stored);
        coin.coin.players = 4;
        coin.coin.serviceLimit = 3;
        {
            StoredRecords stored;
            stored.Write(AM_SYSREC_MAIN_BOARD, MainBoard(c.region));
            stored.Write(AM_SYSREC_COIN, coin);
        }
        PowerOn();
        EXPECT_EQ(S().coin.coin.maxCredits, c.expected);
        EXPECT_EQ(S().coin.coin.players, 1);
        EXPECT_EQ(S().coin.coin.serviceLimit, 9);
        SysCoinRecord written{};
        {
            StoredRecords stored;
            // Reads the record back from backup memory, which shows that the corrected values were
            // also stored and not just used in this run.
            ASSERT_EQ(stored.Read(AM_SYSREC_COIN, &written), 0);
        }
        EXPECT_EQ(written.coin.maxCredits, c.expected);
        EXPECT_EQ(written.coin.players, 1);
        // The state directory is shared by all cases, so the board must be down before the next
        // case stores its own two records over these.
        PowerOff();
    }
}

TEST_F(BoardIoTest, CabinetMovedToAnotherRegionResetsTheGameRecords) {
    {
        StoredRecords stored;
        stored.Write(AM_SYSREC_MAIN_BOARD, MainBoard(0));
    }
    PowerOn();
    CBackupMgr::Create(640, 480);
    CBackupMgr::Load();
    // A marker value: the reset check at the end proves something just as long as 4 is not the
    // default difficulty.
    CBackupMgr::GetSettings()->versusDifficulty = 4;
    CBackupMgr::MarkSettingsDirty();
    ASSERT_EQ(CBackupMgr::Save(), 0);
    // Drops the copy in memory, so that the next Load has to take the settings from backup memory.
    CBackupMgr::Destroy();
    PowerOff();

    // Same region: the settings are kept.
    PowerOn();
    CBackupMgr::Create(640, 480);
    CBackupMgr::Load();
    EXPECT_EQ(CBackupMgr::GetSettings()->versusDifficulty, 4);
    EXPECT_EQ(S().coin.coin.maxCredits, 9);
    CBackupMgr::Destroy();
    PowerOff();

    {
        StoredRecords stored;
        stored.Write(AM_SYSREC_MAIN_BOARD, MainBoard(1));
    }
    PowerOn();
    EXPECT_EQ(S().mainBoard.region, 1);
    CBackupMgr::Create(640, 480);
    CBackupMgr::Load();
    // The settings carry the region they were saved under. It was 0 and the main board now says 1,
    // so the game settings return to their defaults and take over the new region.
    EXPECT_EQ(CBackupMgr::GetSettings()->region, 1);
    EXPECT_EQ(CBackupMgr::GetSettings()->versusDifficulty,
              BackupDefaultSettings().versusDifficulty);
    EXPECT_EQ(S().coin.coin.maxCredits, 24);
}

TEST_F(BoardIoTest, FreshBackupMemoryGetsTheDefaultRecordsWrittenBack) {
    PowerOn();
    SysNetworkRecord network{}, expected;
    SysCoinRecord coin{};
    SysCreditRecord credit{};
    {
        StoredRecords stored;
        ASSERT_EQ(stored.Read(AM_SYSREC_MAIN_NETWORK, &network), 0);
        ASSERT_EQ(stored.Read(AM_SYSREC_COIN, &coin), 0);
        ASSERT_EQ(stored.Read(AM_SYSREC_CREDIT, &credit), 0);
        // The main-board record is never written back.
        SysMainBoardRecord main{};
        // Here the failed read is the expected result, so the call's own code is checked for being
        // nonzero.
        EXPECT_NE(stored.Read(AM_SYSREC_MAIN_BOARD, &main), 0);
    }
    amSysDataInitMainNetwork(&expected);
    EXPECT_EQ(network.m_IpAddress, expected.m_IpAddress);
    EXPECT_EQ(coin.coin.players, 1);
    // Compares the whole records byte for byte, so the copy in use and the stored one must agree
    // in every field, not just in the players count.
    EXPECT_EQ(std::memcmp(&S().coin, &coin, sizeof coin), 0);
    EXPECT_EQ(std::memcmp(S().mainBoard.boardId, AM_SYSDATA_DEFAULT_BOARD_ID, 16), 0);
}

TEST_F(BoardIoTest, RecordReadFromTheMirrorIsKeptNotReplacedByDefaults) {
    SysCoinRecord coin = CoinRecord(3);
    {
        StoredRecords stored;
        stored.Write(AM_SYSREC_MAIN_BOARD, MainBoard(0));
        stored.Write(AM_SYSREC_COIN, coin);
        // Damage the primary copy.
        const uint8_t junk[4] = {1, 2, 3, 4};
        // Entry 0 of the table is the primary copy. Four bytes inside it are overwritten directly
        // in the EEPROM, past the record layer, so the mirror keeps the good contents.
        ASSERT_EQ(amEepromWrite(junk, AmSystemRecordTable[AM_SYSREC_COIN][0].address + 40, 4), 0);
    }
    PowerOn();
    EXPECT_EQ(S().coin.coin.coinToCredit, 3);
    SysCoinRecord primary{};
    {
        StoredRecords stored;
        // This reads the one copy it is given, so a value of 3 shows that the primary itself was
        // rewritten; the ordinary read could have taken it from the mirror.
        ASSERT_EQ(amBackupRecordReadOne(&AmSystemRecordTable[AM_SYSREC_COIN][0], &primary), 0);
    }
    EXPECT_EQ(primary.coin.coinToCredit, 3);  // repaired from the mirror
}

TEST_F(BoardIoTest, UnreadableEepromKeepsTheStoredRecordsAndWritesNothing) {
    SysCoinRecord coin = CoinRecord(3);
    {
        StoredRecords stored;
        stored.Write(AM_SYSREC_MAIN_BOARD, MainBoard(1));
        stored.Write(AM_SYSREC_COIN, coin);
    }
    PlatformI2cTakeWrites();
    DebugCapture capture(1);
    PlatformI2cFailTransfers(-1);  // every EEPROM transfer fails
    m_bus.Attach(&m_node);
    m_attached = true;
    // The start is spelled out because PowerOn ends by emptying the list of I2C writes, which is
    // the very list this test has to check.
    CBoard::Create();
    CBoard::StartIo();
    ASSERT_EQ(CBoard::InitDevices(), 0);
    PlatformI2cFailTransfers(0);
    // A failed read is not the same as an empty memory. Writing defaults back here would destroy
    // the operator's settings after a passing bus fault.
    EXPECT_TRUE(PlatformI2cTakeWrites().empty());
    EXPECT_TRUE(capture.Contains("could not be read"));
    // This run goes on the defaults...
    EXPECT_EQ(S().coin.coin.coinToCredit, 1);
    // The stored region 1 would have made this 24, so 9 shows that the main-board record was not
    // used either.
    EXPECT_EQ(S().coin.coin.maxCredits, 9);
    // ...and the stored records are as they were.
    SysCoinRecord after{};
    SysMainBoardRecord main{};
    {
        StoredRecords stored;
        ASSERT_EQ(stored.Read(AM_SYSREC_COIN, &after), 0);
        ASSERT_EQ(stored.Read(AM_SYSREC_MAIN_BOARD, &main), 0);
    }
    EXPECT_EQ(after.coin.coinToCredit, 3);
    EXPECT_EQ(main.region, 1);
}

TEST(BoardFlags, PollingNeedsTheBoardEnabled) {
    SetBoardEnabled(0);
    SetBoardPolling(1);
    EXPECT_EQ(IsBoardPolling(), 0);
    SetBoardEnabled(1);
    EXPECT_EQ(IsBoardPolling(), 0);  // the request above was ignored
    // Any nonzero value counts as on and reads back as 1.
    SetBoardPolling(5);
    EXPECT_EQ(IsBoardPolling(), 1);
    SetBoardEnabled(0);
    EXPECT_EQ(IsBoardPolling(), 0);
    // With the board disabled the pointer calls answer null, and InitDevices still reports
    // success, so a program without a board can go through the same start-up.
    EXPECT_EQ(CBoard::GetState(0), nullptr);
    EXPECT_EQ(CBoard::GetJvsNode(0), nullptr);
    EXPECT_EQ(CBoard::SetTestMode(1), nullptr);
    EXPECT_EQ(CBoard::InitDevices(), 0);
    EXPECT_EQ(CBoard::StartPolling(), 0);
    // Enabled once more just so that the polling request below is not ignored; the flags are
    // global and would otherwise carry over into the next test.
    SetBoardEnabled(1);
    SetBoardPolling(0);
    SetBoardEnabled(0);
}

TEST(BoardOutputs, LedsLampAndPanelBitsAreIndependent) {
    CBoard::Create();
    CBoard::SetStartLamp(1);
    CBoard::SetCabinetPanel(1);
    CBoard::SetGunKnocking(1);
    CBoard::SetCabinetLeds(0x3F);
    // The six LED bits give 0x7E00, the panel 0x8000, the lamp 0x0080 and the knock 0x0040,
    // together 0xFEC0. Next, 0xC1 is cut to 0x01, so the LED part becomes 0x0200 and the other
    // three bits stay: 0x82C0.
    EXPECT_EQ(CBoard::GetOutputs(), 0xFEC0u);
    CBoard::SetCabinetLeds(0xC1);  // only the low six bits count
    EXPECT_EQ(CBoard::GetOutputs(), 0x82C0u);
    CBoard::SetStartLamp(0);
    CBoard::SetCabinetPanel(0);
    CBoard::SetGunKnocking(0);
    EXPECT_EQ(CBoard::GetOutputs(), 0x0200u);
    // Replaces the whole word without masking, including bits that none of the setters above use.
    CBoard::SetOutputs(0x12345678);
    EXPECT_EQ(CBoard::GetOutputs(), 0x12345678u);
    CBoard::Create();  // resets
    EXPECT_EQ(CBoard::GetOutputs(), 0u);
    EXPECT_EQ(CBoard::GetKnockCounter(), 0);
    EXPECT_EQ(CBoard::IsReady(), 1);
    CBoard::Finalize();
}
