// The computer player and the duel against the 16.683 ms frame
// ("frame_share", a plain share): the input step of two computer players
// (versus tables, characters on empty bodies, no camera), and one frame of
// three sample characters' Prepare and Main on the sample test stage (a
// scripted player and two computer rivals at their hiding places, camera
// tasks of slots 0 and 1 on follow views). No anchor library does the same
// work.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/bench_graphics.h"
#include "bench/frame_share.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "framework/file/file_server.h"
#include "game/chara/cpu/cpu_controller.h"
#include "game/flow/app/app_main.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "tests/support/duel_rig.h"
#include "tests/support/stage_set_up.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/sample_data.h"

namespace {

void TwoComputerPlayersInput(benchmark::State& state) {
    qvRandomSwapStateA(1u, 2u);
    qvRandomSwapStateB(3u, 4u);
    PlayerSync::Create();
    LifeBullet::Create();
    const int32_t types[3] = {0, 0, 0};
    LifeBullet::Init(types, 3);
    SceneTableCreate();
    MlTaskSystem system;
    MlTask* root = new MlTask(&system);
    CCharaMgr::Create(root);
    std::unique_ptr<CCpuController> cpu[2];
    for (int32_t slot = 0; slot < 2; ++slot) {
        auto* zp = new CZp(root, {2, 0, slot, slot, slot + 1, 0, 0}, MotionSetupRecord{}, nullptr);
        zp->SetLocalPosition({0, 0, float(slot) * 120.0f, 1.0f});
        zp->SetActive(1);
        cpu[slot] = std::make_unique<CCpuController>(zp, ThinkSelector{-1, 0});
        cpu[slot]->Update();  // the first frame builds the think object
    }
    for (auto _ : state) {
        cpu[0]->Update();
        cpu[1]->Update();
        benchmark::DoNotOptimize(cpu[0]->GetInputFrame()->x);
    }
    FrameShare(state);
    cpu[0].reset();
    cpu[1].reset();
    system.KillAll();
    system.DeleteKilled();
    SceneTableRelease();
    LifeBullet::Destroy();
    PlayerSync::Destroy();
}
BENCHMARK(TwoComputerPlayersInput);

void ThreeCharactersPrepareAndMain(benchmark::State& state) {
    TempDir dir;
    if (!SampleDataWrite(dir.File("fs"))) {
        state.SkipWithError("no sample data");
        return;
    }
    std::filesystem::create_directories(dir.File("run"));
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.File("run"));
    PlFileServerCreate();
    ScreenModeInit(0, nullptr, 1, 640);
    if (BenchGraphics(state) == nullptr) {
        PlFileServerDestroy();
        std::filesystem::current_path(old);
        return;
    }
    LckRendererRegistryClear();
    AppSetExtraServiceCount(0);
    InitDeviceObjects(0);
    {
        StageSetUp stage;
        stage.Install();
        DuelRig rig(stage.Get(), true);
        for (int32_t n = 0; n < 60; ++n) rig.Frame(n);  // at their covers
        int32_t n = 60;
        for (auto _ : state) {
            state.PauseTiming();
            rig.Input(n++);
            state.ResumeTiming();
            rig.PrepareAndMain();
            state.PauseTiming();
            rig.FinishFrame();
            state.ResumeTiming();
        }
        FrameShare(state);
    }
    HyFrameEnd();
    AppReleaseDeviceObjects();
    PlFileServerDestroy();
    std::filesystem::current_path(old);
}
BENCHMARK(ThreeCharactersPrepareAndMain)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
