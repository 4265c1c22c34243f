// The factory's trap machines, without their bank's models: the work of a
// shift's fill (the oldest stretch's twelve loaded arms killed and deleted,
// twelve new arms with their twelve loads made: 24 machines) and the flame
// samples of 16 burning burners (18 body tests each, 30 character bodies
// listed, none in reach), each against the 16.683 ms frame ("frame_share",
// a plain share); no anchor library.
#include <benchmark/benchmark.h>

#include "bench/frame_share.h"
#include "framework/core/frame_timer.h"
#include "framework/task/task.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/gimmick/factory_arm/gim_factory_arm.h"
#include "game/gimmick/factory_burner/gim_factory_burner_arm.h"
#include "graphics/lib/math/qv_random.h"
#include "tests/game/gimmick/crane/player_fighter.h"

namespace {

GimArmRecord LoadedArm(int32_t slot) {
    const int32_t kind = slot == 3 || slot == 7 || slot == 10 ? GIM_ARM_LOAD_CHARGE : GIM_ARM_LOAD_DRUM;
    return {{35.0f, 60.0f, 10.0f * float(slot), 1.0f}, 469, 52, 62, 200.0f, kind, 40, 300};
}

void ShiftFill12LoadedArms(benchmark::State& state) {
    CFrameTimer::SetGameRate();
    qvRandomSeed(1);
    MlTaskSystem system;
    MlTask* root = new MlTask(&system);
    CGimBase* slots[12] = {};
    for (int32_t i = 0; i < 12; ++i) slots[i] = new CGimFactoryArm(root, LoadedArm(i));
    for (auto _ : state) {
        for (int32_t i = 0; i < 12; ++i) slots[i]->Kill();
        system.DeleteKilled();
        for (int32_t i = 0; i < 12; ++i) slots[i] = new CGimFactoryArm(root, LoadedArm(i));
    }
    FrameShare(state);
    system.KillAll();
    system.DeleteKilled();
    CHitMgr::RemoveAll();
    CFrameTimer::Destroy();
}
BENCHMARK(ShiftFill12LoadedArms)->Unit(benchmark::kMicrosecond);

void FlameSamples16Burners(benchmark::State& state) {
    CFrameTimer::SetGameRate();
    CFrameTimer::Pause();
    CFrameTimer::SetPausedStep(1.0f);
    CBodyMgr::Create();
    for (int32_t i = 0; i < 30; ++i) {
        const QvVector4 at{float(i) * 10.0f - 150.0f, 0.0f, -300.0f, 1.0f};
        CBodyMgr::Add(CBodySphere::Create(3.0f, &at, 1));
    }
    qvRandomSeed(1);
    PlayerFighter player;
    player->SetLocalPosition({0.0f, 0.0f, 0.0f, 1.0f});
    MlTaskSystem system;
    MlTask* root = new MlTask(&system);
    CGimFactoryBurnerArm* burners[16] = {};
    for (int32_t i = 0; i < 16; ++i) {
        const GimBurnerRecord r{{i < 8 ? 133.08f : -133.08f, 4.28f, float(i % 8) * 60.0f - 210.0f, 1.0f},
                                i < 8 ? 0 : 32768, 469, 48, 58, 0, 0, 0.0f, 1.0e6f, -1.0f, 0.0f, 40};
        burners[i] = new CGimFactoryBurnerArm(root, r);
    }
    system.RunMain();  // every burner runs and lights its flame
    for (auto _ : state)
        for (CGimFactoryBurnerArm* b : burners) b->Prepare();
    FrameShare(state);
    if (burners[0]->GetLastSamples() != 18) state.SkipWithError("the flames reached a body");
    system.KillAll();
    system.DeleteKilled();
    CHitMgr::RemoveAll();
    CBodyMgr::Destroy();
    CFrameTimer::Destroy();
}
BENCHMARK(FlameSamples16Burners)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
