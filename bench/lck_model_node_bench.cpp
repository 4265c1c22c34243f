// The effect model node per frame: 300 nodes of a 24-node model (a chain of
// quads) with one node motion, each drawn by Draw(0) at its own frame:
// poses sampled, node, palette and view matrices made, the option words
// and the library's draw (llvmpipe, glFinish included), against the
// 16.683 ms frame. Anchor: the same 300 models drawn by qvModelDrawAt, one
// model-view matrix each (the poses computed beforehand).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_graphics.h"
#include "bench/frame_share.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/model_node/lck_model_options.h"
#include "effects/runtime/model_node/lck_object_node.h"
#include "effects/runtime/resource/lck_model_resource.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/model/qv_node_traverse.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/lib/view/qv_view.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"

namespace {

// Draws the same grid of 300 animated models by two routes and times each frame through to
// glFinish. Scene loads the model, builds the motion and places the nodes, and each benchmark
// makes its own Scene once the graphics are up. BM_LckModelNodes leaves all per-frame work to the
// nodes' Draw, while BM_ModelDrawAt works out one matrix per model before the timed loop and then
// only submits draws. The gap between the two is therefore the cost of posing and preparing the
// nodes.
constexpr int kNodes = 300;
constexpr int kModelNodes = 24;

// Members are built in the order of declaration and destroyed in reverse. With runtime first, it
// is up before anything else is made and goes down after the destructor body has deleted the nodes
// and the resource.
struct Scene {
    LckRuntimeScope runtime{16u << 20};
    std::vector<uint8_t> file;
    QvObject* model = nullptr;
    MotionBuilder motionData{QV_MOTION_NODE, 0, 60};
    const QvMotion* motion = nullptr;
    LckModelResource* resource = nullptr;
    std::vector<LckObjectNode*> nodes;

    Scene() {
        QvMatrix projection;
        qvMtxPerspective(&projection, 0x2000, 640.0f / 480.0f, 1.0f, 1000.0f);
        qvViewSetProjection(&projection, 0);
        LckModelSetOptions(0, 0);
        file = ModelWriteFile(QuadChainModel(kModelNodes, 0.04f, 0.08f));
        model = qvModelFileLoad(file.data(), file.size());
        // Two linear keys move X from 0 at frame 0 to 0.5 at frame 60, so frame 30 gives 0.25.
        motionData.Add<QvMotionKeyWord>({QV_CHANNEL_TRANSLATE_X, QV_KEY_LINEAR, 0},
                                        {{0, {.f = 0}}, {60, {.f = 0.5f}}});
        motion = motionData.Build();
        resource = new LckModelResource;
        resource->ReadFrom(model, nullptr, nullptr, {nullptr, nullptr});
        for (int i = 0; i < kNodes; ++i) {
            auto* node = new LckObjectNode;
            node->SetResource(resource);
            // Current and previous motion are the same one.
            node->motion = node->prevMotion = motion;
            // Lays the nodes out in 20 columns and 15 rows, 2 units apart and centred on the
            // origin in X and Y. Node 0 is at (-19, -14) and node 299 at (19, 14), all at Z 160.
            LckMtxTranslateXyz(&node->matrix, float(i % 20) * 2.0f - 19.0f, float(i / 20) * 2.0f - 14.0f,
                               160.0f, LckMtxIdentityConst());
            // Frames run from 0 to 59, so five nodes share each frame. Node 75 stands at frame 15,
            // where the motion gives X 0.125.
            node->SetFrame(float(i % 60));
            nodes.push_back(node);
        }
    }
    ~Scene() {
        // The nodes were given the resource, so they are deleted before it.
        for (LckObjectNode* n : nodes) delete n;
        delete resource;
        LckModelResetOptions();
    }
};

void BM_LckModelNodes(benchmark::State& state) {
    // The graphics must be up before the Scene is built, because its constructor already sets the
    // projection and loads the model.
    if (BenchGraphics(state) == nullptr) return;
    Scene scene;
    if (scene.model == nullptr || !scene.runtime.Ok()) {
        state.SkipWithError("no model");
        return;
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (LckObjectNode* n : scene.nodes) n->Draw(0);
        // Waits for the drawing itself, so the time is not just that of issuing the calls.
        glFinish();
    }
    FrameShare(state);
}
BENCHMARK(BM_LckModelNodes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ModelDrawAt(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    Scene scene;
    if (scene.model == nullptr || !scene.runtime.Ok()) {
        state.SkipWithError("no model");
        return;
    }
    std::vector<QvMatrix> modelviews;
    for (LckObjectNode* n : scene.nodes) {
        LckMatrix node, placed, modelview;
        // Samples the motion for model node 0 at the frame this effect node holds, so both
        // benchmarks show the same poses.
        qvNodeCalcWorld(&node, scene.model, 0, scene.motion, n->GetChannelFrame(0), nullptr);
        // The full product is view * placement * node: a point goes through the model's own pose
        // first, then its place in the grid, then the camera.
        LckMtxMul(&placed, LckCurrentCamera()->ViewMatrix(), &n->matrix);
        LckMtxMul(&modelview, &placed, &node);
        modelviews.push_back(modelview);
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // One matrix serves the whole model, with no palette built per draw.
        for (const QvMatrix& m : modelviews) qvModelDrawAt(scene.model, &m, nullptr, 7 | 0x300, 0, 0);
        glFinish();
    }
    FrameShare(state);
}
BENCHMARK(BM_ModelDrawAt)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
