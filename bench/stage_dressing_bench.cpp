// A ship-stage frame of the stage dressing against the 16.683 ms frame
// ("frame_share", a plain share): the background control on the ship with
// its object set (lightning, stage effects and models, none loaded), 1,000
// shot marks left by earlier frames (marks stay for the whole stage) and 50
// falling shells over a floor, through the task passes. The effects and
// models are not queued (no GL context here) and the marks are the effect
// stand-in tasks of the gimmick subsystem. No anchor library does the same
// work.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/frame_share.h"
#include "framework/task/task.h"
#include "game/collision/hit_mesh/hit_mesh.h"
#include "game/collision/hit_mgr/hit_collider.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/bg_objects/bg_hit_marks.h"
#include "game/stage/model_fx/model_fx.h"
#include "tools/formats/hit_mesh_writer.h"

namespace {

// Ten contacts of kind 1 a frame until told to stop.
class MarkingCollider : public CHitCollider {
public:
    int32_t contacts = 10;
    int32_t GetOwner() override { return 1; }
    int OnRegister() override { return 0; }
    int OnUnregister() override { return 0; }
    int RayTest(const SHitRay*, const SHitQuery*, SHitResult*) override { return 0; }
    int PreTest(const SHitRay*) override { return 0; }
    int BoundTest(const QvVector4*, float) override { return 0; }
    int Set(int32_t, SCollExchange*) override { return 0; }
    int Get(int32_t code, SCollExchange* x) override {
        switch (code) {
            case 3: x->value = contacts; return 1;
            case 5: x->vector = {float(x->value), 10.0f, 0.0f, 1.0f}; return 1;
            case 6: x->vector = {0.0f, 0.0f, 1.0f, 0.0f}; return 1;
            case 10: x->value = 1; return 1;
            default: return 0;
        }
    }
};

void ShipFrameWithMarksAndShells(benchmark::State& state) {
    std::vector<uint8_t> floor =
        WriteHitMesh({HitMeshQuad({-500, 0, 500, 1}, {500, 0, 500, 1}, {500, 0, -500, 1}, {-500, 0, -500, 1}, 1)});
    CCollMgr::Add(1, new CCollMgr::NearestCollider(HitMesh::Prepare(floor.data(), uint32_t(floor.size()))));
    MlTaskSystem tasks;
    MlTask* root = new MlTask(&tasks);
    TBGCtrl* control = TBGCtrl::Create(root);
    control->SetStage(7);
    for (int i = 0; i < 8 && control->IsReady() == 0; ++i) control->Main();
    control->StartSound();
    MarkingCollider collider;
    TBGHitMarks* marks = TBGHitMarks::Create(root, &collider);
    for (int i = 0; i < 100; ++i) marks->Main();
    collider.contacts = 0;
    MlTask* shells = new MlTask(root);
    int64_t frames = 0;
    for (auto _ : state) {
        // The shells are renewed before they end, so that 50 keep falling.
        if (frames++ % 80 == 0) {
            state.PauseTiming();
            shells->KillChildren();
            tasks.DeleteKilled();
            for (int i = 0; i < 50; ++i) {
                QvMatrix m = kQvMtxIdentity;
                m.m[12] = float(i % 10) * 20.0f;
                m.m[13] = 60.0f;
                m.m[14] = float(i / 10) * 20.0f;
                TModelFx::Create(shells, {161, 0, &m});
            }
            state.ResumeTiming();
        }
        tasks.RunPrepare();
        tasks.RunMain();
        tasks.RunDraw();
        tasks.RunFinish();
        tasks.DeleteKilled();
    }
    FrameShare(state);
    tasks.KillAll();
    tasks.DeleteKilled();
    CCollMgr::RemoveAll(31);
}
BENCHMARK(ShipFrameWithMarksAndShells);

}  // namespace

BENCHMARK_MAIN();
