// The gimmick manager's break pass over 50, 200 and 500 registered gimmicks
// of which every fourth requested a break (each break also leaves its area
// list), and GimMgrFindNearest over 60 hiding places of one area, against
// the 16.683 ms frame ("frame_share", a plain share). The set-up of each
// pass (making and registering the gimmicks) is not timed.
#include <benchmark/benchmark.h>

#include "bench/frame_share.h"
#include "framework/task/task.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"

namespace {

class BenchGimmick : public CGimBase {
public:
    BenchGimmick(MlTask* parent, int32_t area, int32_t seq, const QvVector4& at) : CGimBase(parent), m_seq(seq) {
        GimRecordSetWord(m_placement, GIM_PLACEMENT_AREA, area);
        SetActive(1);
        m_pos = at;
    }
    int32_t GetHideSeq() const override { return m_seq; }

private:
    int32_t m_seq;
};

void BreakPass(benchmark::State& state) {
    const int32_t count = int32_t(state.range(0));
    MlTaskSystem system;
    MlTask* root = new MlTask(&system);
    CGimmickMgr* mgr = GimMgrCreate(root);
    for (auto _ : state) {
        state.PauseTiming();
        GimMgrClear();
        system.DeleteKilled();
        for (int32_t i = 0; i < count; ++i) {
            auto* g = new BenchGimmick(root, 1 + i % 3, 1 + i / 3, {float(i), 0, 0, 1.0f});
            CGimmickMgr::Register(g);
            if (i % 4 == 0) g->RequestBreak();
        }
        state.ResumeTiming();
        mgr->FinishPost();
        benchmark::ClobberMemory();
    }
    FrameShare(state);
}
BENCHMARK(BreakPass)->Arg(50)->Arg(200)->Arg(500);

void FindNearest60(benchmark::State& state) {
    MlTaskSystem system;
    MlTask* root = new MlTask(&system);
    GimMgrCreate(root);
    for (int32_t i = 0; i < 60; ++i)
        CGimmickMgr::Register(new BenchGimmick(root, 1, i + 1, {float(i % 10) * 40.0f, 0, float(i / 10) * 40.0f, 1.0f}));
    const QvVector4 point = {170.0f, 0, 110.0f, 1.0f};
    for (auto _ : state) benchmark::DoNotOptimize(GimMgrFindNearest(1, &point));
    FrameShare(state);
}
BENCHMARK(FindNearest60);

}  // namespace

BENCHMARK_MAIN();
