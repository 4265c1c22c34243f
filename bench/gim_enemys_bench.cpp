// The enemy crowd with all fifty members alive (the sample soldier and its
// motions): one frame's Main (fifty member updates: motion, shot timer,
// turn, hits and the pose that moves the root) and the squad's one
// instanced call of fifty members queued and drawn, against the 16.683 ms
// frame ("frame_share", a plain share).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/bench_graphics.h"
#include "bench/bench_scene.h"
#include "bench/frame_share.h"
#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/body/body_collider.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/system/hy_system.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "platform/atomic_file.h"
#include "tests/support/bank_services.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/gimmick_records.h"
#include "tools/formats/sample_character.h"

namespace {

void EnemyCrowd50(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    TempDir dir;
    BankServices services;
    std::filesystem::create_directories(dir.File("MxTestData"));
    // Three banks are needed, and they can load only after the sample files are written and
    // "fsys+" is mapped. The chain stops at the first failure, before any manager exists, so
    // stopping the services is enough cleanup.
    if (!SampleCharaBanksWrite(dir.Path()) || !services.Start(dir.Path()) ||
        PlFileServerAssign("fsys+", PLFS_DEVICE_HOST, dir.Path().c_str(), 1) != 1 || !BankServices::Load(143) ||
        !BankServices::Load(144) || !BankServices::Load(160)) {
        state.SkipWithError("no soldier banks");
        services.Stop();
        return;
    }
    GimEntityDesc e;
    e.className = "CGimEnemys";
    e.parameter = GimWriteParameterWords({1});
    const std::vector<uint8_t> placement = GimWritePlacementFile({e});
    PlatformWriteFileAtomic(dir.File("MxTestData/crowd.mxe"), placement.data(), placement.size());
    BenchScene scene(4096);
    RenderPassMgr_Create();
    CFrameTimer::SetGameRate();
    CFrameTimer::Pause();
    CFrameTimer::SetPausedStep(1.0f);
    CBodyMgr::Create();
    // The reset comes first, so that it cannot undo the scene argument set on the next line.
    SceneReset();
    SetSceneResultArg(1);
    {
        MlTaskSystem system;
        MlTask* root = new MlTask(&system);
        CCharaMgr::Create(root);
        // The fighter is created and placed before the crowd is loaded, so it already stands at x
        // = 60 when the start members appear.
        auto* player = new CZp(root, {0, 0, 0, 0, 1, 0, 0}, MotionSetupRecord{}, nullptr);
        player->SetLocalPosition({60.0f, 0.0f, 0.0f, 1.0f});
        GimMgrCreate(root);
        GimMgrEnableDraw();
        TEntityLoader::Init(root)->Load(ENTITY_LOADER_DIRECTORY, "crowd.mxe");
        auto* crowd = dynamic_cast<CGimEnemys*>(GimMgrFindByType(GIM_TYPE_ENEMYS));
        for (int i = 0; i < 2; ++i) system.RunMain();  // loaded, then the start members
        // Without at least one active member there is nothing to copy from, so the run is marked
        // as an error and goes straight to the shared cleanup.
        if (crowd == nullptr || crowd->GetActiveCount() == 0) {
            state.SkipWithError("no squad");
        } else {
            // Every member alive: copies of the first start member spread along z.
            const SCrowdMember first = crowd->GetMember(0);
            for (int32_t i = 1; i < CROWD_MEMBERS; ++i) {
                SCrowdMember& m = crowd->MemberForTest(i);
                // Members that are already active keep their own state; overwriting them would
                // lose their hit and body collider pointers.
                if (m.active != 0) continue;
                m = first;
                // The struct copy also brings the first member's pointers. They are cleared so
                // that two members do not refer to the same hit or body collider.
                m.hit = nullptr;
                m.bodyColl = nullptr;
                // Element 14 is the z translation. Root and base get the same value, so both
                // matrices agree on the place: i = 1 gives -96 and i = 49 gives 96.
                m.root.m[14] = m.base.m[14] = -100.0f + 4.0f * float(i);
                // The start frames are spread over 0 to 19, so the copies are not all in the same
                // pose: member 23 starts at frame 3.
                m.frame = float(i % 20);
            }
            HyObject* model = crowd->GetCrowdModel();
            QvMatrix matrices[CROWD_MEMBERS];
            HyMotion* motions[CROWD_MEMBERS];
            float frames[CROWD_MEMBERS];
            for (auto _ : state) {
                system.RunMain();
                // The arrays are filled after Main, so the draw uses the matrices, motions and
                // frames of this step. Index i means the same member in all three arrays, as the
                // instanced call needs.
                for (int32_t i = 0; i < CROWD_MEMBERS; ++i) {
                    const SCrowdMember& m = crowd->GetMember(i);
                    matrices[i] = m.drawMatrix;
                    motions[i] = m.motion;
                    frames[i] = m.frame;
                }
                model->DrawWithParams(matrices, CROWD_MEMBERS, motions, frames);
                // Ending the frame is inside the timed part, so its cost counts along with the
                // update and the draw call.
                HyFrameEnd();
            }
            FrameShare(state);
        }
        system.KillAll();
        system.DeleteKilled();
    }
    RenderPassMgr_Destroy();
    CBodyMgr::Destroy();
    CFrameTimer::Destroy();
    // The scene argument is global state that outlives this function, so it is put back to 0.
    SetSceneResultArg(0);
    PlFileServerUnassign("fsys+");
    services.Stop();
}
BENCHMARK(EnemyCrowd50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
