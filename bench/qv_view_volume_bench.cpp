// View-volume tests: spheres and boxes against the current view's
// precomputed planes, against glm doing the same work the common way: the six
// normalised planes are taken from the projection once per view, and each
// volume is carried into eye space by its model-view matrix (the sphere's
// centre; the box's centre and half axes, whose extent across each plane is
// the sum of the absolute projections).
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
    glm::vec4 planes[6];  // eye-space planes of the projection, normalised
};

// The six planes of an OpenGL projection (rows combined), each normalised.
void PlanesOf(const glm::mat4& projection, glm::vec4 out[6]) {
    const glm::mat4 t = glm::transpose(projection);
    const glm::vec4 raw[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                              t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (int i = 0; i < 6; ++i) out[i] = raw[i] / glm::length(glm::vec3(raw[i]));
}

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
        PlanesOf(glm::make_mat4(gl.m), d.planes);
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

// The centre into eye space, then its distance to the view's planes.
void BM_GlmSphere(benchmark::State& state) {
    const Data& d = Sample();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const Volume& v : d.volumes) {
            const glm::vec4 c =
                glm::make_mat4(v.m.m) * glm::vec4(v.centre.x, v.centre.y, v.centre.z, 1.0f);
            uint32_t result = 2;
            for (const glm::vec4& pl : d.planes) {
                const float dist = glm::dot(pl, c);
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

// Centre and half axes into eye space; per plane the box's extent across it.
void BM_GlmBox(benchmark::State& state) {
    const Data& d = Sample();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const Volume& v : d.volumes) {
            const glm::mat4 m = glm::make_mat4(v.m.m);
            const glm::vec4 c = m * glm::vec4(v.centre.x, v.centre.y, v.centre.z, 1.0f);
            const glm::vec3 ax = glm::vec3(m[0]) * v.hx;
            const glm::vec3 ay = glm::vec3(m[1]) * v.hy;
            const glm::vec3 az = glm::vec3(m[2]) * v.hz;
            uint32_t result = 2;
            for (const glm::vec4& pl : d.planes) {
                const glm::vec3 n(pl);
                const float extent = std::fabs(glm::dot(n, ax)) + std::fabs(glm::dot(n, ay)) +
                                     std::fabs(glm::dot(n, az));
                const float dist = glm::dot(pl, c);
                if (dist < -extent) {
                    result = 0x10;
                    break;
                }
                if (dist < extent) result = 0;
            }
            sum += result;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_QvSphere);
BENCHMARK(BM_GlmSphere);
BENCHMARK(BM_QvBox);
BENCHMARK(BM_GlmBox);

}  // namespace

BENCHMARK_MAIN();
