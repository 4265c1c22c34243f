// Camera projection: ProjectPoint and IsSphereVisible over 10,000 points,
// against glm::project of the same points with the camera's view and a
// perspective of its view angle (glm's projection does not test the
// viewport, so its figure is the transform alone).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "framework/memory/heap.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/screen/hy_screen.h"

namespace {

constexpr int kCount = 10000;

struct Scene {
    HyCamera* camera = nullptr;
    HyScreen* screen = nullptr;
    std::vector<QvVector> points;
    Scene() {
        constexpr size_t kArea = 1 << 20;
        // The heap is a function static, so it stays valid after the constructor returns, while
        // the object manager goes on using it. std::aligned_alloc wants a size that is a multiple
        // of the alignment, which 1 << 20 is of 64.
        static PlHeap heap(std::aligned_alloc(64, kArea), kArea, 16);
        HyObjectManager_Create(&heap);
        camera = new HyCamera;
        camera->SetPositionXYZ(0.0f, 2.0f, -10.0f);
        camera->SetTargetXYZ(0.0f, 0.0f, 0.0f);
        screen = new HyScreen;
        screen->SetViewport(0.0f, 0.0f, 640.0f, 480.0f);
        screen->SetCenter(320.0f, 240.0f);
        // A fixed seed gives the same points on every run with the same C library, so figures can
        // be compared.
        std::srand(1);
        for (int i = 0; i < kCount; ++i) {
            // Each coordinate falls in -10 to 10: rand() of 0 gives -10 and RAND_MAX gives 10. The
            // camera stands at z = -10, on the edge of that cube.
            auto r = [] { return float(std::rand()) / float(RAND_MAX) * 20.0f - 10.0f; };
            points.push_back({r(), r(), r()});
        }
        // The result is dropped. The call is here so that work done on a first request for the
        // view matrix falls outside the timed loops.
        camera->GetViewMatrixPtr();
    }
};

// Built on the first call, which each benchmark makes before its loop, and then shared, so all
// three see the same points and camera.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_HyProjectPoint(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        int inside = 0;
        float x, y;
        // x and y are overwritten for each point and not read; the summed return values are what
        // keeps the calls from being optimised away.
        for (const QvVector& p : s.points) inside += s.camera->ProjectPoint(&p, &x, &y, s.screen);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HyProjectPoint);

void BM_HyIsSphereVisible(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        int visible = 0;
        for (const QvVector& p : s.points) visible += s.camera->IsSphereVisible(&p, 0.5f, s.screen);
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HyIsSphereVisible);

void BM_GlmProject(benchmark::State& state) {
    Scene& s = TheScene();
    const glm::mat4 view = glm::make_mat4(s.camera->GetViewMatrixPtr()->m);
    // Converts an angle of 65,536 units to the turn into radians: 8,192 units would give pi / 4,
    // or 45 degrees.
    const float fovy = float(s.camera->GetFovy()) * 2.0f * float(M_PI) / 65536.0f;
    const glm::mat4 projection = glm::perspective(fovy, 640.0f / 480.0f, 1.0f, 10000.0f);
    const glm::vec4 viewport(0.0f, 0.0f, 640.0f, 480.0f);
    for (auto _ : state) {
        float sum = 0.0f;
        for (const QvVector& p : s.points) {
            const glm::vec3 w = glm::project(glm::vec3(p.x, p.y, p.z), view, projection, viewport);
            // Only x and y are summed, enough to make the projected result count as used.
            sum += w.x + w.y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_GlmProject);

}  // namespace

BENCHMARK_MAIN();
