// 300 object instances of a 24-node model, each given a new frame of its
// motion and queued with HyObject::Draw (draw records in per-frame work
// memory, no GL), against the 16.683 ms frame. A second run queues
// instances with a node override, which pose on the processor when queued.
// No anchor library.
#include <benchmark/benchmark.h>

#include <vector>

#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/motion_writer.h"

namespace {

constexpr int kInstances = 300;
constexpr int kNodes = 24;

// A single chain: node 0 gets parent -1 and is the root, node 5 hangs from node 4. Each node is
// offset 0.1 along y from its parent and has its own palette slot, equal to its index.
ModelDesc Chain() {
    ModelDesc d;
    d.nodes.resize(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        d.nodes[size_t(i)].parent = int16_t(i - 1);
        d.nodes[size_t(i)].paletteSlot = int16_t(i);
        d.nodes[size_t(i)].translation[1] = 0.1f;
    }
    return d;
}

// Every node gets a z rotation keyed 0, 0x800, 0 at frames 0, 30 and 60, so with linear keys frame
// 15 gives 0x400. The first and last keys are equal, which lets the loop close without a jump.
MotionBuilder Sway() {
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_LOOP, 0, 60);
    for (int node = 0; node < kNodes; ++node) {
        b.Add<QvMotionKeyWord>({QV_CHANNEL_ROTATE_Z, QV_KEY_LINEAR, node},
                               {{0, {.i = 0}}, {30, {.i = 0x800}}, {60, {.i = 0}}});
    }
    return b;
}

// The graphics system without a display, one draw context, the model, the
// motion and the instances.
struct Scene {
    LckRuntimeScope runtime;  // first, as the game starts it
    // Work memory for the graphics system. As a member it is freed only after the destructor body
    // has called HySystemEnd.
    std::vector<uint8_t> memory;
    HyDrawContext* context = nullptr;
    // Kept as a member so that the builder outlives the motion made from its data.
    MotionBuilder sway = Sway();
    HyModel* model = nullptr;
    HyMotion* motion = nullptr;
    std::vector<HyObject*> objects;
    bool ok = false;

    explicit Scene(bool overrides) {
        HyGraphicsSetup s = {};
        s.screenWidth = 640;
        s.screenHeight = 480;
        s.uniformCount = 4;
        s.objectHeapSize = 1 << 20;
        s.textureHeapSize = 64 * 1024;
        s.frameMemorySize = 1 << 20;
        s.systemHeapSize = 4 << 20;
        s.openPoolSize = 64 * 1024;
        memory.resize(size_t(HyWorkMemorySize(&s)));
        // On failure ok stays false, the pointers stay null and objects stays empty, which is why
        // the destructor tests before releasing.
        if (HySystemInit(nullptr, 0, nullptr, &s, memory.data()) != 1) return;
        HySetShaderBuildDeferred(this);
        context = new HyDrawContext(kInstances + 16);
        HyDrawContextSetCurrent(context);
        // These bytes go away when the constructor returns, while the model lives on, so the model
        // must hold its own copy.
        const std::vector<uint8_t> file = ModelWriteFile(Chain());
        model = new HyModel(file.data(), file.size(), 0);
        motion = new HyMotion(sway.Build());
        for (int i = 0; i < kInstances; ++i) {
            auto* o = new HyObject(model, motion);
            // Node 12, the middle of the chain.
            if (overrides) o->SetNodeOverride(kNodes / 2, 1, HY_OVERRIDE_ZERO_X);
            objects.push_back(o);
        }
        ok = model->GetState() == HY_RESOURCE_READY;
    }
    // Instances go before the motion and model they were made with, and the context stops being
    // current before it is deleted. The graphics system ends last, after everything built on it.
    ~Scene() {
        for (HyObject* o : objects) o->Release();
        if (motion != nullptr) motion->Release();
        if (model != nullptr) model->Release();
        HyDrawContextSetCurrent(nullptr);
        delete context;
        HySetShaderBuildDeferred(nullptr);
        HySystemEnd();
    }

    // Instances are spread over the 60 frames: in frame 0, instance 61 is set to 1. Each pose
    // frame is shared by five instances, and every call moves each instance on by one, with 59
    // followed by 0.
    void Frame(int frame) {
        for (int i = 0; i < kInstances; ++i) {
            objects[size_t(i)]->SetFrame(float((frame + i) % 60));
            objects[size_t(i)]->Draw();
        }
    }
};

void Run(benchmark::State& state, bool overrides) {
    // Setup happens here, ahead of the loop, so only Frame is timed.
    Scene scene(overrides);
    if (!scene.ok) {
        state.SkipWithError("graphics system or model not ready");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        scene.Frame(frame++);
        state.PauseTiming();
        // The packet count has to be read before HyFrameEnd closes the frame. That call is needed
        // in each iteration, because the draw records come from a fixed amount of per-frame
        // memory; both steps are kept out of the timing.
        state.counters["packets"] = scene.context->PacketCount();
        HyFrameEnd();
        state.ResumeTiming();
    }
}

void BM_ObjectDraw300(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_ObjectDraw300)->Unit(benchmark::kMicrosecond);

void BM_ObjectDraw300WithOverride(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_ObjectDraw300WithOverride)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
