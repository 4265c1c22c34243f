// A small GLX window with the GL entry points loaded, for the runtime's
// texture and shader readers; texture parameters read back.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <memory>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "tests/graphics/lib/gl/glx_test_window.h"

class ReaderGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<GlxTestWindow>(16, 16);
        if (!window_->Skip().empty()) GTEST_SKIP() << window_->Skip();
        ASSERT_TRUE(window_->Ok()) << window_->Error();
        qvGlLoadEntryPoints(0);
        qvGlCheckEntryPoints();
        qvLibraryInit(16, 16);
    }
    // A fresh texture bound to GL_TEXTURE_2D.
    static GLuint BoundTexture() {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        return name;
    }
    static GLint Level(GLint level, GLenum what) {
        GLint v = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, what, &v);
        return v;
    }
    static GLint Param(GLenum what) {
        GLint v = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, what, &v);
        return v;
    }
    static float ParamF(GLenum what) {
        GLfloat v = -1.0f;
        glGetTexParameterfv(GL_TEXTURE_2D, what, &v);
        return v;
    }

    std::unique_ptr<GlxTestWindow> window_;
};
