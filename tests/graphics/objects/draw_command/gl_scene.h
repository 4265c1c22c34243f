// A 64 x 64 GLX window with the graphics system started, a draw context made
// current and a camera at (0, 0, 10) looking at the origin (vertical view
// angle 8191, aspect 1, near 1, far 100): for tests that draw queued
// commands and lists and read the back buffer.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/view/qv_view.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "tests/support/gl_graphics.h"

class GlScene : public ::testing::Test {
public:
    static constexpr int kSize = 64;

protected:
    GlScene() : m_gl(kSize, kSize) {}
    void SetUp() override {
        REQUIRE_GL_GRAPHICS(m_gl);
        m_context = new HyDrawContext(64);
        HyDrawContextSetCurrent(m_context);
        const QvVector eye = {0, 0, 10}, target = {0, 0, 0}, up = {0, 1, 0};
        m_camera.SetPosition(&eye);
        m_camera.SetTarget(&target);
        m_camera.SetUpVector(&up);
        m_camera.SetAspect(1.0f);
        m_camera.SetNear(1.0f);
        m_camera.SetFar(100.0f);
        m_context->SetCamera(&m_camera);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        HyPrimSystemReset();
        HyDrawContextSetCurrent(nullptr);
        delete m_context;
        m_context = nullptr;
        if (m_gl.Started()) HyFrameEnd();
    }

    // The library's projection as the context's execution sets it, for
    // callbacks called directly.
    void LoadProjection() {
        QvMatrix p;
        qvMtxPerspective(&p, m_camera.GetFovy(), 1.0f, 1.0f, 100.0f);
        qvViewSetNearFar(1.0f, 100.0f);
        qvViewSetProjection(&p, 0);
        glViewport(0, 0, kSize, kSize);
    }

    // Where the camera projects a world point: window pixel (x right, y up).
    void Project(float x, float y, float z, int* px, int* py) {
        QvMatrix p, pv;
        qvMtxPerspective(&p, m_camera.GetFovy(), 1.0f, 1.0f, 100.0f);
        qvMtxMultiplyProjection(&pv, &p, m_camera.GetViewMatrixPtr());
        const float* m = pv.m;
        const float cx = m[0] * x + m[4] * y + m[8] * z + m[12];
        const float cy = m[1] * x + m[5] * y + m[9] * z + m[13];
        const float cw = m[3] * x + m[7] * y + m[11] * z + m[15];
        *px = int((cx / cw + 1.0f) / 2.0f * kSize);
        *py = int((cy / cw + 1.0f) / 2.0f * kSize);
    }

    // The pixel at screen (x, y), y growing downwards.
    static uint32_t Screen(int x, int y) { return GlGraphics::Pixel(x, kSize - 1 - y); }
    static int Red(uint32_t rgba) { return int(rgba >> 24); }
    static int Green(uint32_t rgba) { return int((rgba >> 16) & 0xFF); }
    static int Blue(uint32_t rgba) { return int((rgba >> 8) & 0xFF); }
    // Whether any pixel within one of (x, y) (window coordinates) has the
    // colour's RGB.
    static bool NearPixel(int x, int y, uint32_t rgb) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((GlGraphics::Pixel(x + dx, y + dy) >> 8) == (rgb >> 8)) return true;
            }
        }
        return false;
    }

    GlGraphics m_gl;
    HyDrawContext* m_context = nullptr;
    HyCamera m_camera;
};
