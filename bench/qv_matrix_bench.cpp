// The hot paths of the graphics maths (affine matrix product, point
// transform, fast slerp) against glm. glm multiplies full 4x4 matrices; ours
// treats them as affine. The run first checks that both give the same
// results on the sample data.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_quaternion.h"
#include "graphics/lib/math/qv_rotation_convert.h"

namespace {

// Times three qv operations and their glm counterparts over 1024 shared samples. Sample builds the
// inputs in qv types and then converts them to glm, so index i means the same matrix, point or
// quaternion on both sides. main calls Agree before it starts the benchmark library, and a
// mismatch ends the run with a failure code. The benchmarks write into output vectors sized
// beforehand, so no setup or vector growth falls inside the timed loops.
constexpr int kCount = 1024;

struct Data {
    std::vector<QvMatrix> a, b, out;
    std::vector<glm::mat4> ga, gb, gout;
    std::vector<QvVector> p, pout;
    std::vector<glm::vec4> gp, gpout;
    std::vector<QvQuaternion> qa, qb, qout;
    std::vector<glm::quat> gqa, gqb, gqout;
};

glm::mat4 ToGlm(const QvMatrix& m) { return glm::make_mat4(m.m); }

// The function-local static is filled on the first call, which comes from Agree. The benchmarks
// cast the const away to write the outputs, which is allowed because d itself is not declared
// const.
const Data& Sample() {
    static Data d = [] {
        Data d;
        for (int i = 0; i < kCount; ++i) {
            QvMatrix m;
            qvMtxRotationZYX(&m, i * 37, i * 91, i * 13);
            qvMtxTranslateXYZ(&m, &m, float(i), float(-i) * 0.5f, 2.0f);
            // The x scale runs from 1.0 up to 2.023 at i = 1023 and z is halved, so the comparison
            // covers more than rotations and translations.
            qvMtxScale(&m, &m, 1.0f + i * 0.001f, 1.0f, 0.5f);
            d.a.push_back(m);
            qvMtxRotationYXZ(&m, i * 11, i * 7, -i * 5);
            qvMtxTranslateXYZ(&m, &m, 1.0f, 2.0f, float(i) * 0.25f);
            d.b.push_back(m);
            d.p.push_back({float(i), 1.0f - float(i), 0.5f});
            QvQuaternion q;
            qvQuatFromEulerC(&q, i * 17, i * 29, i * 3);
            d.qa.push_back(q);
            qvQuatFromEulerC(&q, -i * 23, i * 5, i * 41);
            d.qb.push_back(q);
        }
        for (int i = 0; i < kCount; ++i) {
            d.ga.push_back(ToGlm(d.a[i]));
            d.gb.push_back(ToGlm(d.b[i]));
            d.gp.push_back({d.p[i].x, d.p[i].y, d.p[i].z, 1.0f});
            // glm's constructor takes w first, so the fields can't be passed in x, y, z, w order.
            d.gqa.push_back(glm::quat(d.qa[i].w, d.qa[i].x, d.qa[i].y, d.qa[i].z));
            d.gqb.push_back(glm::quat(d.qb[i].w, d.qb[i].x, d.qb[i].y, d.qb[i].z));
        }
        d.out.resize(kCount);
        d.gout.resize(kCount);
        d.pout.resize(kCount);
        d.gpout.resize(kCount);
        d.qout.resize(kCount);
        d.gqout.resize(kCount);
        return d;
    }();
    return d;
}

// Both libraries agree on the sample before anything is timed.
bool Agree() {
    const Data& d = Sample();
    for (int i = 0; i < kCount; ++i) {
        QvMatrix r;
        qvMtxMultiply(&r, &d.a[i], &d.b[i]);
        const glm::mat4 g = d.ga[i] * d.gb[i];
        const float* gf = glm::value_ptr(g);
        for (int k = 0; k < 16; ++k) {
            // The allowance is relative with an absolute floor: an element near 0 may differ by
            // 0.001, one of 999 by 1.0.
            if (std::fabs(r.m[k] - gf[k]) > 1e-3f * (1.0f + std::fabs(gf[k]))) return false;
        }
        QvVector p;
        qvPointTransform(&p, &d.a[i], &d.p[i]);
        const glm::vec4 gp = d.ga[i] * d.gp[i];
        // The three component errors are summed and held against the summed size of the point:
        // (100, -50, 49) allows 0.001 * 200 = 0.2.
        if (std::fabs(p.x - gp.x) + std::fabs(p.y - gp.y) + std::fabs(p.z - gp.z) >
            1e-3f * (1.0f + std::fabs(gp.x) + std::fabs(gp.y) + std::fabs(gp.z))) {
            return false;
        }
        QvQuaternion q;
        qvQuatSlerpC(&q, &d.qa[i], &d.qb[i], 0.3f);
        const glm::quat gq = glm::slerp(d.gqa[i], d.gqb[i], 0.3f);
        // q and -q are the same rotation, so the sign of the dot product is ignored. For unit
        // quaternions its size is the cosine of half the angle between them; 0.999 is about 5
        // degrees of rotation, which leaves room for an approximate slerp.
        const float dot = q.x * gq.x + q.y * gq.y + q.z * gq.z + q.w * gq.w;
        if (std::fabs(std::fabs(dot) - 1.0f) > 1e-3f) return false;
    }
    return true;
}

void BM_QvMtxMultiply(benchmark::State& state) {
    Data& d = const_cast<Data&>(Sample());
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) qvMtxMultiply(&d.out[i], &d.a[i], &d.b[i]);
        // Makes the compiler treat memory as read and changed here, so the stores to d.out can't
        // be dropped as unused.
        benchmark::ClobberMemory();
    }
    // One iteration is kCount products, so the reported rate is per product, not per pass.
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}

void BM_GlmMat4Multiply(benchmark::State& state) {
    Data& d = const_cast<Data&>(Sample());
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) d.gout[i] = d.ga[i] * d.gb[i];
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}

void BM_QvPointTransform(benchmark::State& state) {
    Data& d = const_cast<Data&>(Sample());
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) qvPointTransform(&d.pout[i], &d.a[i], &d.p[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}

void BM_GlmMat4TimesVec4(benchmark::State& state) {
    Data& d = const_cast<Data&>(Sample());
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) d.gpout[i] = d.ga[i] * d.gp[i];
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}

void BM_QvQuatSlerpC(benchmark::State& state) {
    Data& d = const_cast<Data&>(Sample());
    for (auto _ : state) {
        // Uses the same factor 0.3 as Agree, so the timed inputs are exactly those that were
        // checked.
        for (int i = 0; i < kCount; ++i) qvQuatSlerpC(&d.qout[i], &d.qa[i], &d.qb[i], 0.3f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}

void BM_GlmSlerp(benchmark::State& state) {
    Data& d = const_cast<Data&>(Sample());
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) d.gqout[i] = glm::slerp(d.gqa[i], d.gqb[i], 0.3f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}

BENCHMARK(BM_QvMtxMultiply);
BENCHMARK(BM_GlmMat4Multiply);
BENCHMARK(BM_QvPointTransform);
BENCHMARK(BM_GlmMat4TimesVec4);
BENCHMARK(BM_QvQuatSlerpC);
BENCHMARK(BM_GlmSlerp);

}  // namespace

// Written out instead of using BENCHMARK_MAIN so that the check can run first.
int main(int argc, char** argv) {
    if (!Agree()) {
        std::fprintf(stderr, "qv maths and glm disagree on the sample data\n");
        return EXIT_FAILURE;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
