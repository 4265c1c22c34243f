// A draw context made current, with a camera ten units out on +z looking at
// the origin: the scene of the draw benchmarks.
#pragma once

#include <cstdint>

#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

struct BenchScene {
    HyDrawContext context;
    HyCamera camera;
    explicit BenchScene(int32_t packets) : context(packets) {
        const QvVector eye = {0, 0, 10}, target = {0, 0, 0}, up = {0, 1, 0};
        camera.SetPosition(&eye);
        camera.SetTarget(&target);
        camera.SetUpVector(&up);
        context.SetCamera(&camera);
        HyDrawContextSetCurrent(&context);
    }
    ~BenchScene() { HyDrawContextSetCurrent(nullptr); }
    BenchScene(const BenchScene&) = delete;
    BenchScene& operator=(const BenchScene&) = delete;
};
