// Ten thrown cases of the ship (the sample ship bank), each with two of its
// targets, tumbling over the deck through one frame's Main and Draw passes:
// every case and target probes the floor under its centre and its eight
// corners (nine ground probes), swings, settles and builds its matrix, and
// queues its model; against the 16.683 ms frame ("frame_share", a plain
// share).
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
#include "game/collision/stage/coll_mgr.h"
#include "game/gimmick/ship_case/gim_case.h"
#include "game/gimmick/ship_case/gim_case_box.h"
#include "game/gimmick/ship_case/gim_case_item.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_random.h"
#include "game/stage/entity/entity_loader.h"
#include "graphics/objects/system/hy_system.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "platform/atomic_file.h"
#include "tests/support/bank_services.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/gimmick_records.h"
#include "tools/formats/sample_stage_banks.h"

namespace {

constexpr int32_t kCases = 10;
constexpr int32_t kTargetsPerCase = 2;

void TumblingCases10(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    TempDir dir;
    BankServices services;
    std::filesystem::create_directories(dir.File("MxTestData"));
    if (!SampleStageBanksWrite(dir.Path()) || !services.Start(dir.Path()) ||
        PlFileServerAssign("fsys+", PLFS_DEVICE_HOST, dir.Path().c_str(), 1) != 1 || !BankServices::Load(474)) {
        state.SkipWithError("no ship bank");
        services.Stop();
        return;
    }
    GimEntityDesc thrower;
    thrower.className = "CGimCase";
    thrower.parameter = GimWriteParameterWords({1});
    const std::vector<uint8_t> placement = GimWritePlacementFile({thrower});
    PlatformWriteFileAtomic(dir.File("MxTestData/cases.mxe"), placement.data(), placement.size());
    BenchScene scene(4096);
    RenderPassMgr_Create();
    CFrameTimer::SetGameRate();
    CFrameTimer::Pause();
    CFrameTimer::SetPausedStep(1.0f);
    CBodyMgr::Create();
    CCollMgr::NearestCollider* deck = CCollMgr::NearestCollider::CreateFromBank(474, 246);
    if (deck != nullptr) CCollMgr::Add(1, deck);
    SetSceneNo(6);
    SetSceneResultArg(1);
    qvRandomSeed(1);
    {
        MlTaskSystem system;
        MlTask* root = new MlTask(&system);
        GimMgrCreate(root);
        GimMgrEnableDraw();
        TEntityLoader::Init(root)->Load(ENTITY_LOADER_DIRECTORY, "cases.mxe");
        auto* owner = GimMgrGetCount() == 1 ? dynamic_cast<CGimCase*>(GimMgrGetAt(0)) : nullptr;
        if (owner == nullptr || deck == nullptr) state.SkipWithError("no thrower or deck");
        // High above the deck (the probes reach 10000 down): they fall for
        // several hundred frames.
        for (int32_t i = 0; owner != nullptr && i < kCases; ++i) {
            const GimCaseRecord record = {474, float(i) * 20.0f - 100.0f, 5000.0f, 0.0f, 1.0f, 1, 1.0f};
            auto* box = new CGimCaseBox(owner, record, 1.0e9f);
            CGimmickMgr::Register(box);
            for (int32_t t = 0; t < kTargetsPerCase; ++t) new CGimCaseItem(box, record, 1.0e9f);
        }
        for (int i = 0; i < 4; ++i) system.RunMain();  // the bank, the colliders, the first matrix
        if (RenderPassMgr_Get(RENDER_PASS_GAME) == nullptr) state.SkipWithError("no game pass");
        for (auto _ : state) {
            system.RunMain();
            system.RunDraw();
            state.PauseTiming();
            HyFrameEnd();
            state.ResumeTiming();
        }
        FrameShare(state);
        system.KillAll();
        system.DeleteKilled();
    }
    if (deck != nullptr) {
        CCollMgr::Remove(1, deck);
        deck->OnUnregister();
    }
    SceneReset();
    RenderPassMgr_Destroy();
    CBodyMgr::Destroy();
    CFrameTimer::Destroy();
    PlFileServerUnassign("fsys+");
    services.Stop();
}
BENCHMARK(TumblingCases10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
