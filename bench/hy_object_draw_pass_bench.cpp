// Object instances per frame: 300 instances each given a new frame of their
// node motion and queued with Draw (no GL), against the 16.683 ms frame; and
// the same 300 drawn by the object draw pass when their context executes
// (llvmpipe, glFinish included), with the heap allocations the pass makes
// per frame (operator new, malloc and the framework heap), by path: base
// pose, one motion, blended motions, instances by word A, per-instance
// poses by word E. Anchor: the 300 models drawn directly with one matrix
// each (qvModelDrawAt).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/bench_graphics.h"
#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/lib/view/qv_view.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/graphics/objects/model/quad_model.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/motion_writer.h"

// The framework heap's allocations are counted too (bench/CMakeLists.txt).
void* __real__Z11PlHeapAllocjj(uint32_t size, uint32_t tag) asm("__real__Z11PlHeapAllocjj");
extern "C" void* __wrap__Z11PlHeapAllocjj(uint32_t size, uint32_t tag) {
    Count();
    return __real__Z11PlHeapAllocjj(size, tag);
}
void* __real__Z18PlHeapAllocAlignedjjj(uint32_t size, uint32_t alignment, uint32_t tag) asm(
    "__real__Z18PlHeapAllocAlignedjjj");
extern "C" void* __wrap__Z18PlHeapAllocAlignedjjj(uint32_t size, uint32_t alignment, uint32_t tag) {
    Count();
    return __real__Z18PlHeapAllocAlignedjjj(size, alignment, tag);
}

namespace {

constexpr int kObjects = 300;

// 300 quads on a 20 x 15 grid in front of the camera, each with a node
// motion that moves it along x over 60 frames.
struct Scene {
    HyDrawContext context{kObjects + 16};
    HyCamera camera;
    std::vector<uint8_t> file;
    HyModel* model = nullptr;
    MotionBuilder motionData{QV_MOTION_NODE, 0, 60};
    HyMotion* motion = nullptr;
    HyMotion* blendMotion = nullptr;
    std::vector<HyObject*> objects;
    std::vector<QvMatrix> places;
    std::vector<float> frames;

    Scene() {
        const QvVector eye = {0, 0, 40}, target = {0, 0, 0}, up = {0, 1, 0};
        camera.SetPosition(&eye);
        camera.SetTarget(&target);
        camera.SetUpVector(&up);
        context.SetCamera(&camera);
        HyDrawContextSetCurrent(&context);
        ModelDesc desc = QuadModel(0.4f);
        desc.flags = 1;
        file = ModelWriteFile(desc);
        model = new HyModel(file.data(), file.size(), 1);
        motionData.Add<QvMotionKeyWord>({QV_CHANNEL_TRANSLATE_X, QV_KEY_LINEAR, 0},
                                        {{0, {.f = 0}}, {60, {.f = 0.5f}}});
        motion = new HyMotion(motionData.Build());
        blendMotion = new HyMotion(motionData.Build());
        for (int i = 0; i < kObjects; ++i) {
            QvMatrix m = kQvMtxIdentity;
            m.m[12] = float(i % 20) * 2.0f - 19.0f;
            m.m[13] = float(i / 20) * 2.0f - 14.0f;
            places.push_back(m);
            frames.push_back(float(i % 60));
            objects.push_back(new HyObject(model, motion));
        }
    }
    ~Scene() {
        for (HyObject* o : objects) o->Release();
        blendMotion->Release();
        motion->Release();
        model->Release();
        HyFrameEnd();
        HyDrawContextSetCurrent(nullptr);
    }

    void Queue(int path, float frame) {
        if (path == 3 || path == 4) {  // one instance carrying all 300
            objects[0]->DrawWithParams(places.data(), kObjects, nullptr,
                                       path == 4 ? frames.data() : nullptr);
            return;
        }
        for (int i = 0; i < kObjects; ++i) {
            HyObject* o = objects[size_t(i)];
            o->SetMotion(path == 0 ? nullptr : motion);
            if (path == 2) {
                o->SetBlend(blendMotion, frame, 0.5f);
            } else {
                o->ClearBlend();
            }
            o->SetFrame(frame + float(i % 60));
            context.PushMatrix();
            context.LoadMatrix(places[size_t(i)].m);
            o->Draw();
            context.PopMatrix();
        }
    }
};

void BM_ObjectFrameAndQueue300(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    Scene scene;
    float frame = 0;
    for (auto _ : state) {
        frame = frame < 59 ? frame + 1 : 0;
        for (HyObject* o : scene.objects) {
            o->SetFrame(frame);
            o->Draw();
        }
        state.PauseTiming();
        HyFrameEnd();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ObjectFrameAndQueue300)->Unit(benchmark::kMicrosecond);

// Path: 0 base pose, 1 one motion, 2 blended motions, 3 word A, 4 word E.
void BM_ObjectDrawPass300(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    Scene scene;
    const int path = int(state.range(0));
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Queue(path, 10.0f);
        g_allocations = 0;
        g_counting = true;
        state.ResumeTiming();
        scene.context.Execute(1);
        glFinish();
        state.PauseTiming();
        g_counting = false;
        allocations = g_allocations;
        HyFrameEnd();
        state.ResumeTiming();
    }
    state.counters["heap_allocs_per_frame"] = double(allocations);
}
BENCHMARK(BM_ObjectDrawPass300)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DirectModelDraw300(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    Scene scene;
    QvMatrix projection;
    qvMtxPerspective(&projection, scene.camera.GetFovy(), 640.0f / 480.0f, 1.0f, 100.0f);
    qvViewSetProjection(&projection, 0);
    const QvMatrix* view = scene.camera.GetViewMatrixPtr();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const QvMatrix& place : scene.places) {
            QvMatrix mv;
            qvMtxMultiply(&mv, view, &place);
            qvModelDrawAt(scene.model->GetModelObject(), &mv, nullptr, kQvPassAllModel, 0, 0);
        }
        glFinish();
    }
}
BENCHMARK(BM_DirectModelDraw300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
