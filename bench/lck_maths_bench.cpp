// The runtime's matrix product, point transform and three-axis rotation
// against glm (full 4x4 product, mat4 x vec4, and three glm::rotate calls
// about Z, Y and X). The run first checks that both give the same results.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"

namespace {

// Times three matrix operations over arrays of 1024 inputs, each once with the runtime's functions
// and once with glm. Sample builds both forms of the inputs once, and every benchmark shares them
// and writes only to the output arrays. main runs Agree first, which also builds the sample
// outside the timed loops, and starts the benchmarks only if the results match. One iteration
// covers the whole array, so divide a reported time by 1024 for the cost of one operation.
constexpr int kCount = 1024;
// Radians per angle unit, with 65536 units to a full turn: 2 pi / 65536 is about 9.58738e-5, so
// 16384 units give about 1.5708, a quarter turn.
constexpr float kAngleToRad = 9.58738e-5f;

// ga, gb and gp hold the same values as a, b and p in glm's types. The angles in r have no second
// form, as GlmRotate converts them on each call.
struct Data {
    std::vector<LckMatrix> a, b, out;
    std::vector<glm::mat4> ga, gb, gout;
    std::vector<LckVec3> p, pout;
    std::vector<glm::vec4> gp, gpout;
    std::vector<LckAngles> r;
};

const Data& Sample() {
    // The inner d is a separate local that fills the static one, on the first call only.
    static Data d = [] {
        Data d;
        for (int i = 0; i < kCount; ++i) {
            LckMatrix m;
            LckMtxRotateXyz(&m, i * 37, i * 91, i * 13, LckMtxIdentityConst());
            LckMtxTranslateXyz(&m, float(i), float(-i) * 0.5f, 2.0f, nullptr);
            d.a.push_back(m);
            LckMtxRotateYxz(&m, i * 11, i * 7, -i * 5, LckMtxIdentityConst());
            LckMtxScaleXyz(&m, 1.0f + i * 0.001f, 1.0f, 0.5f, nullptr);
            d.b.push_back(m);
            d.p.push_back({float(i), 1.0f - float(i), 0.5f, 1.0f});
            d.r.push_back({i * 17, -i * 29, i * 3, 0});
            // make_mat4 copies 16 floats column by column, so the glm matrix has the same memory
            // layout as the runtime's. Near relies on this when it compares element by element.
            d.ga.push_back(glm::make_mat4(d.a[i].m));
            d.gb.push_back(glm::make_mat4(d.b[i].m));
            d.gp.push_back({d.p[i].x, d.p[i].y, d.p[i].z, 1.0f});
        }
        d.out.resize(kCount);
        d.gout.resize(kCount);
        d.pout.resize(kCount);
        d.gpout.resize(kCount);
        return d;
    }();
    return d;
}

// glm::rotate multiplies on the right, so the result is m * Rz * Ry * Rx and a point is turned
// about X first, then Y, then Z. The calls therefore run in the reverse order of the arguments of
// LckMtxRotateXyz.
glm::mat4 GlmRotate(const glm::mat4& m, const LckAngles& r) {
    glm::mat4 out = glm::rotate(m, float(r.z) * kAngleToRad, glm::vec3(0, 0, 1));
    out = glm::rotate(out, float(r.y) * kAngleToRad, glm::vec3(0, 1, 0));
    return glm::rotate(out, float(r.x) * kAngleToRad, glm::vec3(1, 0, 0));
}

// The tolerance is absolute near zero and relative for large values: 0.001 where b is 0, but about
// 1.024 where b is 1023.
bool Near(const float* a, const float* b, int n) {
    for (int i = 0; i < n; ++i) {
        if (std::fabs(a[i] - b[i]) > 1e-3f * (1.0f + std::fabs(b[i]))) return false;
    }
    return true;
}

bool Agree() {
    const Data& d = Sample();
    for (int i = 0; i < kCount; ++i) {
        LckMatrix m;
        LckMtxMul(&m, &d.a[i], &d.b[i]);
        const glm::mat4 g = d.ga[i] * d.gb[i];
        if (!Near(m.m, glm::value_ptr(g), 16)) return false;
        LckVec3 p;
        LckVecTransform(&p, &d.a[i], &d.p[i]);
        const glm::vec4 gp = d.ga[i] * d.gp[i];
        // Only x, y and z are compared. They are read as three consecutive floats from p.x.
        if (!Near(&p.x, glm::value_ptr(gp), 3)) return false;
        LckMtxRotateXyz(&m, d.r[i].x, d.r[i].y, d.r[i].z, &d.a[i]);
        if (!Near(m.m, glm::value_ptr(GlmRotate(d.ga[i], d.r[i])), 16)) return false;
    }
    return true;
}

void BM_LckMtxMul(benchmark::State& state) {
    // The cast is valid because the static object in Sample is not itself const. Write only to the
    // output arrays, since the other benchmarks read the same inputs.
    Data& d = const_cast<Data&>(Sample());
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) LckMtxMul(&d.out[i], &d.a[i], &d.b[i]);
        // Makes the results count as used, so the compiler cannot drop the loop that computes
        // them.
        benchmark::DoNotOptimize(d.out.data());
    }
}
BENCHMARK(BM_LckMtxMul);

void BM_GlmMtxMul(benchmark::State& state) {
    Data& d = const_cast<Data&>(Sample());
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) d.gout[i] = d.ga[i] * d.gb[i];
        benchmark::DoNotOptimize(d.gout.data());
    }
}
BENCHMARK(BM_GlmMtxMul);

void BM_LckVecTransform(benchmark::State& state) {
    Data& d = const_cast<Data&>(Sample());
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) LckVecTransform(&d.pout[i], &d.a[i], &d.p[i]);
        benchmark::DoNotOptimize(d.pout.data());
    }
}
BENCHMARK(BM_LckVecTransform);

void BM_GlmVecTransform(benchmark::State& state) {
    Data& d = const_cast<Data&>(Sample());
    for (auto _ : state) {
        // This computes all four components, w included.
        for (int i = 0; i < kCount; ++i) d.gpout[i] = d.ga[i] * d.gp[i];
        benchmark::DoNotOptimize(d.gpout.data());
    }
}
BENCHMARK(BM_GlmVecTransform);

void BM_LckMtxRotateXyz(benchmark::State& state) {
    Data& d = const_cast<Data&>(Sample());
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            LckMtxRotateXyz(&d.out[i], d.r[i].x, d.r[i].y, d.r[i].z, &d.a[i]);
        }
        benchmark::DoNotOptimize(d.out.data());
    }
}
BENCHMARK(BM_LckMtxRotateXyz);

void BM_GlmRotateZyx(benchmark::State& state) {
    Data& d = const_cast<Data&>(Sample());
    for (auto _ : state) {
        // The conversion to radians is part of the timed work here, because GlmRotate does it for
        // each angle.
        for (int i = 0; i < kCount; ++i) d.gout[i] = GlmRotate(d.ga[i], d.r[i]);
        benchmark::DoNotOptimize(d.gout.data());
    }
}
BENCHMARK(BM_GlmRotateZyx);

}  // namespace

int main(int argc, char** argv) {
    // The check runs before the arguments are parsed, so a mismatch ends the program with status 1
    // whatever options were given.
    if (!Agree()) {
        std::fprintf(stderr, "lck_maths_bench: the runtime and glm disagree on the sample\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
