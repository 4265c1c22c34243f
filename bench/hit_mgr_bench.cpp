// The gun-shot cast against the 16.683 ms frame ("frame_share", a plain
// share): one CHitMgr::PickScreen over 200 mesh colliders of 500 triangles
// each (ten elements of 50), and over 2,000 shape colliders (spheres,
// cylinders and capsules), both in a grid in front of the camera and aimed
// at a pixel that hits one; and the candidate sort of 1,024 and 4,096 keys
// that are already sorted (the pivot rule's worst case) or all equal. No
// anchor library does the same work.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/frame_share.h"
#include "framework/app/screen_mode.h"
#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "game/collision/gun_hit/hit_shape_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/screen/hy_screen.h"
#include "tests/support/object_manager_scope.h"
#include "tools/formats/hit_mesh_writer.h"

namespace {

// Ten elements of a 5 x 5 grid of quads (50 triangles each) side by side,
// 10 x 2 units in all, facing +z.
std::vector<uint8_t> MeshOf500() {
    std::vector<HitMeshWriterElement> elements;
    for (int e = 0; e < 10; ++e) {
        elements.push_back(
            HitMeshGrid({float(e) - 5, -1, 0, 1}, {0.2f, 0, 0, 1}, {0, 0.4f, 0, 1}, 5, 1));
    }
    return WriteHitMesh(elements);
}

struct Scene {
    ObjectManagerScope objects;
    HyCamera camera;
    HyScreen screen;
    Scene() {
        ScreenModeInit(0, nullptr, 1, 640);
        const QvVector eye = {0, 0, 150}, target = {0, 0, 0};
        camera.SetPosition(&eye);
        camera.SetTarget(&target);
        screen.SetViewport(0, 0, 640, 480);
        screen.SetCenter(320, 240);
    }
    void Shoot(benchmark::State& state) {
        int hits = 0;
        for (auto _ : state) {
            SHitQuery query = {};
            SHitResult result;
            CHitCollider* hit = nullptr;
            hits += CHitMgr::PickScreen(322, 243, &screen, &camera, &query, &result, &hit);
        }
        benchmark::DoNotOptimize(hits);
        if (hits != int(state.iterations())) state.SkipWithError("the shot missed");
        FrameShare(state);
    }
};

void BM_PickMeshes(benchmark::State& state) {
    Scene scene;
    std::vector<std::vector<uint8_t>> blocks(200, MeshOf500());
    CHitMgr::Destroy();
    for (int n = 0; n < 200; ++n) {
        CHitMeshCollider* c =
            CHitMeshNearestCollider::Create(blocks[n].data(), uint32_t(blocks[n].size()));
        c->SetPositionXYZ(float(n % 20 - 10) * 11.0f, float(n / 20 - 5) * 3.0f,
                          -float(n % 7) * 4.0f);
        CHitMgr::Add(c);
    }
    scene.Shoot(state);
    CHitMgr::RemoveAll();
}
BENCHMARK(BM_PickMeshes);

void BM_PickShapes(benchmark::State& state) {
    Scene scene;
    CHitMgr::Destroy();
    for (int n = 0; n < 2000; ++n) {
        const QvVector4 at = {float(n % 50 - 25) * 3.0f, float(n / 50 - 20) * 3.0f,
                              -float(n % 7) * 4.0f, 1};
        const QvAngleVector angles = {0, n * 997, 0};
        CHitCollider* c = nullptr;
        switch (n % 3) {
            case 0: c = CHitSphereCollider::Create(1.0f, &at, &angles); break;
            case 1: c = CHitCylinderCollider::Create(2.0f, 1.0f, 0.8f, &at, &angles); break;
            default: c = CHitCapsuleCollider::Create(2.0f, 0.8f, &at, &angles); break;
        }
        CHitMgr::Add(c);
    }
    scene.Shoot(state);
    CHitMgr::RemoveAll();
}
BENCHMARK(BM_PickShapes);

void BM_SortKeys(benchmark::State& state) {
    const int32_t count = int32_t(state.range(0));
    const bool equal = state.range(1) != 0;
    std::vector<SHitCandidate> keys(static_cast<size_t>(count));
    std::vector<SHitCandidate> work;
    for (int32_t i = 0; i < count; ++i) {
        keys[size_t(i)] = {uint32_t(i), equal ? 1.0f : float(i), nullptr, 0};
    }
    for (auto _ : state) {
        work = keys;
        CHitMgr::SortKeys(work.data(), 0, count - 1);
        benchmark::DoNotOptimize(work.data());
    }
    FrameShare(state);
}
BENCHMARK(BM_SortKeys)->ArgsProduct({{1024, 4096}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
