// The stage background's per-frame work against the 16.683 ms frame
// ("frame_share", a plain share): the Hong Kong light areas over 200
// registered signboard parts, four points a frame (the lights ask once per
// character), and one frame of the factory's moving platforms with the
// model task's part loop (its objects' queueing left out: no GL context
// here). No anchor library does the same work.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/frame_share.h"
#include "framework/task/task.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/bg_ctrl/bg_model.h"
#include "tests/support/lit_sign_part.h"

namespace {

TBGCtrl* BuiltControl(MlTask* root, int32_t stage) {
    TBGCtrl* control = TBGCtrl::Create(root);
    control->SetStage(stage);
    for (int i = 0; i < 8 && control->IsReady() == 0; ++i) control->Main();
    return control;
}

void ClassifyAreaHongKong(benchmark::State& state) {
    MlTaskSystem tasks;
    BuiltControl(new MlTask(&tasks), 1);
    std::vector<std::unique_ptr<LitSignPart>> signs;
    for (int i = 0; i < 200; ++i) {
        signs.push_back(std::make_unique<LitSignPart>(
            QvVector4{150.0f + float(i % 20) * 15.0f, 0.0f, float(i / 20) * 9.0f, 1.0f}, 3 + i % 3));
    }
    const QvVector4 points[4] = {{160, 0, 10, 1}, {300, 0, 45, 1}, {420, 0, 80, 1}, {200, 0, 60, 1}};
    int32_t sum = 0;
    for (auto _ : state) {
        for (const QvVector4& p : points) sum += TBGCtrl::ClassifyArea(&p);
        benchmark::DoNotOptimize(sum);
    }
    FrameShare(state);
    signs.clear();
    tasks.KillAll();
    tasks.DeleteKilled();
}
BENCHMARK(ClassifyAreaHongKong);

void FactoryFrame(benchmark::State& state) {
    MlTaskSystem tasks;
    TBGCtrl* control = BuiltControl(new MlTask(&tasks), 6);
    control->StartSound();
    TBGModel* model = control->GetModel();
    model->Main();  // its parts (none loaded: the loop without the queue)
    for (auto _ : state) {
        control->UpdateAreas();
        model->Main();
        model->Draw();
        benchmark::DoNotOptimize(TBGCtrl::GetMatrix(1));
    }
    FrameShare(state);
    tasks.KillAll();
    tasks.DeleteKilled();
}
BENCHMARK(FactoryFrame);

}  // namespace

BENCHMARK_MAIN();
