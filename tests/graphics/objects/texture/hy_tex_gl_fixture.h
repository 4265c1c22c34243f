// A GL window with the entry points loaded, and readers of texture levels.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "tests/graphics/lib/gl/glx_test_window.h"
#include "tools/formats/dds_writer.h"

class HyTexGLTest : public ::testing::Test {
protected:
    // The picture test relies on this size: its 8 x 8 texels cover 8 x 8 pixels each.
    HyTexGLTest() : m_window(64, 64) {}

    void SetUp() override {
        // Can end SetUp here when there is no usable window. It leaves only this function, so a
        // derived SetUp has to look at the outcome itself.
        REQUIRE_GLX_WINDOW(m_window);
        qvGlLoadEntryPoints(0);
        // GL may hold several error flags, and each call clears one. Draining them makes a later
        // glGetError speak for the test alone.
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    // The bytes of one level of the bound texture as the writer laid them
    // out (compressed levels as blocks).
    static std::vector<uint8_t> ReadLevel(GLenum target, GLint level, int32_t format,
                                          uint32_t bytes) {
        // Looked up on the first call and kept for the later ones.
        static const PFNGLGETCOMPRESSEDTEXIMAGEPROC getCompressed =
            reinterpret_cast<PFNGLGETCOMPRESSEDTEXIMAGEPROC>(
                glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glGetCompressedTexImage")));
        // The 64 spare bytes give room if GL writes more than expected, and the resize below drops
        // them. The 0xCD fill keeps bytes that were never written from passing as zeros.
        std::vector<uint8_t> out(bytes + 64, 0xCD);
        // Rows come back without padding. With GL's default of 4, a luminance row of 5 bytes would
        // take 8 and no longer match the file.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The compressed codes lie above the plain rows, so one comparison separates them and
        // keeps the index into the two tables below 12.
        if (format >= HY_DDS_FORMAT_DXT1) {
            getCompressed(target, level, out.data());
        } else {
            // Indexed by format row together with kType. Each pair has to return the layout of the
            // file: row 2 gives two bytes a pixel, row 7 gives B, G, R, A on a little-endian
            // machine.
            static const GLenum kFormat[12] = {GL_RGB,  GL_ALPHA, GL_RGB,       GL_BGRA,
                                               GL_BGRA, GL_BGRA,  GL_BGRA,      GL_BGRA,
                                               GL_BGRA, GL_BGRA,  GL_LUMINANCE, GL_LUMINANCE_ALPHA};
            static const GLenum kType[12] = {GL_UNSIGNED_BYTE_3_3_2,
                                             GL_UNSIGNED_BYTE,
                                             GL_UNSIGNED_SHORT_5_6_5,
                                             GL_UNSIGNED_SHORT_1_5_5_5_REV,
                                             GL_UNSIGNED_SHORT_1_5_5_5_REV,
                                             GL_UNSIGNED_SHORT_4_4_4_4_REV,
                                             GL_UNSIGNED_SHORT_4_4_4_4_REV,
                                             GL_UNSIGNED_INT_8_8_8_8_REV,
                                             GL_UNSIGNED_INT_8_8_8_8_REV,
                                             GL_UNSIGNED_INT_2_10_10_10_REV,
                                             GL_UNSIGNED_BYTE,
                                             GL_UNSIGNED_BYTE};
            glGetTexImage(target, level, kFormat[format], kType[format], out.data());
        }
        // Puts back GL's default, since the setting belongs to the context and would affect later
        // reads.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        out.resize(bytes);
        return out;
    }

    static GLint TexParameter(GLenum target, GLenum name) {
        GLint value = 0;
        glGetTexParameteriv(target, name, &value);
        return value;
    }

    static GLint LevelParameter(GLenum target, GLint level, GLenum name) {
        GLint value = 0;
        glGetTexLevelParameteriv(target, level, name, &value);
        return value;
    }

    // Built before SetUp and destroyed after TearDown, so the window still exists while a test
    // cleans up its textures.
    GlxTestWindow m_window;
};

// The same with a texture system (no heap of its own) for each test.
class HyTexSysGLTest : public HyTexGLTest {
protected:
    void SetUp() override {
        HyTexGLTest::SetUp();
        // Without a window there is nothing to build a system on.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(HyTexSysCreate(nullptr, 0), 1);
    }
    void TearDown() override {
        // googletest runs TearDown even after a skipped or failed SetUp, when no system was
        // created.
        if (HyTexSysGet() != nullptr) HyTexSysDestroy();
    }
};
