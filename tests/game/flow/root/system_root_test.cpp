// The root task on a recording mode table: two-frame switches, the later
// request winning, frame limits, the test switch, the I/O-board watch and
// the error screen's animation choice.
#include "game/flow/root/system_root.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/io/board.h"
#include "game/flow/root/jvs_err.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "tests/support/debug_capture.h"
#include "tests/support/task_frame.h"

namespace {

// What happened to mode tasks, in order: "create N", "kill N", "delete N".
std::vector<std::string> g_rootEvents;
// The probes are captureless lambdas, which reach no fixture member, so what they read and count
// lives in these globals; SetUp resets them.
uint32_t g_rootSwitches = 0;
int g_rootBoardReady = 1;
int g_rootQuits = 0;

class RecordedModeTask : public ApTask {
public:
    RecordedModeTask(MlTask* parent, int32_t mode) : ApTask(parent), m_mode(mode) {
        g_rootEvents.push_back("create " + std::to_string(mode));
    }
    ~RecordedModeTask() override { g_rootEvents.push_back("delete " + std::to_string(m_mode)); }
    // Logging here before the base Kill, and the deletion from the destructor, lets the tests see
    // a task's kill and its delete as two events in their real order.
    void Kill() override {
        g_rootEvents.push_back("kill " + std::to_string(m_mode));
        ApTask::Kill();
    }

private:
    int32_t m_mode;
};

template <int32_t N>
MlTask* RecordedCreate(MlTask* parent) {
    return new RecordedModeTask(parent, N);
}

// A row holds the creator, the frame limit and the next mode: mode 5 goes back to 4, and modes 6
// and 7 name none (-1).
SAppMode g_rootTable[APP_MODE_COUNT] = {
    {RecordedCreate<0>, 0, 1},  {RecordedCreate<1>, 0, 2},  {RecordedCreate<2>, 0, 3},
    {RecordedCreate<3>, 0, 4},  {RecordedCreate<4>, 0, 5},  {RecordedCreate<5>, 0, 4},
    {RecordedCreate<6>, 0, -1}, {RecordedCreate<7>, 0, -1},
};

class SystemRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_rootEvents.clear();
        g_rootSwitches = 0;
        g_rootBoardReady = 1;
        g_rootQuits = 0;
        static const SRootProbes probes = {[] { return g_rootSwitches; },
                                           [] { return g_rootBoardReady; }, [] { ++g_rootQuits; },
                                           [](MlTask*) {}};
        // Probes and limits come before the root, whose constructor already creates mode 0's task.
        // The limits are cleared because one test writes into this shared table.
        TSystemRoot::SetProbes(&probes);
        for (SAppMode& row : g_rootTable) row.frameLimit = 0;
        m_root = new TSystemRoot(&m_system, g_rootTable, 0);
    }
    void TearDown() override {
        // The root goes while the probes are still set. The board switch and error kind outlive
        // the fixture, so they are put back for the next test.
        delete m_root;
        TSystemRoot::SetProbes(nullptr);
        SetBoardEnabled(0);
        CBoard::SetIoErrorKind(0);
    }
    void Frame() { TaskSystemFrame(m_system); }
    // Frames up to and including the creation of the mode's task.
    void SwitchTo(int32_t mode) {
        // The first frame kills the old task and the second creates the new one, so the mode has
        // already run one counted frame on return. A failed ASSERT leaves only this helper.
        m_root->RequestMode(mode);
        Frame();
        Frame();
        ASSERT_EQ(m_root->GetMode(), mode);
    }

    MlTaskSystem m_system;
    TSystemRoot* m_root = nullptr;
};

TEST_F(SystemRootTest, AModeChangeKillsInTheNextFrameAndCreatesInTheOneAfter) {
    EXPECT_EQ(m_root->GetId(), 1u);
    EXPECT_EQ(AppGetRootTask(), m_root);
    EXPECT_EQ(g_rootEvents, (std::vector<std::string>{"create 0"}));
    AppRequestNextModeFrom(m_root->GetModeTask());  // frame n
    EXPECT_EQ(m_root->GetRequestPending(), 1);
    Frame();  // n + 1: killed and deleted
    EXPECT_EQ(g_rootEvents, (std::vector<std::string>{"create 0", "kill 0", "delete 0"}));
    EXPECT_EQ(m_root->GetModeTask(), nullptr);
    EXPECT_EQ(m_root->GetMode(), 0);
    Frame();  // n + 2: created
    EXPECT_EQ(g_rootEvents.back(), "create 1");
    EXPECT_EQ(m_root->GetMode(), 1);
    EXPECT_EQ(AppGetModeFrom(m_root->GetModeTask()), 1);
    EXPECT_EQ(m_root->GetRequestPending(), 0);
    EXPECT_EQ(m_root->GetFramesInMode(), 1) << "counted by the Finish of the creating frame";
}

TEST_F(SystemRootTest, TheLaterOfTwoRequestsWinsAndBadModesAreRefused) {
    AppRequestMode(3);
    Frame();
    // Mode 0's task is already killed for the request of mode 3, yet mode 5 still replaces it
    // before the creation. The refused 8 and -1 must leave that 5 in place.
    AppRequestMode(5);
    {
        DebugCapture capture;
        AppRequestMode(8);
        AppRequestMode(-1);
        EXPECT_TRUE(capture.Contains("no mode 8"));
        EXPECT_TRUE(capture.Contains("no mode -1"));
    }
    Frame();
    EXPECT_EQ(AppGetMode(), 5);
    EXPECT_EQ(g_rootEvents.back(), "create 5");
    AppRequestNextMode();
    Frame();
    Frame();
    EXPECT_EQ(AppGetMode(), 4) << "mode 5's next is 4";
}

TEST_F(SystemRootTest, FrameLimitsRequestTheNextModeByThemselves) {
    for (int frame = 0; frame < 10; ++frame) Frame();
    EXPECT_EQ(m_root->GetMode(), 0) << "limit 0: never";
    g_rootTable[2].frameLimit = 3;
    // SwitchTo returns with one frame counted, so two more reach the limit of 3 and raise the
    // request; the two after that make the switch. GetFrameLimit(-1) gives the current mode's
    // limit, and 9 has no row and reads 0.
    SwitchTo(2);
    EXPECT_EQ(m_root->GetFrameLimit(-1), 3);
    EXPECT_EQ(m_root->GetFrameLimit(9), 0);
    Frame();
    Frame();  // frames in mode 3: the request
    EXPECT_EQ(m_root->GetRequestPending(), 1);
    Frame();
    Frame();
    EXPECT_EQ(m_root->GetMode(), 3);
}

TEST_F(SystemRootTest, TheTestSwitchEndsTheProgramExceptInPowerOn) {
    struct Case {
        int32_t mode;
        uint32_t switches;
        int quits;
    } cases[] = {{0, 0x01, 0}, {0, 0x80, 0}, {3, 0x01, 1},   {4, 0x80, 1},
                 {6, 0x81, 1}, {3, 0x02, 0}, {3, 0x10000, 0}};
    // Bits 0x01 and 0x80 end the program, and both together count one quit, not two; mode 0
    // ignores them. The switches are on for one frame and off again, so that SwitchTo's frames for
    // the next case run without them.
    for (const Case& c : cases) {
        if (m_root->GetMode() != c.mode) SwitchTo(c.mode);
        g_rootQuits = 0;
        g_rootSwitches = c.switches;
        Frame();
        g_rootSwitches = 0;
        EXPECT_EQ(g_rootQuits, c.quits) << "mode " << c.mode << " switches " << c.switches;
    }
}

TEST_F(SystemRootTest, TheBoardWatchTurnsToModeSixOnlyWhenItMayFire) {
    struct Case {
        int32_t mode;
        int32_t enabled, polling, ready;
        bool fires;
    } cases[] = {
        {3, 1, 1, 0, true},  {3, 1, 1, 1, false}, {3, 0, 0, 0, false},
        {3, 1, 0, 0, false}, {0, 1, 1, 0, false}, {6, 1, 1, 0, false},
    };
    // The watch fires with the board enabled, polled and not ready, in a mode other than 0 and 6.
    // Prepare is called directly on a mode set by hand, and the pending request is cleared first,
    // so that a request seen afterwards belongs to this case.
    for (const Case& c : cases) {
        SetBoardEnabled(0);
        m_root->SetModeNow(c.mode);
        m_root->SetRequestPending(0);
        SetBoardEnabled(c.enabled);
        SetBoardPolling(c.polling);
        g_rootBoardReady = c.ready;
        DebugCapture capture;
        m_root->Prepare();
        EXPECT_EQ(capture.Contains("JVS_ERROR"), c.fires) << "mode " << c.mode;
        EXPECT_EQ(m_root->GetRequestPending() == 1 && m_root->GetRequestedMode() == 6, c.fires)
            << "mode " << c.mode;
    }
}

// Kinds 0 and 1 have their own pair, kind 3 shows 8 on both shapes, and the others tried, -1
// included, fall back to 3 or 7.
TEST(JvsErrAnimation, ByErrorKindAndScreenShape) {
    struct Case {
        int32_t kind;
        int32_t wide, other;
    } cases[] = {{0, 0, 4}, {1, 1, 5}, {3, 8, 8}, {7, 3, 7}, {2, 3, 7}, {-1, 3, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(CJvsErr::AnimationFor(c.kind, true), c.wide) << c.kind;
        EXPECT_EQ(CJvsErr::AnimationFor(c.kind, false), c.other) << c.kind;
    }
}

}  // namespace

namespace {

// The root's resident tasks include the gimmick manager, right after the
// credit display, so that it lives across every mode: the game main's start
// turns its see-through word on before any set-up exists, and the set-up
// finds the manager with the word still on.
TEST(SystemRootResidents, TheGimmickManagerIsAResidentTaskOfTheRoot) {
    static const SRootProbes probes = {[] { return 0u; }, [] { return 1; }, [] {}, nullptr};
    TSystemRoot::SetProbes(&probes);
    ASSERT_EQ(GimMgrGet(), nullptr);
    MlTaskSystem system;
    TSystemRoot* root = new TSystemRoot(&system, g_rootTable, 0);
    CGimmickMgr* mgr = GimMgrGet();
    // No frame has run yet: the root's constructor alone makes the manager.
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->GetParent(), root);
    ASSERT_NE(root->GetFirstChild(), nullptr);
    EXPECT_EQ(root->GetFirstChild()->GetNext(), mgr) << "second, after the credit display";
    GimMgrSetEnable(1);
    // The game-play set-up's create-or-get finds it.
    EXPECT_EQ(GimMgrCreate(nullptr), mgr);
    EXPECT_EQ(GimMgrGetEnable(), 1);
    // Deleting the root takes its child tasks along, so the global lookup must return null again.
    delete root;
    TSystemRoot::SetProbes(nullptr);
    EXPECT_EQ(GimMgrGet(), nullptr);
}

}  // namespace
