// A fixture for tests that draw in normalised device coordinates: a small
// GLX window, identity projection and model-view matrices, no lighting, no
// depth test, no culling. Skips without a display.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "tests/graphics/lib/gl/glx_test_window.h"

// Derived fixtures call FlatGlTest::SetUp() first and return when
// IsSkipped() or HasFatalFailure().
class FlatGlTest : public ::testing::Test {
public:
    static constexpr int kSize = 32;

protected:
    void SetUp() override {
        window_ = std::make_unique<GlxTestWindow>(kSize, kSize);
        if (!window_->Skip().empty()) GTEST_SKIP() << window_->Skip();
        ASSERT_TRUE(window_->Ok()) << window_->Error();
        qvGlLoadEntryPoints(0);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    std::unique_ptr<GlxTestWindow> window_;
};
