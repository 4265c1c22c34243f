// 2,000 billboards drawn by LckPrimDrawBillboards in one batch (positions
// through the view and node matrices on the processor, llvmpipe, glFinish
// included), against the 16.683 ms frame. Anchor: the same quads, corners
// computed beforehand, in plain immediate mode under the same GL state.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/bench_graphics.h"
#include "bench/frame_share.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/prim/lck_prim_draw.h"
#include "effects/runtime/prim/lck_prim_state.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/lib/view/qv_view.h"

namespace {

constexpr int kBillboards = 2000;

// Both benchmarks build one, so they draw the same billboards with the same texture and view. The
// constructor makes GL calls, so a GL context has to be current before a Scene is declared.
struct Scene {
    LckView* view = nullptr;
    GLuint texture = 0;
    std::vector<uint8_t> listBlock;
    QvTexList* list = nullptr;
    std::vector<LckBillboard> billboards;
    LckMatrix node;

    Scene() {
        QvMatrix projection;
        qvMtxPerspective(&projection, 0x2000, 640.0f / 480.0f, 1.0f, 1000.0f);
        qvViewSetProjection(&projection, 0);
        view = new LckView(-1, 3);
        view->projection = projection;
        view->screenWidth = 640;
        view->screenHeight = 480;
        LckSetCurrentView(view);
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        // The list's storage is supplied from here and must last as long as the list is used,
        // which is why the block is a member beside the pointer.
        listBlock.assign(size_t(qvTexListSize(1)), 0);
        qvTexListInit(&list, 1, listBlock.data());
        qvTexListEntries(list)[0].name = texture;
        for (int i = 0; i < kBillboards; ++i) {
            // A grid of 50 columns and 40 rows, with depths cycling through seven steps from 0 to
            // -6. Billboard 1234 gets x = 34 - 25 = 9, y = 24 - 20 = 4 and z = -2.
            const float x = float(i % 50) - 25.0f, y = float(i / 50) - 20.0f;
            billboards.push_back({x, y, -float(i % 7), 0xFF8040C0u, 0.8f, 0.6f, 0, 0, 1, 1,
                                  int32_t(i * 977), 0});
        }
        LckMtxTranslateXyz(&node, 0, 0, -60, LckMtxIdentityConst());
    }
    // The view is taken off as the current one before it is deleted, so the runtime is not left
    // with a pointer to freed memory.
    ~Scene() {
        LckSetCurrentView(nullptr);
        delete view;
        glDeleteTextures(1, &texture);
        LckPrimReset();
    }
    // Sets mode, texture and blend before opening the batch. The caller closes it with LckPrimEnd.
    void Begin() {
        LckPrimSetMode(LCK_PRIM_BILLBOARDS);
        LckPrimSetTexture(list, 0);
        LckPrimSetBlend(3);
        LckPrimBegin(0);
    }
};

void BM_LckBillboards(benchmark::State& state) {
    // Returns before the Scene is declared, since its constructor already needs GL.
    if (BenchGraphics(state) == nullptr) return;
    Scene scene;
    for (auto _ : state) {
        scene.Begin();
        LckPrimDrawBillboards(scene.billboards.data(), kBillboards, &scene.node);
        LckPrimEnd();
        // Waits for the rasterising, so the timed span holds the drawing itself and not just the
        // queueing of commands.
        glFinish();
    }
    FrameShare(state);
}
// Wall time is used because llvmpipe rasterises on worker threads, whose work the main thread's
// CPU time would leave out.
BENCHMARK(BM_LckBillboards)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImmediateQuads(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    Scene scene;
    // The corners the drawer computes, once.
    std::vector<float> corners;
    for (const LckBillboard& b : scene.billboards) {
        // The factor is 2 pi / 65536, so a whole turn is 65536 units; a rotation of 16384 gives
        // 1.5708 radians, a quarter turn.
        const float s = std::sin(float(b.rotation) * 9.58738e-5f), c = std::cos(float(b.rotation) * 9.58738e-5f);
        const float hw = b.width * 0.5f, hh = b.height * 0.5f, z = b.z - 60.0f;
        // The half extents turned by the angle: (-a, bb) is the top left corner, (-d, -e) the
        // bottom left, and the other two are their negatives. An unturned billboard 0.8 wide and
        // 0.6 high has a = d = 0.4 and bb = e = 0.3.
        const float a = hh * s + hw * c, bb = hh * c - hw * s, d = hw * c - hh * s, e = hw * s + hh * c;
        const float q[12] = {b.x - a, b.y + bb, z, b.x - d, b.y - e, z,
                             b.x + a, b.y - bb, z, b.x + d, b.y + e, z};
        corners.insert(corners.end(), q, q + 12);
    }
    // Opened once around the whole loop, so setting the state is not part of the anchor's time.
    // The node's shift of -60 is already in the corners, which is why the modelview matrix is
    // plain identity.
    scene.Begin();
    for (auto _ : state) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glBegin(GL_QUADS);
        const float* p = corners.data();
        for (const LckBillboard& b : scene.billboards) {
            glColor4ub(0xFF, 0x80, 0x40, 0xC0);
            glTexCoord2f(b.uLeft, b.vTop);
            glVertex3fv(p);
            glTexCoord2f(b.uLeft, b.vBottom);
            glVertex3fv(p + 3);
            glTexCoord2f(b.uRight, b.vBottom);
            glVertex3fv(p + 6);
            glTexCoord2f(b.uRight, b.vTop);
            glVertex3fv(p + 9);
            // Four corners of three floats each; the pointer has to move in step with the
            // billboards, in the order the corners were stored.
            p += 12;
        }
        glEnd();
        glFinish();
    }
    LckPrimEnd();
    FrameShare(state);
}
BENCHMARK(BM_ImmediateQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
