// View-volume tests: spheres and boxes against the current view's
// precomputed planes, against the common glm approach of carrying the
// volume into clip space (projection x model-view) and testing the sphere
// against the six planes taken from that matrix, or the box's eight corners
// against the clip bounds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/view/qv_view.h"

namespace {

constexpr int kCount = 1024;

struct Volume {
    QvMatrix m;
    QvVector centre;
    float radius, hx, hy, hz;
};

struct Data {
    std::vector<Volume> volumes;
    glm::mat4 projection;  // OpenGL depth range
};

const Data& Sample() {
    static Data d = [] {
        Data d;
        qvViewSetScreenFactorValue(1.0f);
        qvViewSetNearFar(1.0f, 1000.0f);
        QvMatrix p;
        qvMtxPerspective(&p, 0x3000, 4.0f / 3.0f, 1.0f, 1000.0f);
        qvViewSetProjection(&p, 0);  // no context: the upload reaches nothing
        QvMatrix gl;
        qvViewRemapDepth(&gl, &p);
        d.projection = glm::make_mat4(gl.m);
        uint32_t seed = 12345;
        auto next = [&seed](float lo, float hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
        };
        for (int i = 0; i < kCount; ++i) {
            Volume v;
            qvMtxRotationZYX(&v.m, QvAngle(next(0, 65536)), QvAngle(next(0, 65536)),
                             QvAngle(next(0, 65536)));
            v.m.m[12] = next(-400, 400);
            v.m.m[13] = next(-300, 300);
            v.m.m[14] = next(-1100, 50);
            v.centre = {next(-5, 5), next(-5, 5), next(-5, 5)};
            v.radius = next(1, 40);
            v.hx = next(1, 30), v.hy = next(1, 30), v.hz = next(1, 30);
            d.volumes.push_back(v);
        }
        return d;
    }();
    return d;
}

void BM_QvSphere(benchmark::State& state) {
    const Data& d = Sample();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const Volume& v : d.volumes) sum += qvViewTestSphere(&v.centre, &v.m, v.radius);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// Planes of clip = P * M (rows combined), normalised, then the sphere.
void BM_GlmSphere(benchmark::State& state) {
    const Data& d = Sample();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const Volume& v : d.volumes) {
            const glm::mat4 clip = d.projection * glm::make_mat4(v.m.m);
            const glm::vec4 r0(clip[0][0], clip[1][0], clip[2][0], clip[3][0]);
            const glm::vec4 r1(clip[0][1], clip[1][1], clip[2][1], clip[3][1]);
            const glm::vec4 r2(clip[0][2], clip[1][2], clip[2][2], clip[3][2]);
            const glm::vec4 r3(clip[0][3], clip[1][3], clip[2][3], clip[3][3]);
            const glm::vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
            const glm::vec4 c(v.centre.x, v.centre.y, v.centre.z, 1.0f);
            uint32_t result = 2;
            for (const glm::vec4& pl : planes) {
                const float len = glm::length(glm::vec3(pl));
                const float dist = glm::dot(pl, c) / len;
                if (dist < -v.radius) {
                    result = 0x10;
                    break;
                }
                if (dist < v.radius) result = 0;
            }
            sum += result;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_QvBox(benchmark::State& state) {
    const Data& d = Sample();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const Volume& v : d.volumes) sum += qvViewTestBox(&v.centre, v.hx, v.hy, v.hz, &v.m);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// Eight corners into clip space, outcodes against the clip bounds.
void BM_GlmBoxCorners(benchmark::State& state) {
    const Data& d = Sample();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const Volume& v : d.volumes) {
            const glm::mat4 clip = d.projection * glm::make_mat4(v.m.m);
            unsigned all = 0x3F, any = 0;
            for (int k = 0; k < 8; ++k) {
                const glm::vec4 corner(v.centre.x + ((k & 1) ? v.hx : -v.hx),
                                       v.centre.y + ((k & 2) ? v.hy : -v.hy),
                                       v.centre.z + ((k & 4) ? v.hz : -v.hz), 1.0f);
                const glm::vec4 p = clip * corner;
                const unsigned code = (p.x < -p.w) | (p.x > p.w) << 1 | (p.y < -p.w) << 2 |
                                      (p.y > p.w) << 3 | (p.z < -p.w) << 4 | (p.z > p.w) << 5;
                all &= code;
                any |= code;
            }
            sum += all != 0 ? 0x10 : (any == 0 ? 2 : 0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_QvSphere);
BENCHMARK(BM_GlmSphere);
BENCHMARK(BM_QvBox);
BENCHMARK(BM_GlmBoxCorners);

}  // namespace

BENCHMARK_MAIN();
