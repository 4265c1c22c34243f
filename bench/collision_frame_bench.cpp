// Collision work of one frame against the 16.683 ms frame ("frame_share", a
// plain share): the ground probe (flags 17) of four characters over 50 floor
// meshes of 1,000 triangles each (twenty elements of 50); the body list's
// sphere test of 100 spheres over 200 sphere bodies; and the posing of two
// characters' 40 hit shapes on a 40-node skeleton. No anchor library does
// the same work.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/frame_share.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/model_shape/model_hit_shapes.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/zp/zp.h"
#include "tests/support/bare_chara.h"
#include "graphics/lib/math/qv_matrix.h"
#include "tests/support/object_manager_scope.h"
#include "tests/support/posed_object.h"
#include "tools/formats/hit_mesh_writer.h"
#include "tools/formats/hit_shape_writer.h"

namespace {

// Twenty elements of a 5 x 5 grid of quads (50 triangles each), 2 x 2
// units each, tiling 10 x 8 units at height h, facing up.
std::vector<uint8_t> FloorOf1000(float h) {
    std::vector<HitMeshWriterElement> elements;
    for (int e = 0; e < 20; ++e) {
        const QvVector4 corner = {float(e % 5) * 2.0f, h, float(e / 5) * 2.0f, 1};
        elements.push_back(HitMeshGrid(corner, {0, 0, 0.4f, 1}, {0.4f, 0, 0, 1}, 5, 1));
    }
    return WriteHitMesh(elements);
}

void GroundProbeFourCharacters(benchmark::State& state) {
    CCollMgr::RemoveAll(31);
    std::vector<std::vector<uint8_t>> blocks;
    blocks.reserve(50);
    for (int k = 0; k < 50; ++k) {
        blocks.push_back(FloorOf1000(0.01f * float(k % 7)));
        CCollMgr::NearestCollider* floor =
            CCollMgr::NearestCollider::Create(blocks.back().data(), uint32_t(blocks.back().size()));
        floor->SetPositionXYZ(float(k % 10) * 10.0f, 0, float(k / 10) * 8.0f);
        CCollMgr::Add(1, floor);
    }
    const QvVector4 feet[4] = {{5, 2, 3, 1}, {47, 2, 17, 1}, {81, 2, 35, 1}, {22, 2, 29, 1}};
    for (auto _ : state) {
        for (const QvVector4& p : feet) {
            QvVector4 at, normal;
            benchmark::DoNotOptimize(CCollMgr::GroundProbe(&p, &at, &normal, 17));
        }
    }
    FrameShare(state);
    CCollMgr::RemoveAll(31);
}
BENCHMARK(GroundProbeFourCharacters);

void BodySpheresOverBodies(benchmark::State& state) {
    CBodyMgr::RemoveAll();
    std::vector<CBodySphere*> bodies;
    for (int k = 0; k < 200; ++k) {
        const QvVector4 at = {float(k % 20) * 5.0f, 0, float(k / 20) * 5.0f, 1};
        bodies.push_back(CBodySphere::Create(1.0f, &at, k & 1));
        CBodyMgr::Add(bodies.back());
    }
    BodyHitInfo info;
    BodyHitInfo::Set(&info, 1, 1.0f, 5, 0);
    for (auto _ : state) {
        for (int q = 0; q < 100; ++q) {
            const QvVector4 c = {float(q % 10) * 9.7f, 0.5f, float(q / 10) * 4.9f, 1};
            benchmark::DoNotOptimize(CBodyMgr::TestAll(&c, 1.5f, &info));
        }
    }
    FrameShare(state);
    CBodyMgr::RemoveAll();
    for (CBodySphere* b : bodies) b->OnUnregister();
}
BENCHMARK(BodySpheresOverBodies);

void PoseTwoCharacters(benchmark::State& state) {
    QvMatrix nodes[40];
    for (int n = 0; n < 40; ++n) {
        qvMtxIdentity(&nodes[n]);
        nodes[n].m[13] = 0.1f * float(n);
    }
    ObjectManagerScope objects;
    PosedObject posed(nodes, 40);
    // 20 gun shapes, 15 contact shapes, 5 attack shapes.
    std::vector<uint8_t> parts[3];
    const int counts[3] = {20, 15, 5};
    for (int p = 0; p < 3; ++p) {
        std::vector<HitShapeWriterShape> shapes;
        for (int i = 0; i < counts[p]; ++i) {
            HitShapeWriterShape s = HitShapeSphere(uint32_t(i * 2 % 40), 0.3f, 0, 0, 0.1f);
            s.kind = uint32_t(i % 3);
            s.dims[1] = 0.5f;
            s.dims[2] = 0.8f;
            s.rotation = {0, 0.38268f, 0, 0.92388f};
            shapes.push_back(s);
        }
        parts[p] = WriteHitShapes(shapes);
    }
    const void* data[3] = {parts[0].data(), parts[1].data(), parts[2].data()};
    const uint32_t size[3] = {uint32_t(parts[0].size()), uint32_t(parts[1].size()),
                              uint32_t(parts[2].size())};
    BareChara a, b;
    auto shapesA = std::make_unique<CModelHitShapes>(a.get(), data, size);
    auto shapesB = std::make_unique<CModelHitShapes>(b.get(), data, size);
    QvMatrix worldA, worldB;
    qvMtxIdentity(&worldA);
    qvMtxIdentity(&worldB);
    worldB.m[12] = 20.0f;
    for (auto _ : state) {
        shapesA->UpdateMatrices(&worldA, posed.Get());
        shapesB->UpdateMatrices(&worldB, posed.Get());
        benchmark::ClobberMemory();
    }
    FrameShare(state);
    shapesA.reset();
    shapesB.reset();
    CHitMgr::Destroy();
}
BENCHMARK(PoseTwoCharacters);

}  // namespace

BENCHMARK_MAIN();
