// One frame of the credit display on the wide screen in the attract cycle's
// general messages, built on the sample bank 167 with a player for each of
// its 64 slots, 12 1/2 credits on the count and the message cycle turning
// (a tick every iteration, so each message in turn is chosen, reset and
// drawn): the display's Main and Draw into the current draw context (the
// primitive lists cleared outside the timing), against the 16.683 ms frame;
// no anchor library.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_graphics.h"
#include "bench/bench_scene.h"
#include "bench/frame_share.h"
#include "board/backup/backup_mgr.h"
#include "board/credit/am_credit.h"
#include "game/flow/credit/credit_ctrl.h"
#include "board/io/board.h"
#include "board/io/board_io.h"
#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/sprite/credit_disp/credit_disp.h"
#include "graphics/objects/system/hy_system.h"
#include "platform/atomic_file.h"
#include "tests/support/bank_services.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/overlay_spr_banks.h"

namespace {

bool StartCredits() {
    SetBoardEnabled(1);
    SetBoardPolling(1);
    CBoard::Create();
    *BoardIoGetBlock() = BoardIoState{};
    CoinConfig& c = BoardIoGetBlock()->coin.coin;
    c = amCreditDefaultConfig();
    c.maxCredits = 24;
    c.players = 1;
    c.coinToCredit = 2;
    c.cost[0] = c.cost[1] = c.cost[2] = c.cost[3] = c.cost[7] = 1;
    if (amCreditInit(&c, nullptr, nullptr) != 0) return false;
    SetCost1(13);  // dearer than the credits: the messages turn
    SetCost3(14);
    return amCreditInsertCoins(0, 25) >= 0;
}

void BM_CreditDispFrame(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    TempDir dir;
    BankServices services;
    const std::vector<uint8_t> bank = CreditBank(false);
    if (!PlatformWriteFileAtomic(dir.File("credit.bnk"), bank.data(), bank.size()) || !services.Start(dir.Path())) {
        state.SkipWithError("no bank");
        return;
    }
    BenchScene scene(256);
    CJobQue_Create();
    CBackupMgr::Create(1280, 768);
    ScreenModeInit(0, nullptr, 7, 800);
    CFrameTimer::SetGameRate();
    CFrameTimer::Pause();
    CFrameTimer::SetPausedStep(61.0f);  // a tick each frame
    if (!StartCredits()) state.SkipWithError("no credit engine");
    {
        auto attractSystem = std::make_unique<MlTaskSystem>();
        auto* attract = new TAdvtsCtrl(new MlTask(attractSystem.get()), ADVTS_START_INFO);
        attract->SetState(4);  // the information pages: the general messages
        auto system = std::make_unique<MlTaskSystem>();
        TCreditDisp* display = TCreditDisp::Create(new MlTask(system.get()));
        DataBank_RequestLoad("void BM_CreditDispFrame()", OVERLAY_CREDIT_BANK);
        for (int i = 0; i < 200 && display->GetStep() == 0; ++i) {
            system->RunMain();
            CJobQue::DoAllJobs();
        }
        if (display->GetStep() == 0) state.SkipWithError("bank 167 not ready");
        for (auto _ : state) {
            system->RunMain();
            system->RunDraw();
            state.PauseTiming();
            HyFrameEnd();
            state.ResumeTiming();
        }
        FrameShare(state);
        system.reset();
        attractSystem.reset();
    }
    SetBoardPolling(0);
    SetBoardEnabled(0);
    amCreditExit();
    for (auto set : {SetCost1, SetCost2, SetCost3, SetCost4}) set(0);
    CBackupMgr::Destroy();
    CJobQue_Delete();
    CFrameTimer::Destroy();
    services.Stop();
}
BENCHMARK(BM_CreditDispFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
