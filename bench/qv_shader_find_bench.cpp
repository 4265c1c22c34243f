// Variant lookup at draw time: qvShaderFindVariant's binary search over 512
// built keys against std::lower_bound over the same sorted keys with the same
// byte order. Lookups alternate between built keys and absent ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/lib/shader/qv_shader_cache.h"

namespace {

// Builds 512 shader variants once, then times finding keys among them in two ways. Shared binds
// the cache to its own memory, adds random variants until the count is reached, copies the
// resulting key list and prepares 1024 queries. Both benchmarks step through those same queries,
// so they face the same mix of hits and misses.
constexpr int kBuilt = 512;

struct Data {
    std::vector<uint8_t> memory;
    std::vector<QvShaderKey> sorted;
    std::vector<QvShaderKey> queries;
};

QvShaderOptions RandomOptions(std::mt19937& rng) {
    QvShaderOptions o;
    qvShaderOptionsInit(&o);
    // These ranges allow 7,864,320 combinations, far more than the 512 variants needed.
    o.field[QV_OPT_LIGHTING] = int32_t(rng() & 1);
    o.field[QV_OPT_BASE] = int32_t(rng() & 1);
    o.field[QV_OPT_DECALS] = int32_t(rng() % 4);
    o.field[QV_OPT_SHADOWS] = int32_t(rng() % 3);
    o.field[QV_OPT_COORD0] = int32_t(rng() % 4);
    o.field[QV_OPT_USER_PROFILE] = int32_t(rng() % 64);
    o.field[QV_OPT_USER_PROFILE_DRAWOBJ] = int32_t(rng() % 128);
    o.field[QV_OPT_VERTEX_BLEND] = int32_t(rng() % 5);
    return o;
}

Data& Shared() {
    static Data d = [] {
        Data d;
        d.memory.resize(qvShaderProgramRecordSize(kBuilt + 16));
        QvShaderProfile p;
        qvShaderProfileInit(&p);
        qvShaderCacheBind(&p, d.memory.data(), kBuilt + 16);
        std::mt19937 rng(7);
        // Counts built variants rather than attempts, so a draw that adds nothing is simply
        // followed by another.
        while (qvShaderBuiltCount() < kBuilt) {
            const QvShaderOptions o = RandomOptions(rng);
            const QvShaderPrograms arb = {QV_VARIANT_ARB, 0, 1, 1};
            qvShaderAddProgram(&arb, &o);
        }
        const QvShaderKey* keys = qvShaderKeyList();
        d.sorted.assign(keys, keys + kBuilt);
        for (int i = 0; i < 1024; ++i) {
            if (i % 2 == 0) {
                d.queries.push_back(d.sorted[rng() % kBuilt]);
            } else {
                QvShaderOptions o = RandomOptions(rng);
                o.field[QV_OPT_OPACITY] = 1;  // never built
                d.queries.push_back(qvShaderMakeKey(&o));
            }
        }
        // The cache was given a pointer into d.memory; returning d elides or moves the vector, so
        // that buffer keeps its address.
        return d;
    }();
    return d;
}

void BM_QvShaderFindVariant(benchmark::State& state) {
    Data& d = Shared();
    size_t i = 0, found = 0;
    for (auto _ : state) {
        found += qvShaderFindVariant(d.queries[i]) != nullptr;
        // The mask wraps 1023 back to 0 and must match the 1024 queries.
        i = (i + 1) & 1023;
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_QvShaderFindVariant);

void BM_StdLowerBound(benchmark::State& state) {
    Data& d = Shared();
    auto less = [](const QvShaderKey& a, const QvShaderKey& b) {
        return std::memcmp(&a, &b, sizeof a) < 0;
    };
    size_t i = 0, found = 0;
    for (auto _ : state) {
        const QvShaderKey& k = d.queries[i];
        const auto it = std::lower_bound(d.sorted.begin(), d.sorted.end(), k, less);
        // For an absent key lower_bound stops at the next larger key or at end, so end is ruled
        // out before the bytes are compared.
        found += it != d.sorted.end() && std::memcmp(&*it, &k, sizeof k) == 0;
        i = (i + 1) & 1023;
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_StdLowerBound);

}  // namespace

BENCHMARK_MAIN();
