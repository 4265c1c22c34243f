// The attract cycle (and the warning screen, mode 2) on our banks 90, 92, 201, 428 and 429: a task system of
// its own whose root task runs a mode table with the attract controller as
// modes 3 and 5 (start point chosen by the test) and recording stand-ins
// elsewhere; the backup settings on their defaults, the board enabled in the
// region the test picks, the link manager absent and the turns at 0.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/backup/backup_mgr.h"
#include "board/io/board.h"
#include "board/io/board_io.h"
#include "engine/job_queue/job_que.h"
#include "game/flow/advertise/advts_demo.h"
#include "game/flow/advertise/advts_movie.h"
#include "game/flow/advertise/advts_title.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/flow/attract/advts_link.h"
#include "game/flow/credit/credit_ctrl.h"
#include "game/flow/info/advts_info.h"
#include "game/flow/input_command/input_command.h"
#include "game/flow/root/system_root.h"
#include "game/flow/warning/warning_disp.h"
#include "tests/support/link_peer.h"
#include "game/result/ranking/ranking_screen.h"
#include "game/result/rating/rating_screen.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tools/formats/advertise_banks.h"
#include "tools/formats/result_spr_banks.h"

inline int32_t g_attractStartPoint = 0;

inline MlTask* AttractTestCreate(MlTask* parent) { return TAdvtsCtrlCreate(parent, g_attractStartPoint); }
// A mode that only stands there.
class AttractTestMode : public ApTask {
public:
    using ApTask::ApTask;
};
inline MlTask* AttractTestStandIn(MlTask* parent) { return new AttractTestMode(parent); }

inline const SAppMode g_attractTestModes[APP_MODE_COUNT] = {
    {AttractTestStandIn, 0, 1}, {AttractTestStandIn, 0, 2}, {TWarningDispCreate, 0, 3},
    {AttractTestCreate, 0, 4},  {AttractTestStandIn, 0, 5}, {AttractTestCreate, 0, 4},
    {AttractTestStandIn, 0, -1}, {AttractTestStandIn, 0, -1},
};

class AttractTest : public HudTaskTest {
protected:
    void SetUp() override {
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(AdvertiseBanksWrite(m_dir.Path()));
        ASSERT_TRUE(RankingSprBanksWrite(m_dir.Path()));
        SetFrameStep(1.0f);
        CBackupMgr::Create(640, 480);
        CBackupMgr::Load();
        *BoardIoGetBlock() = BoardIoState{};
        SetBoardEnabled(1);
        LinkPeer::Get().SetState(0);
        AdvtsSetTurns(0, 0);
        AdvtsClearPartnerRecord();
        InputCommandClearAll();
        // The credit controller outlives a test: each starts without a credit change.
        if (CCreditCtrl::Get() != nullptr) CCreditCtrl::Create();
        static const SRootProbes probes = {[] { return 0u; }, [] { return 1; }, [] {}, [](MlTask*) {}};
        TSystemRoot::SetProbes(&probes);
    }
    void TearDown() override {
        m_flowRoot.reset();
        m_flow.reset();
        TSystemRoot::SetProbes(nullptr);
        LinkPeer::Get().SetState(0);
        SetBoardEnabled(0);
        CBackupMgr::Destroy();
        HudTaskTest::TearDown();
    }

    // The root in mode 3 (or 5) with a new controller at the start point.
    void StartAttract(int32_t startPoint, int32_t region = 0, int32_t mode = 3) {
        BoardIoGetBlock()->mainBoard.region = uint8_t(region);
        g_attractStartPoint = startPoint;
        m_flowRoot.reset();
        m_flow = std::make_unique<MlTaskSystem>();
        m_flowRoot.reset(new TSystemRoot(m_flow.get(), g_attractTestModes, mode));
    }
    void FlowFrame() {
        TaskSystemFrameWithJobs();
        Frame();
    }
    // Frames until the controller leaves the bank wait (state 1); false after 20.
    bool PastBanks() {
        for (int i = 0; i < 20 && Ctrl() != nullptr && Ctrl()->GetState() == 1; ++i) FlowFrame();
        return Ctrl() != nullptr && Ctrl()->GetState() != 1;
    }
    static TAdvtsCtrl* Ctrl() { return TAdvtsCtrl::Get(); }
    static void Finish(MlTask* t) { t->SetStatusWord(t->GetStatusWord() | ML_TASK_STATUS_FINISHED); }
    static std::string ScreenName(MlTask* t) {
        if (dynamic_cast<TAdvtsInfo*>(t) != nullptr) return "info";
        if (dynamic_cast<TAdvtsMovie*>(t) != nullptr) return "movie";
        if (dynamic_cast<TAdvtsTitle*>(t) != nullptr) return "title";
        if (dynamic_cast<TAdvtsDemo*>(t) != nullptr) return "demo";
        if (dynamic_cast<Ranking::TRoot*>(t) != nullptr) return "ranking";
        if (dynamic_cast<Rating::TRoot*>(t) != nullptr) return "rating";
        return t != nullptr ? "other" : "none";
    }

    std::unique_ptr<MlTaskSystem> m_flow;
    std::unique_ptr<TSystemRoot> m_flowRoot;

private:
    void TaskSystemFrameWithJobs() {
        m_flow->RunPrepare();
        m_flow->RunMain();
        CJobQue::DoAllJobs();
        m_flow->RunDraw();
        m_flow->RunFinish();
        m_flow->DeleteKilled();
    }
};
