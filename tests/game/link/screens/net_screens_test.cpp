// The sorry screen and the link-error mode on our bank 313 over a link in
// memory: the items drawn, the messages by type, the timer that runs only
// while the link is checked, the peers' agreement and the time-outs; the
// error mode's digit by the error's number.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "engine/archive/bank_stems.h"
#include "engine/data_bank/data_bank.h"
#include "game/flow/root/system_root.h"
#include "game/link/screens/net_error_mode.h"
#include "game/link/screens/net_sorry_task.h"
#include "tests/game/link/link_fixture.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tools/formats/link_spr_bank.h"

namespace {

class NetScreenTest : public HudTaskTest {
protected:
    void SetUp() override {
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CBackupMgr::Create(1280, 768);
        CBackupMgr::Load();
        CBackupMgr::GetSettings()->communicationMode = 1;
        static const SRootProbes probes = {[] { return 0u; }, [] { return 1; }, [] {}, [](MlTask*) {}};
        TSystemRoot::SetProbes(&probes);
        m_modeRoot = new TSystemRoot(&m_modeSystem, link_test::g_modes, 4);
        ASSERT_TRUE(LinkSprBankWrite(m_dir.Path()));
        SetFrameStep(1.0f);
    }
    void TearDown() override {
        LinkPeer::Get().SetState(0);
        delete m_modeRoot;
        TSystemRoot::SetProbes(nullptr);
        CBackupMgr::Destroy();
        HudTaskTest::TearDown();
    }
    // The link's step, then the task passes.
    void Frame() {
        CPrivateNetworkMgr::Exec();
        HudTaskTest::Frame();
    }
    LinkPeer& Peer() { return LinkPeer::Get(); }
    // The peer's record, in sequence.
    void PeerSends(int32_t type) {
        const std::vector<uint8_t> r = LinkRecord(type);
        Peer().Receive(r.data(), int32_t(r.size()));
    }
    // The bank items of the lists drawn by one draw of the task, by their
    // markers, in drawing order.
    std::vector<int> DrawnItems(MlTask* task) {
        m_recorder->lists.clear();
        task->Draw();
        const float scale =
            std::string(DataBank_GetName(LINK_SPR_BANK)) == DataBankStem(LINK_SPR_BANK + 2) ? 0.5f : 1.0f;
        std::vector<int> items;
        for (size_t l = 0; l < m_recorder->lists.size(); ++l) {
            const HyPrimVertex& v = FirstVertex(l);
            for (int item = 0; item < LINK_SPR_ITEMS; ++item) {
                if (std::abs(v.x - scale * LinkSprMarkerX(item)) < 0.5f && std::abs(v.y - scale * 4.0f) < 0.5f)
                    items.push_back(item);
            }
        }
        return items;
    }
    static bool Finished(const MlTask* t) { return (t->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }

    MlTaskSystem m_modeSystem;
    TSystemRoot* m_modeRoot = nullptr;
};

class SorryScreenTest : public NetScreenTest {
protected:
    // Frames until the sorry screen is in the state (at most `limit`).
    int32_t RunUntil(CNetSorryTask* sorry, const std::string& state, int32_t limit) {
        int32_t n = 0;
        for (; n < limit && sorry->GetStateName() != state; ++n) Frame();
        return n;
    }
};

TEST_F(SorryScreenTest, BothCabinetsAgreeThenTheMessageOfTheTypeShowsForOneHundredTwentyOneFrames) {
    struct Case {
        int32_t type;
        std::vector<int> finishItems;  // drawn while it finishes
    };
    for (const Case& c : {Case{0, {12}}, Case{1, {12, 13}}, Case{2, {12, 15}}, Case{3, {12, 14}}}) {
        SCOPED_TRACE(c.type);
        Peer().SetState(CPrivateNetworkMgr::STATE_OFF);
        CNetSorryTask* sorry = CNetSorryTask::Create(m_root, c.type);
        ASSERT_NE(sorry, nullptr);
        EXPECT_EQ(sorry->GetStateName(), std::string("CNetSorryTask::Wait"));
        ASSERT_LT(RunUntil(sorry, "CNetSorryTask::Check", 30), 30);
        EXPECT_EQ(CPrivateNetworkMgr::IsState4(), 1);  // the screen checks the link again
        EXPECT_EQ(DrawnItems(sorry), std::vector<int>{12});
        // The link comes up: the screen says so to the peer every frame.
        LinkTestAccess::Force(&Peer().transport, CPrivateNetworkMgr::STATE_NON_SYNCH_ON, 0);
        Frame();
        Frame();
        EXPECT_EQ(sorry->GetStateName(), std::string("CNetSorryTask::WaitSorryOK"));
        Frame();
        EXPECT_GE(Peer().SentCount(LINK_RECORD_SORRY_OK), 2);
        EXPECT_EQ(sorry->GetStateName(), std::string("CNetSorryTask::WaitSorryOK"));
        PeerSends(LINK_RECORD_SORRY_OK);
        EXPECT_EQ(sorry->GetOkFlag(), 1);
        Frame();
        Frame();
        ASSERT_EQ(sorry->GetStateName(), std::string("CNetSorryTask::Finish"));
        EXPECT_EQ(DrawnItems(sorry), c.finishItems);
        int32_t frames = 1;
        for (; frames < 200 && !Finished(sorry); ++frames) Frame();
        EXPECT_EQ(frames, 122);  // 121 frames of Finish, then End sets the bit
        EXPECT_EQ(sorry->GetStateName(), std::string("CNetSorryTask::End"));
        EXPECT_EQ(CPrivateNetworkMgr::IsError(), 0);
        sorry->Kill();
        Frame();
    }
}

TEST_F(SorryScreenTest, TheTimerRunsOnlyInCheckAndWaitSorryOKAndItsLineBlinks) {
    Peer().SetState(CPrivateNetworkMgr::STATE_OFF);
    // Without its bank the screen waits and its timer stands.
    for (int32_t file = LINK_SPR_BANK; file <= LINK_SPR_BANK + 2; ++file)
        std::remove(m_dir.File(std::string(DataBankStem(file)) + ".bnk").c_str());
    CNetSorryTask* sorry = CNetSorryTask::Create(m_root, 1);
    for (int32_t f = 0; f < 50; ++f) Frame();
    EXPECT_EQ(sorry->GetStateName(), std::string("CNetSorryTask::Wait"));
    EXPECT_EQ(sorry->GetTimer(), 600);
    EXPECT_TRUE(DrawnItems(sorry).empty());
    sorry->Kill();
    Frame();

    ASSERT_TRUE(LinkSprBankWrite(m_dir.Path()));
    sorry = CNetSorryTask::Create(m_root, 1);
    const int32_t waited = RunUntil(sorry, "CNetSorryTask::Check", 30);
    ASSERT_LT(waited, 30);
    struct Case {
        int32_t frames;  // more frames
        int32_t timer;
        const char* line;
    };
    // Check's first frame has run: 599 left.
    for (const Case& c : {Case{0, 599, "NETWORK CHECK        9"}, Case{9, 590, "NETWORK CHECK        9"},
                          Case{10, 580, "NETWORK CHECK    -   9"}, Case{100, 480, "NETWORK CHECK    -   8"}}) {
        for (int32_t f = 0; f < c.frames; ++f) Frame();
        EXPECT_EQ(sorry->GetTimer(), c.timer);
        std::string line = c.line;
        line.resize(41, ' ');
        ASSERT_EQ(sorry->GetText().Count(), 1);
        EXPECT_EQ(sorry->GetText().At(0).text, line);
        EXPECT_EQ(sorry->GetText().At(0).x, 430);
        EXPECT_EQ(sorry->GetText().At(0).y, 680);
    }
}

// A type-1 screen whose time runs out with no link error recorded: the link
// turns to Error with the check's time-out, so that the link-error screen
// never shows 7000, the number of "no error".
TEST_F(SorryScreenTest, ATypeOneTimeOutTurnsTheLinkToErrorAndTheRootToModeSeven) {
    Peer().SetState(CPrivateNetworkMgr::STATE_OFF);
    CNetSorryTask* sorry = CNetSorryTask::Create(m_root, 1);
    ASSERT_LT(RunUntil(sorry, "CNetSorryTask::Check", 30), 30);
    int32_t frames = 1;
    for (; frames < 700 && CPrivateNetworkMgr::IsError() == 0; ++frames) Frame();
    EXPECT_EQ(frames, 600);
    EXPECT_EQ(sorry->GetTimer(), 0);
    EXPECT_EQ(m_modeRoot->GetRequestPending(), 1);
    EXPECT_EQ(m_modeRoot->GetRequestedMode(), 7);
    EXPECT_FALSE(Finished(sorry));
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), NET_ERROR_CHECK_TIMEOUT);
    EXPECT_EQ(GetErrorName(CPrivateNetworkMgr::GetErrorCode()).number, 6381);
}

TEST_F(SorryScreenTest, OtherTypesRunningOutOfTimeShowTheirMessageAndFinish) {
    for (int32_t type : {0, 2, 3}) {
        SCOPED_TRACE(type);
        Peer().SetState(CPrivateNetworkMgr::STATE_OFF);
        CNetSorryTask* sorry = CNetSorryTask::Create(m_root, type);
        ASSERT_LT(RunUntil(sorry, "CNetSorryTask::Check", 30), 30);
        EXPECT_EQ(RunUntil(sorry, "CNetSorryTask::Finish", 700), 600);
        const int32_t item = CNetSorryTask::MessageItem(type);
        const std::vector<int> shown = item < 0 ? std::vector<int>{12} : std::vector<int>{12, item};
        EXPECT_EQ(DrawnItems(sorry), shown);
        EXPECT_EQ(RunUntil(sorry, "CNetSorryTask::End", 200), 121);
        EXPECT_TRUE(Finished(sorry));
        EXPECT_EQ(CPrivateNetworkMgr::IsError(), 0);
        EXPECT_EQ(m_modeRoot->GetRequestPending(), 0);
        sorry->Kill();
        Frame();
    }
}

TEST_F(SorryScreenTest, ASecondFaultDuringTheCheckIsCheckedAgainAndTheLinkComesBack) {
    Peer().SetState(CPrivateNetworkMgr::STATE_OFF);
    CNetSorryTask* sorry = CNetSorryTask::Create(m_root, 1);
    ASSERT_LT(RunUntil(sorry, "CNetSorryTask::Check", 30), 30);
    ASSERT_EQ(CPrivateNetworkMgr::IsState4(), 1);
    for (int32_t fault = 0; fault < 2; ++fault) {
        SCOPED_TRACE(fault);
        for (int32_t f = 0; f < 36; ++f) Frame();  // 0.6 s apart
        // A packet lost on the way: the next one's sequence skips one.
        Peer().transport.Push(LinkPacket(1000, LinkRecord(LINK_RECORD_KEEP_ALIVE).data(), 4));
        Peer().transport.Push(LinkPacket(1002, LinkRecord(LINK_RECORD_KEEP_ALIVE).data(), 4));
        CPrivateNetworkMgr::Receive();
        EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_OFF);
        Frame();
        EXPECT_EQ(CPrivateNetworkMgr::IsState4(), 1);  // checked again
        EXPECT_EQ(sorry->GetStateName(), std::string("CNetSorryTask::Check"));
    }
    // The link is clean again: both agree and the screen finishes, no error.
    LinkTestAccess::Force(&Peer().transport, CPrivateNetworkMgr::STATE_NON_SYNCH_ON, 0);
    ASSERT_LT(RunUntil(sorry, "CNetSorryTask::WaitSorryOK", 5), 5);
    PeerSends(LINK_RECORD_SORRY_OK);
    EXPECT_LT(RunUntil(sorry, "CNetSorryTask::End", 200), 200);
    EXPECT_GT(sorry->GetTimer(), 0);
    EXPECT_EQ(CPrivateNetworkMgr::IsError(), 0);
    EXPECT_EQ(m_modeRoot->GetRequestPending(), 0);
}

TEST_F(SorryScreenTest, OnceItsTimerRanOutTheScreenNoLongerChecks) {
    Peer().SetState(CPrivateNetworkMgr::STATE_OFF);
    CNetSorryTask* sorry = CNetSorryTask::Create(m_root, 2);
    ASSERT_LT(RunUntil(sorry, "CNetSorryTask::Check", 30), 30);
    for (int32_t f = 0; f < 598; ++f) Frame();
    ASSERT_EQ(sorry->GetTimer(), 1);
    CPrivateNetworkMgr::FatalError(NET_ERROR_PACKETLOST, "here", 1);
    Frame();
    EXPECT_EQ(sorry->GetTimer(), 0);
    EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_OFF);
}

TEST_F(SorryScreenTest, ASorryOKRecordWithoutASorryScreenChangesNothing) {
    Peer().SetState(CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
    CNetSorryTask* sorry = CNetSorryTask::Create(m_root, 1);
    sorry->Kill();
    Frame();  // gone: its flag is no longer the link's
    const int32_t sent = Peer().SentCount(LINK_RECORD_SORRY_OK);
    PeerSends(LINK_RECORD_SORRY_OK);
    Frame();
    EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 0);
    EXPECT_EQ(Peer().SentCount(LINK_RECORD_SORRY_OK), sent);
}

class ErrorModeTest : public NetScreenTest {};

TEST_F(ErrorModeTest, TheLastDigitOfTheErrorsNumberPicksTheItemShown) {
    struct Case {
        int32_t code;
        int32_t digit;
    };
    for (const Case& c : {Case{NET_ERROR_PACKETLOST, 9}, Case{NET_ERROR_CONNECTION_TIMEOUT, 1},
                          Case{NET_ERROR_NONE, 0}, Case{NET_ERROR_DIFFERENT_RESOLUTION, 3},
                          Case{99, 0}}) {  // a code outside the table reads as UNKNOWN, 6380
        SCOPED_TRACE(c.code);
        Peer().SetState(CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
        if (c.code != NET_ERROR_NONE) CPrivateNetworkMgr::FatalError(c.code, "somewhere", 42);
        CNetErrorMode* mode = static_cast<CNetErrorMode*>(CNetErrorModeCreate(m_root));
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->GetCode(), c.code);
        EXPECT_STREQ(mode->GetFile(), c.code != NET_ERROR_NONE ? "somewhere" : "None");
        EXPECT_EQ(mode->GetLine(), c.code != NET_ERROR_NONE ? 42 : 0);
        EXPECT_EQ(mode->GetDigit(), c.digit);
        EXPECT_EQ(mode->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
        HudTaskTest::Frame();  // the bank is loaded within the first frame
        EXPECT_EQ(mode->GetPhase(), 1);
        EXPECT_NE(mode->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
        EXPECT_EQ(DrawnItems(mode), (std::vector<int>{0, c.digit + 1, 11}));
        mode->Kill();
        HudTaskTest::Frame();
    }
}

TEST_F(ErrorModeTest, TheErrorModeNeverFinishes) {
    Peer().SetState(CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
    CPrivateNetworkMgr::FatalError(NET_ERROR_PACKETLOST, "networkmgr", 1);
    auto* mode = new CNetErrorMode(m_root, -1234);  // the second form: the digit of the number given
    EXPECT_EQ(mode->GetDigit(), 4);
    EXPECT_STREQ(mode->GetFile(), "None");
    EXPECT_EQ(mode->GetCode(), NET_ERROR_PACKETLOST);
    for (int32_t f = 0; f < 300; ++f) Frame();
    EXPECT_FALSE(Finished(mode));
    EXPECT_EQ(DrawnItems(mode), (std::vector<int>{0, 5, 11}));
}

}  // namespace
