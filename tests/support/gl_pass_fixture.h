// A test fixture with a 64 x 64 GL window, the graphics started and the
// render-pass manager made, and a task system with a root task for the tasks
// under test (deleted before the passes).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/render_pass/render_pass_mgr.h"
#include "framework/task/task.h"
#include "tests/support/gl_graphics.h"

class GlPassFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_gl = std::make_unique<GlGraphics>(64, 64);
        if (!m_gl->Window().Skip().empty()) GTEST_SKIP() << m_gl->Window().Skip();
        ASSERT_TRUE(m_gl->Started());
        RenderPassMgr_Create();
        m_root = new MlTask(&m_system);
    }
    void TearDown() override {
        delete m_root;
        m_root = nullptr;
        if (m_gl != nullptr && m_gl->Started()) RenderPassMgr_Destroy();
        m_gl.reset();
    }

    std::unique_ptr<GlGraphics> m_gl;
    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
};
