// A fixture for pictures drawn through the library's current view: a square
// GLX window, the library started for its size, no shader variant (the fixed
// pipeline draws), a perspective projection with near 1 and far 100, and a
// cleared black back buffer. The view is restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/lib/view/qv_view.h"
#include "tests/graphics/lib/gl/glx_test_window.h"

class GlViewTest : public ::testing::Test {
public:
    static constexpr int kSize = 64;

protected:
    explicit GlViewTest(QvAngle fov) : fov_(fov) {}

    void SetUp() override {
        window_ = std::make_unique<GlxTestWindow>(kSize, kSize);
        if (!window_->Skip().empty()) GTEST_SKIP() << window_->Skip();
        ASSERT_TRUE(window_->Ok()) << window_->Error();
        qvGlLoadEntryPoints(0);
        qvGlCheckEntryPoints();
        saved_ = *qvViewCurrent();
        qvLibraryInit(kSize, kSize);
        QvShaderProfile p;
        qvShaderProfileInit(&p);
        qvShaderCacheBind(&p, nullptr, 0);
        QvMatrix proj;
        qvMtxPerspective(&proj, fov_, 1.0f, 1.0f, 100.0f);
        qvViewSetNearFar(1.0f, 100.0f);
        qvViewSetProjection(&proj, 0);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        if (window_ && window_->Ok()) *qvViewCurrent() = saved_;
    }

    std::unique_ptr<GlxTestWindow> window_;
    QvView saved_;
    QvAngle fov_;
};
