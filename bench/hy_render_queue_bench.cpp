// The render queue's sort (keys from the nodes' depths, then both orders)
// against computing the same keys and ordering the entries with std::sort,
// for 1,280 and 4,096 entries with random, already sorted and equal depths.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "effects/base/view/lck_view.h"
#include "graphics/objects/render_queue/hy_render_queue.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

// Orders the same set of view depths in two ways and times each. MakeNodes builds the nodes from a
// fixed seed, so for a given count and pattern both benchmarks start from identical depths.
// BM_QueueSort fills a queue once and then times repeated Sort calls on it, while BM_StdSort
// recomputes both keys in each pass and sorts two arrays of pointers. The queue and the entries
// refer to the nodes by address, so the node vector must stay unchanged while they are in use.
class DepthNode : public LckNode {
public:
    explicit DepthNode(float depth) : m_depth(depth) {}
    int32_t SetResource(LckElement*) override { return 0; }
    float GetViewDepth(const LckCamera*) const override { return m_depth; }

private:
    float m_depth;
};

enum Pattern { kRandom, kSorted, kEqual };

// The vector starts with every depth at 25, and kEqual leaves it so. The other patterns overwrite
// it with values from -50 up to 2000, and kSorted then puts those in ascending order.
std::vector<DepthNode> MakeNodes(int64_t n, int64_t pattern) {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> depth(-50.0f, 2000.0f);
    std::vector<float> depths(size_t(n), 25.0f);
    if (pattern != kEqual) {
        for (float& d : depths) d = depth(random);
        if (pattern == kSorted) std::sort(depths.begin(), depths.end());
    }
    std::vector<DepthNode> nodes;
    nodes.reserve(depths.size());
    for (float d : depths) nodes.emplace_back(d);
    return nodes;
}

void BM_QueueSort(benchmark::State& state) {
    // Declared before the nodes, so it is destroyed after them.
    LckRuntimeScope runtime;
    std::vector<DepthNode> nodes = MakeNodes(state.range(0), state.range(1));
    // 4096 equals the largest count in Arguments, so keep the two in step.
    HyRenderQueue* queue = new HyRenderQueue(4096);
    for (DepthNode& node : nodes) queue->Add(&node, 7, 2, 127);
    LckCamera camera;
    for (auto _ : state) {
        queue->Sort(&camera);
        benchmark::DoNotOptimize(queue->FrontToBack()[0]);
    }
    delete queue;
}

void BM_StdSort(benchmark::State& state) {
    std::vector<DepthNode> nodes = MakeNodes(state.range(0), state.range(1));
    struct Entry {
        DepthNode* node;
        uint64_t key;
        uint64_t reverseKey;
    };
    std::vector<Entry> entries;
    // push_back may move the entries, so their addresses are taken only later, in the timed loop.
    for (DepthNode& node : nodes) entries.push_back({&node, 0, 0});
    std::vector<Entry*> front(entries.size()), back(entries.size());
    LckCamera camera;
    for (auto _ : state) {
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            const float d = e.node->GetViewDepth(&camera);
            e.key = HyRenderQueueSortKey(127, d);
            e.reverseKey = HyRenderQueueReverseKey(127, d);
            // Both arrays go back to node order in each pass. Otherwise std::sort would get the
            // previous pass's sorted result.
            front[i] = back[i] = &e;
        }
        // Only pointers move here. Entries with equal keys, as in the kEqual runs, may end in any
        // order.
        std::sort(front.begin(), front.end(), [](const Entry* a, const Entry* b) { return a->key < b->key; });
        std::sort(back.begin(), back.end(),
                  [](const Entry* a, const Entry* b) { return a->reverseKey < b->reverseKey; });
        benchmark::DoNotOptimize(front[0]);
    }
}

// Two counts times three patterns give six runs of each benchmark. The pattern travels as
// range(1).
void Arguments(benchmark::internal::Benchmark* b) {
    for (int64_t n : {1280, 4096}) {
        for (int64_t p : {kRandom, kSorted, kEqual}) b->Args({n, p});
    }
}

}  // namespace

BENCHMARK(BM_QueueSort)->Apply(Arguments);
BENCHMARK(BM_StdSort)->Apply(Arguments);

BENCHMARK_MAIN();
