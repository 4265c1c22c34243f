// The zoom controllers' target selection against the 16.683 ms frame
// ("frame_share", a plain share): SelectTarget of three controllers (players
// 0, 1 and 2, each aiming near another character) over 100 registered
// gimmicks, all zoomable and spread over the three areas in front of the
// cameras. No anchor library does the same work.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/frame_share.h"
#include "engine/view/pass_view_table.h"
#include "framework/app/screen_mode.h"
#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_action_table.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "tests/support/test_hide_place.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/resource/hy_object_manager.h"

namespace {

// An attacking, exposed character whose gun points at a screen point.
class ZoomBenchChara : public CZp {
public:
    ZoomBenchChara(MlTask* parent, int32_t slot)
        : CZp(parent, {0, slot, slot, slot, slot + 1, 0, 0}, MotionSetupRecord{}, nullptr) {
        m_exposure = 1;
    }
    int32_t GetActionState() const override { return ZpAction::BaseAttack; }
    void Aim(int16_t x, int16_t y) {
        m_input.x = x;
        m_input.y = y;
        m_input.onScreen = 1;
    }
};

void ThreeControllersOverAHundredGimmicks(benchmark::State& state) {
    ScreenModeInit(0, nullptr, 1, 640);
    HyObjectManager_Create(nullptr);
    ViewMgr_CreatePassTable();
    LifeBullet::Create();
    MlTaskSystem characters, tasks;
    MlTask* charaRoot = new MlTask(&characters);
    CCharaMgr::Create(new MlTask(&characters));
    MlTask* root = new MlTask(&tasks);
    TCtrlGenerate setUp{nullptr};
    g_CtrlGenerate = &setUp;
    setUp.SetStatusWord(setUp.GetStatusWord() | ML_TASK_STATUS_READY);
    ZoomBenchChara* players[3];
    TZoomCtrl* zooms[3];
    for (int32_t slot = 0; slot < 3; ++slot) {
        players[slot] = new ZoomBenchChara(charaRoot, slot);
        players[slot]->SetLocalPosition({float(slot) * 40.0f - 40.0f, 0.0f, -float(slot) * 150.0f, 1});
        players[slot]->SetMotionRequest(1);
        players[slot]->Aim(330, 250);
        LifeBullet::SetBullets(slot, 6);
        TCamera* camera = TCamera::Create(root, slot);
        setUp.cameras[slot] = camera;
        const QvVector eye = {0, 0, 200}, target = {0, 0, -100};
        camera->GetGameCamera()->SetUpVectorXYZ(0, 1.0f, 0);
        camera->GetGameCamera()->SetPositionTarget(&eye, &target);
        zooms[slot] = TZoomCtrl::Create(root, slot);
        setUp.zoomCtrls[slot] = zooms[slot];
        zooms[slot]->Main();  // takes the fix times and the input record
    }
    std::vector<std::unique_ptr<TestHidePlace>> gimmicks;
    int token = 0;
    for (int32_t i = 0; i < 100; ++i) {
        const QvVector4 at = {float(i % 10) * 30.0f - 150.0f, float(i / 10) * 10.0f - 50.0f, -300.0f, 1};
        gimmicks.push_back(std::make_unique<TestHidePlace>(1 + i % 3, i, 0, at, at));
        gimmicks.back()->SetZoomObject(&token);
    }
    int32_t taken = 0;
    for (auto _ : state) {
        for (TZoomCtrl* zoom : zooms) taken += zoom->SelectTarget();
    }
    benchmark::DoNotOptimize(taken);
    FrameShare(state);
    gimmicks.clear();
    g_CtrlGenerate = nullptr;
    tasks.KillAll();
    tasks.DeleteKilled();
    characters.KillAll();
    characters.DeleteKilled();
    LifeBullet::Destroy();
    ViewMgr_DestroyPassTable();
    HyObjectManager_Destroy();
}
BENCHMARK(ThreeControllersOverAHundredGimmicks);

}  // namespace

BENCHMARK_MAIN();
