// The runtime view's sphere test over 10,000 spheres against glm::project of
// the same centres (the camera's view and a perspective of its view angle;
// glm's projection tests nothing, so its figure is the transform alone).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "effects/base/view/lck_view.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

constexpr int kSpheres = 10000;

// As the first member, the runtime scope is ready before the constructor body allocates the view.
struct ViewScene {
    LckRuntimeScope runtime;
    LckView* view = nullptr;
    std::vector<LckVec3> centres;
    ViewScene() {
        view = new LckView(-1, 3);
        view->GetCamera()->SetEye(0.0f, 20.0f, 150.0f);
        view->GetCamera()->ViewMatrix();
        // A fixed seed repeats the same centres from run to run with the same C library.
        std::srand(1);
        for (int i = 0; i < kSpheres; ++i) {
            // Scales a random value from 0..1 to -100..100, so 0.5 lands on 0. The braces at the
            // call evaluate x, y and z from left to right, which keeps the sequence defined.
            auto r = [] { return float(std::rand()) / float(RAND_MAX) * 200.0f - 100.0f; };
            centres.push_back({r(), r(), r(), 1.0f});
        }
    }
};

// One scene for both benchmarks, so they are timed on identical centres.
ViewScene& TheViewScene() {
    static ViewScene scene;
    return scene;
}

void BM_LckIsSphereVisible(benchmark::State& state) {
    ViewScene& s = TheViewScene();
    for (auto _ : state) {
        int visible = 0;
        float x, y;
        // Every sphere has radius 2. Adding up the results gives the loop a value that
        // DoNotOptimize can keep alive.
        for (const LckVec3& c : s.centres) visible += s.view->IsSphereVisible(&c, 2.0f, &x, &y);
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kSpheres);
}
BENCHMARK(BM_LckIsSphereVisible);

void BM_GlmProjectCentres(benchmark::State& state) {
    ViewScene& s = TheViewScene();
    LckCamera* camera = s.view->GetCamera();
    // Copies 16 floats in column order; done before the loop with the projection, so only the
    // transforms are timed.
    const glm::mat4 view = glm::make_mat4(camera->ViewMatrix()->m);
    // The angle is stored in 65536ths of a turn: 8192 becomes 0.785 radians, or 45 degrees.
    const float fovy = float(camera->viewAngle) * 2.0f * float(M_PI) / 65536.0f;
    const glm::mat4 projection = glm::perspective(fovy, 1024.0f / 768.0f, 1.0f, 10000.0f);
    const glm::vec4 viewport(0.0f, 0.0f, 1024.0f, 768.0f);
    for (auto _ : state) {
        float sum = 0.0f;
        for (const LckVec3& c : s.centres) {
            const glm::vec3 w = glm::project(glm::vec3(c.x, c.y, c.z), view, projection, viewport);
            sum += w.x + w.y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSpheres);
}
BENCHMARK(BM_GlmProjectCentres);

}  // namespace

BENCHMARK_MAIN();
