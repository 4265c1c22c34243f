// A GL window with the graphics system, a file server whose "shader+"
// assign is a fresh directory, and helpers that write shader files there.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "framework/file/file_server.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/std_shader_text.h"

class ShaderFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_GRAPHICS(m_gl);
        ASSERT_EQ(PlFileServerCreate(), 1);
        ASSERT_EQ(PlFileServerAssign("shader+", PLFS_DEVICE_HOST, m_dir.Path().c_str(), 0), 1);
    }
    void TearDown() override { PlFileServerDestroy(); }

    void Write(const std::string& name, std::string_view text) {
        std::ofstream(m_dir.File(name), std::ios::binary) << text;
    }
    void WriteStdShader() {
        Write("qvstdshader.vert", StdShaderVertexText());
        Write("qvstdshader.frag", StdShaderFragmentText());
    }

    GlGraphics m_gl{64, 64};
    TempDir m_dir;
};
