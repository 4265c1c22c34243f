// Eight 37-pane walls with windows (the sample Hong Kong bank) through one
// frame's Main and Draw passes: every pane's colliders turned to its last
// drawn matrix, its body contact and shots read, and its model queued,
// against the 16.683 ms frame ("frame_share", a plain share).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_graphics.h"
#include "bench/bench_scene.h"
#include "bench/frame_share.h"
#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "framework/task/task.h"
#include "game/collision/body/body_collider.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/wall_window/gim_wall_window.h"
#include "game/stage/entity/entity_loader.h"
#include "graphics/objects/system/hy_system.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "platform/atomic_file.h"
#include "tests/support/bank_services.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/gimmick_records.h"
#include "tools/formats/sample_stage_banks.h"

namespace {

// Sets both how many walls go into the placement file and how many the manager must hold before
// the run is accepted.
constexpr int32_t kWalls = 8;

void WallWindows8(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    TempDir dir;
    BankServices services;
    std::filesystem::create_directories(dir.File("MxTestData"));
    // The conditions run from left to right and stop at the first failure: bank 470 can be loaded
    // only once its files are written and the services and the "fsys+" mapping are in place.
    if (!SampleStageBanksWrite(dir.Path()) || !services.Start(dir.Path()) ||
        PlFileServerAssign("fsys+", PLFS_DEVICE_HOST, dir.Path().c_str(), 1) != 1 || !BankServices::Load(470)) {
        state.SkipWithError("no Hong Kong bank");
        services.Stop();
        return;
    }
    std::vector<GimEntityDesc> walls;
    for (int32_t i = 0; i < kWalls; ++i) {
        GimEntityDesc e;
        e.className = "CGimWallWindow";
        // The walls stand 500 apart along x, from 0 to 3500.
        e.placement.pos[0] = float(i) * 500.0f;
        e.hasHide = true;
        // The second parameter word alternates, so four walls get 0 and four get 1.
        e.parameter = GimWriteParameterWords({3, i % 2});
        walls.push_back(e);
    }
    const std::vector<uint8_t> placement = GimWritePlacementFile(walls);
    PlatformWriteFileAtomic(dir.File("MxTestData/walls.mxe"), placement.data(), placement.size());
    BenchScene scene(4096);
    // The render passes must exist before the Draw pass runs; the check for the game pass further
    // down relies on this call.
    RenderPassMgr_Create();
    CFrameTimer::SetGameRate();
    CFrameTimer::Pause();
    CFrameTimer::SetPausedStep(1.0f);
    CBodyMgr::Create();
    {
        MlTaskSystem system;
        MlTask* root = new MlTask(&system);
        GimMgrCreate(root);
        GimMgrEnableDraw();
        TEntityLoader::Init(root)->Load(ENTITY_LOADER_DIRECTORY, "walls.mxe");
        for (int i = 0; i < 2; ++i) system.RunMain();  // the bank, then the colliders
        // A wrong count marks the run as an error but does not return. The timed loop is then
        // skipped, while the tasks and managers are still released below.
        if (GimMgrGetCount() != kWalls) state.SkipWithError("walls not placed");
        if (RenderPassMgr_Get(RENDER_PASS_GAME) == nullptr) state.SkipWithError("no game pass");
        for (auto _ : state) {
            // Main runs before Draw, so the colliders follow the matrices left by the previous
            // iteration's Draw, one frame behind the models queued now.
            system.RunMain();
            system.RunDraw();
            // The frame has to end on every iteration, but its cost is kept out of the result: the
            // timer covers updating the walls and queueing their models, not finishing the frame.
            state.PauseTiming();
            HyFrameEnd();
            state.ResumeTiming();
        }
        FrameShare(state);
        // The walls are deleted while the render passes, the body manager and the frame timer
        // still exist; those are destroyed only after this block.
        system.KillAll();
        system.DeleteKilled();
    }
    RenderPassMgr_Destroy();
    CBodyMgr::Destroy();
    CFrameTimer::Destroy();
    PlFileServerUnassign("fsys+");
    services.Stop();
}
BENCHMARK(WallWindows8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
