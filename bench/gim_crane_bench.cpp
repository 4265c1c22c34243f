// One step of the warehouse crane (the sample warehouse bank): its Main
// pass, the trolley, the 15-point rope and beam relaxed 40 times over 22
// links, the part matrices and the riders' frames, against the 16.683 ms
// frame ("frame_share", a plain share).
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
#include "game/gimmick/crane/gim_crane.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "platform/atomic_file.h"
#include "tests/support/bank_services.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/gimmick_records.h"
#include "tools/formats/sample_stage_banks.h"

namespace {

void CraneStep(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    TempDir dir;
    BankServices services;
    std::filesystem::create_directories(dir.File("MxTestData"));
    // The order matters, as each step needs the one before: the sample banks are written, the
    // services start on that directory, "fsys+" is mapped to it, and only then is the crane's bank
    // loaded. The first failure stops the chain.
    if (!SampleStageBanksWrite(dir.Path()) || !services.Start(dir.Path()) ||
        PlFileServerAssign("fsys+", PLFS_DEVICE_HOST, dir.Path().c_str(), 1) != 1 ||
        !BankServices::Load(CGimCrane::kBank)) {
        state.SkipWithError("no warehouse bank");
        services.Stop();
        return;
    }
    // The crane is not constructed directly: its class name and parameter go into a placement file
    // in the temporary directory, and the entity loader creates it from there.
    GimEntityDesc crane;
    crane.className = "CGimCrane";
    crane.parameter = GimWriteCraneParam(1);
    const std::vector<uint8_t> placement = GimWritePlacementFile({crane});
    PlatformWriteFileAtomic(dir.File("MxTestData/crane.mxe"), placement.data(), placement.size());
    BenchScene scene(4096);
    CFrameTimer::SetGameRate();
    // With the timer paused and a fixed step of 1.0, the crane's motion does not depend on how
    // fast the benchmark loop runs.
    CFrameTimer::Pause();
    CFrameTimer::SetPausedStep(1.0f);
    CBodyMgr::Create();
    SetSceneResultArg(1);
    {
        // The task system lives in its own block, so it is gone before the managers and the file
        // mapping below are torn down.
        MlTaskSystem system;
        MlTask* root = new MlTask(&system);
        GimMgrCreate(root);
        TEntityLoader::Init(root)->Load(ENTITY_LOADER_DIRECTORY, "crane.mxe");
        // The cast gives null both for a missing crane and for another class. The error does not
        // return: the timed loop then makes no iterations, and the teardown still runs.
        if (dynamic_cast<CGimCrane*>(GimMgrFindByType(GIM_TYPE_CRANE)) == nullptr)
            state.SkipWithError("crane not placed");
        // There is no warm-up pass, so the crane's first Main pass is part of the measurement.
        // Nothing is drawn.
        for (auto _ : state) system.RunMain();
        FrameShare(state);
        system.KillAll();
        system.DeleteKilled();
    }
    SceneReset();
    CBodyMgr::Destroy();
    CFrameTimer::Destroy();
    PlFileServerUnassign("fsys+");
    services.Stop();
}
BENCHMARK(CraneStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
