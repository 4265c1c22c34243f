// One frame of the versus HUD as THudMgr::Build makes it on the wide screen
// (about 40 sprites: timer, prompts, move guides, indicators, gauges, icons,
// portraits, bullets, the win symbol and its marks, all built on our banks
// 487 and 211): the task system's Main and Draw passes over the manager and
// its sprites into the current draw context, against the 16.683 ms frame
// (the primitive lists are cleared outside the timing); no anchor library.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_graphics.h"
#include "bench/bench_scene.h"
#include "bench/frame_share.h"
#include "board/backup/backup_mgr.h"
#include "engine/job_queue/job_que.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/sprite/hud/hud_mgr.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/game/sprite/sprite_chara.h"
#include "tests/support/bank_services.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/hud_spr_banks.h"

namespace {

int32_t HudSpriteCount(const THudMgr* hud) {
    int32_t n = 0;
    for (MlTask* t = hud->GetFirstChild(); t != nullptr; t = t->GetNext()) {
        ++n;
        for (MlTask* c = t->GetFirstChild(); c != nullptr; c = c->GetNext()) ++n;
    }
    return n;
}

void BM_HudVersusFrame(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    TempDir dir;
    BankServices services;
    if (!HudSprBanksWrite(dir.Path()) || !services.Start(dir.Path())) {
        state.SkipWithError("no banks");
        return;
    }
    BenchScene scene(256);
    CJobQue_Create();
    CBackupMgr::Create(1280, 768);
    ScreenModeInit(0, nullptr, 7, 800);
    PlayerSync::Create();
    LifeBullet::Create();
    const uint8_t versus = 1, wins[2] = {2, 1};
    PlayerSync::WriteStatus(&versus, PLAYER_STATUS_PLAY_TYPE, 1, 0);
    PlayerSync::WriteStatus(wins, 16, 2, 0);
    PlayerSync::Exchange();
    CFrameTimer::SetGameRate();
    CFrameTimer::Pause();
    CFrameTimer::SetPausedStep(1.0f);
    {
        auto charas = std::make_unique<SpriteCharas>();
        charas->Add(0);
        charas->Add(1);
        auto system = std::make_unique<MlTaskSystem>();
        MlTask* root = new MlTask(system.get());
        TGameTimer::Create(root);
        THudMgr::Create(root);
        THudMgr::Build();
        auto frame = [&system] {
            system->RunPrepare();
            system->RunMain();
            CJobQue::DoAllJobs();
            system->RunDraw();
            system->RunFinish();
            HyFrameEnd();
        };
        for (int i = 0; i < 60; ++i) frame();  // banks loaded, sprites built, marks played
        for (auto _ : state) {
            system->RunMain();
            system->RunDraw();
            state.PauseTiming();
            HyFrameEnd();
            state.ResumeTiming();
        }
        state.counters["sprites"] = HudSpriteCount(THudMgr::Get());
        FrameShare(state);
        THudMgr::Delete();
        system.reset();
        charas.reset();
    }
    LifeBullet::Destroy();
    PlayerSync::Destroy();
    CBackupMgr::Destroy();
    CJobQue_Delete();
    CFrameTimer::Destroy();
    services.Stop();
}
BENCHMARK(BM_HudVersusFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
