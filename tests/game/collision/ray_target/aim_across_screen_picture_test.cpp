// Picture check under Xvfb, in screen modes 1 and 7: points drawn with the
// game camera's projection (aspect w / h, the screen factor the game sets)
// land on the pixel CRayTargetMgr::WorldToScreen gives, and the gun's ray
// through that pixel passes through the point, across the whole screen.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/app/screen_mode.h"
#include "game/collision/geometry/vec4_ops.h"
#include "game/collision/hit_shape/screen_ray.h"
#include "game/collision/ray_target/ray_target.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/view/qv_view.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "tests/graphics/lib/gl/glx_test_window.h"
#include "tests/support/test_heap.h"

namespace {

using namespace Vec4Ops;

struct Found {
    bool ok = false;
    float x = 0, y = 0;  // screen pixel centre, y down
};

// The centre of the pixels of each colour (red k, green 200, blue 0) in the
// back buffer, in one pass.
std::vector<Found> FindColours(const std::vector<uint8_t>& rgba, int w, int h) {
    std::vector<double> sx(256, 0.0), sy(256, 0.0);
    std::vector<int> n(256, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[size_t(y * w + x) * 4];
            if (p[1] != 200 || p[2] != 0) continue;
            sx[p[0]] += x + 0.5;
            sy[p[0]] += (h - 1 - y) + 0.5;
            ++n[p[0]];
        }
    }
    std::vector<Found> out(256);
    for (int k = 0; k < 256; ++k) {
        if (n[k] > 0) out[size_t(k)] = {true, float(sx[size_t(k)] / n[k]), float(sy[size_t(k)] / n[k])};
    }
    return out;
}

class AimAcrossScreen : public ::testing::TestWithParam<int32_t> {
protected:
    void TearDown() override {
        qvViewSetScreenFactorValue(1.0f);
        ScreenModeInit(0, nullptr, 1, 640);
    }
    TestHeap m_heap{256 * 1024};
};

TEST_P(AimAcrossScreen, AShotAtTheDrawnPixelHitsThePoint) {
    const int32_t mode = GetParam();
    ScreenModeInit(0, nullptr, mode, 640);
    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    GlxTestWindow window(w, h);
    if (!window.Skip().empty()) GTEST_SKIP() << window.Skip();
    ASSERT_TRUE(window.Ok()) << window.Error();
    ASSERT_FALSE(m_heap.IsFailed());
    HyObjectManager_Reset();
    ASSERT_EQ(HyObjectManager_Create(m_heap.Heap()), 1);
    {
        // The game's screen factor and camera for this mode.
        qvViewSetScreenFactorValue(float(h) / 480.0f * 640.0f / float(w));
        HyCamera camera;
        const QvVector eye = {2, 6, 30}, target = {-1, 3, 0};
        camera.SetPosition(&eye);
        camera.SetTarget(&target);
        camera.SetAspect(float(w) / float(h));
        camera.SetNear(1.0f);
        camera.SetFar(500.0f);

        QvMatrix projection;
        qvMtxPerspective(&projection, camera.GetFovy(), camera.GetAspect(), camera.GetNear(),
                         camera.GetFar());
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection.m);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(camera.GetViewMatrixPtr()->m);

        // A grid of points from the centre out to near the corners, each
        // drawn 3 pixels wide in its own colour.
        std::vector<QvVector4> points;
        glPointSize(3.0f);
        glBegin(GL_POINTS);
        for (int j = -2; j <= 2; ++j) {
            for (int i = -3; i <= 3; ++i) {
                QvVector4 p = {-1.0f + 3.6f * float(i), 3.0f + 2.3f * float(j), float(i * j), 1.0f};
                glColor3ub(GLubyte(40 + points.size() * 5), 200, 0);
                glVertex3f(p.x, p.y, p.z);
                points.push_back(p);
            }
        }
        glEnd();
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());

        const std::vector<Found> found = FindColours(rgba, w, h);
        for (size_t k = 0; k < points.size(); ++k) {
            const QvVector4& p = points[k];
            const Found drawn = found[40 + k * 5];
            ASSERT_TRUE(drawn.ok) << "point " << k << " is drawn on the screen";
            float x = 0, y = 0;
            EXPECT_EQ(1, CRayTargetMgr::WorldToScreen(&x, &y, &p, nullptr, &camera));
            EXPECT_NEAR(drawn.x, x, 1.0f) << "mode " << mode << " point " << k;
            EXPECT_NEAR(drawn.y, y, 1.0f) << "mode " << mode << " point " << k;
            // The gun's ray through the drawn pixel passes within a pixel's
            // width of the point.
            QvVector4 origin, dir;
            Camera::ScreenRay(&origin, &dir, drawn.x, drawn.y, nullptr, &camera);
            const QvVector4 from = *camera.GetPositionPtr();
            const float miss = Length(Cross(Sub(p, from), dir));
            const float pixel = Length(Sub(p, from)) * 2.0f / float(w);
            EXPECT_LT(miss, pixel) << "mode " << mode << " point " << k;
        }
    }
    HyObjectManager_Destroy();
}

INSTANTIATE_TEST_SUITE_P(Modes, AimAcrossScreen, ::testing::Values(1, 7));

}  // namespace
