// A fixture for tests of the render-state words and the GL state cache: a
// small GLX window with a current context, a freshly initialised cache, and
// the shader mask and render-state word restored afterwards. Skips without
// a display.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>

#include "graphics/objects/gl_state/hy_gl_state.h"
#include "graphics/objects/render_attr/hy_render_state.h"
#include "tests/graphics/lib/gl/glx_test_window.h"

// Derived fixtures call RenderStateGlTest::SetUp() first and return when
// IsSkipped() or HasFatalFailure().
class RenderStateGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = std::make_unique<GlxTestWindow>(16, 16);
        REQUIRE_GLX_WINDOW(*m_window);
        m_mask = HyShaderMaskGet();
        m_state = HyRenderStateGet();
        HyGLStateInit();
    }
    void TearDown() override {
        HyGLStateInit();
        HyShaderMaskSet(0, 0, uint32_t(m_mask), uint32_t(m_mask >> 32));
        HyRenderStateSetMask(0, m_state);
    }
    static uint32_t Low() { return uint32_t(HyShaderMaskGet()); }
    static uint32_t High() { return uint32_t(HyShaderMaskGet() >> 32); }
    static GLint Get(GLenum name) {
        GLint v = 0;
        glGetIntegerv(name, &v);
        return v;
    }

private:
    std::unique_ptr<GlxTestWindow> m_window;
    uint64_t m_mask = 0;
    uint32_t m_state = 0;
};
