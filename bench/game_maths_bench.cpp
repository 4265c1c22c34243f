// The game maths against the 16.683 ms frame ("frame_share", a plain share):
// one PlGeom::HullCapsule call (a capsule passing beside a box-shaped hull,
// so that all twelve face triangles are measured and the containment test
// runs; and one crossing a face, which stops early), and one frame of eight
// 32-point B-spline paths, each advanced along its length with
// FindParamAtDistance and turned with GetOrientation; and one frame of 1,000
// exact ray tests against a posed capsule (rays that hit its side, graze an
// end or pass beside it). No anchor library does the same work.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/frame_share.h"
#include "game/collision/geometry/pl_geom.h"
#include "game/collision/hit_shape/hit_test.h"
#include "game/collision/path/c_path.h"

namespace {

QvVector4 P(float x, float y, float z) { return {x, y, z, 1.0f}; }

PlGeom::Hull BoxHull() {
    // A box 10 wide, turned a little so no face is axis-aligned.
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    PlGeom::Hull h;
    const float corner[8][3] = {{0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10},
                                {0, 0, 0},  {10, 0, 0},  {10, 10, 0},  {0, 10, 0}};
    for (int i = 0; i < 8; ++i) {
        const float x = corner[i][0], y = corner[i][1], z = corner[i][2];
        h.c[i] = P(c * x + s * z, y, -s * x + c * z);
    }
    return h;
}

void BM_HullCapsule(benchmark::State& state) {
    const PlGeom::Hull hull = BoxHull();
    const bool crossing = state.range(0) != 0;
    const PlGeom::Capsule capsule =
        crossing ? PlGeom::Capsule{P(5, 5, 5), P(5, 5, 25), 0.5f}
                 : PlGeom::Capsule{P(-6, 2, 3), P(-4, 8, 7), 0.5f};  // beside, outside
    int hits = 0;
    for (auto _ : state) {
        hits += PlGeom::HullCapsule(&hull, &capsule);
        benchmark::DoNotOptimize(hits);
    }
    FrameShare(state);
}
BENCHMARK(BM_HullCapsule)->Arg(0)->Arg(1);

void BM_PathFrame(benchmark::State& state) {
    constexpr int kPaths = 8;
    CPath paths[kPaths];
    float length[kPaths], position[kPaths];
    for (int p = 0; p < kPaths; ++p) {
        for (int i = 0; i < CPath::kMaxPoints; ++i) {
            const float a = 0.4f * float(i) + float(p);
            const QvVector4 point =
                P(100.0f * std::sin(a), 10.0f * float(p) + 5.0f * std::cos(3 * a),
                  100.0f * std::cos(a) + float(i));
            paths[p].AddPoint(&point);
        }
        paths[p].Finish();
        length[p] = paths[p].BuildSplineKeys();
        position[p] = 0.0f;
    }
    for (auto _ : state) {
        for (int p = 0; p < kPaths; ++p) {
            QvVector4 step;
            QvAngleVector angles;
            position[p] = paths[p].FindParamAtDistance(CPath::kBSpline, &step, position[p], 2.5f);
            if (position[p] >= length[p]) position[p] = 0.0f;
            paths[p].GetOrientation(CPath::kBSpline, &angles, position[p], 1.0f);
            benchmark::DoNotOptimize(angles);
            benchmark::DoNotOptimize(step);
        }
    }
    FrameShare(state);
}
BENCHMARK(BM_PathFrame);

void BM_RayCapsuleFrame(benchmark::State& state) {
    constexpr int kRays = 1000;
    SShapeTransform pose;
    const QvVector4 position = P(3.0f, 1.0f, -2.0f);
    const QvAngleVector angles = {0x0800, 0x1800, -0x0400};
    SShapeTransform::Init(&pose, &position, &angles);
    const HitTest::CapsuleDims capsule = {4.0f, 1.0f};
    // Rays from a ring around the capsule towards points near its axis,
    // some off to the side.
    SHitRay rays[kRays];
    for (int i = 0; i < kRays; ++i) {
        const float a = 0.0063f * float(i), y = 4.0f * std::sin(0.37f * float(i));
        const QvVector4 from = P(3.0f + 20.0f * std::sin(a), 1.0f + y, -2.0f + 20.0f * std::cos(a));
        const QvVector4 aim = P(3.0f + 2.5f * std::sin(1.3f * float(i)), 1.0f, -2.0f);
        const float dx = aim.x - from.x, dy = aim.y - from.y, dz = aim.z - from.z;
        const float inv = 1.0f / std::sqrt(dx * dx + dy * dy + dz * dz);
        rays[i] = {from, {dx * inv, dy * inv, dz * inv, 0.0f}};
    }
    SHitResult result;
    int hits = 0;
    for (auto _ : state) {
        for (const SHitRay& ray : rays) hits += HitTest::RayCapsuleY(&ray, &capsule, &pose, &result);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit_share"] = double(hits) / double(state.iterations() * kRays);
    FrameShare(state);
}
BENCHMARK(BM_RayCapsuleFrame);

}  // namespace

BENCHMARK_MAIN();
