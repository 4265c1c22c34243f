// One frame of the task system (Prepare, Main, Draw, Finish, delete pass) over
// 10,000 tasks in three trees of different shape, against the floor of a flat
// array of the same tasks calling the same eight hooks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "framework/task/task.h"

namespace {

constexpr int kTasks = 10000;

class BenchTask : public ApTask {
public:
    explicit BenchTask(MlTask* parent) : ApTask(parent) {}
    void Prepare() override { ++work; }
    void PreparePost() override { ++work; }
    void Main() override { ++work; }
    void MainPost() override { ++work; }
    void Draw() override { ++work; }
    void DrawPost() override { ++work; }
    void Finish() override { ++work; }
    void FinishPost() override { ++work; }
    uint32_t work;
};

// Appends `count` tasks below root, breadth first with the given fan-out.
void Grow(MlTask* root, int count, int fanOut, std::vector<MlTask*>& all) {
    std::vector<MlTask*> level{root};
    while (count > 0) {
        std::vector<MlTask*> next;
        for (MlTask* parent : level) {
            for (int i = 0; i < fanOut && count > 0; ++i, --count) {
                MlTask* t = new BenchTask(parent);
                next.push_back(t);
                all.push_back(t);
            }
        }
        level.swap(next);
    }
}

// Three trees: a flat one (one root, 3,999 children), a bushy one (fan-out 4,
// depth 6) and 100 chains of 20.
std::vector<MlTask*> BuildForest(MlTaskSystem& system) {
    std::vector<MlTask*> all;
    MlTask* flat = new MlTask(&system);
    all.push_back(flat);
    Grow(flat, 3999, 3999, all);
    MlTask* bushy = new MlTask(&system);
    all.push_back(bushy);
    Grow(bushy, 3999, 4, all);
    MlTask* chains = new MlTask(&system);
    all.push_back(chains);
    int left = kTasks - int(all.size());
    for (int c = 0; c < 100 && left > 0; ++c) {
        MlTask* at = chains;
        for (int d = 0; d < 20 && left > 0; ++d, --left) {
            at = new BenchTask(at);
            all.push_back(at);
        }
    }
    return all;
}

void RunFrame(MlTaskSystem& system) {
    system.RunPrepare();
    system.RunMain();
    system.RunDraw();
    system.RunFinish();
    system.DeleteKilled();
}

void BM_TaskFrame(benchmark::State& state) {
    MlTaskSystem system;
    const std::vector<MlTask*> all = BuildForest(system);
    for (auto _ : state) {
        RunFrame(system);
        benchmark::ClobberMemory();
    }
    state.counters["tasks"] = double(system.GetVisitCount());
    state.SetItemsProcessed(int64_t(state.iterations()) * kTasks);
}
BENCHMARK(BM_TaskFrame);

// The same frame while the 100 chain ends are killed and replaced each time.
void BM_TaskFrameWithChurn(benchmark::State& state) {
    MlTaskSystem system;
    const std::vector<MlTask*> all = BuildForest(system);
    std::vector<MlTask*> ends;
    for (MlTask* head = system.GetFirstTask()->GetNext()->GetNext()->GetFirstChild();
         head != nullptr; head = head->GetNext()) {
        MlTask* end = head;
        while (end->GetFirstChild() != nullptr) end = end->GetFirstChild();
        ends.push_back(end);
    }
    for (auto _ : state) {
        for (MlTask* end : ends) end->Kill();
        RunFrame(system);
        for (MlTask*& end : ends) {
            MlTask* parent = end->GetParent();
            end = new BenchTask(parent);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTasks);
}
BENCHMARK(BM_TaskFrameWithChurn);

// Building one parent with n children: linear in n (constant time per append).
void BM_TaskFlatBuild(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        MlTaskSystem system;
        MlTask* parent = new MlTask(&system);
        for (int i = 0; i < n; ++i) new BenchTask(parent);
        benchmark::ClobberMemory();
        state.PauseTiming();
        parent->Kill();
        system.DeleteKilled();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_TaskFlatBuild)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

// A frame under one 100,000-child parent while 100 children spread over the
// list are killed and re-added (at the end) each frame.
void BM_TaskFlatFrameWithChurn(benchmark::State& state) {
    constexpr int kChildren = 100000;
    constexpr int kChurn = 100;
    MlTaskSystem system;
    MlTask* parent = new MlTask(&system);
    std::vector<MlTask*> children;
    for (int i = 0; i < kChildren; ++i) children.push_back(new BenchTask(parent));
    size_t next = 0;
    for (auto _ : state) {
        std::vector<size_t> picked;
        for (int i = 0; i < kChurn; ++i, next = (next + 997) % children.size()) {
            children[next]->Kill();
            picked.push_back(next);
        }
        RunFrame(system);
        for (size_t at : picked) children[at] = new BenchTask(parent);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kChildren);
}
BENCHMARK(BM_TaskFlatFrameWithChurn);

// Floor: the eight hooks of every task called from a flat array, no tree walk.
void BM_FlatHookCalls(benchmark::State& state) {
    MlTaskSystem system;
    const std::vector<MlTask*> all = BuildForest(system);
    for (auto _ : state) {
        for (MlTask* t : all) t->Prepare();
        for (MlTask* t : all) t->PreparePost();
        for (MlTask* t : all) t->Main();
        for (MlTask* t : all) t->MainPost();
        for (MlTask* t : all) t->Draw();
        for (MlTask* t : all) t->DrawPost();
        for (MlTask* t : all) t->Finish();
        for (MlTask* t : all) t->FinishPost();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTasks);
}
BENCHMARK(BM_FlatHookCalls);

}  // namespace

BENCHMARK_MAIN();
