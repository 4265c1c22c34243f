// The Buffer module's GL side under Xvfb: programs from shader files with
// their messages in order, texture lists, and a "buffer.ini" whose
// resources the release deletes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effects/runtime/reader/lck_shader_source.h"
#include "effects/runtime/table/lck_key_list.h"
#include "engine/buffer/buffer.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "tests/engine/shader_startup/program_probe.h"
#include "tests/support/debug_capture.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/buffer_ini_writer.h"

namespace {

// Builds programs and textures through Buffer on a real GL context and then asks GL what exists.
// Shader sources and ini files are written into a temporary directory, Buffer reads them from
// there, and a debug capture holds the messages logged on the way. The fixture sets the shader
// directory before each test and releases the registered resources after it, while the context is
// still alive. The checks for leftover objects rest on Mesa handing out names in increasing order,
// so they look at the names next in line.
constexpr char kVertex[] = "void main() { gl_Position = gl_Vertex; }\n";
constexpr char kGreen[] = "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";
// Compiles, but no stage has a main: the link fails.
// Compiles in its stage and has no main: the link fails.
constexpr char kNoMainVertex[] = "void helper() { gl_Position = vec4(1.0); }\n";
constexpr char kNoMain[] = "void helper() { gl_FragColor = vec4(1.0); }\n";
constexpr char kBroken[] = "void main() { this is not glsl }\n";

// True when the texts stand in the text in this order.
bool InOrder(const std::string& text, const std::vector<std::string>& parts) {
    // Each search starts after the end of the last match, so two texts cannot share a place: "ab"
    // then "b" is not found in "ab". An empty list counts as in order.
    size_t at = 0;
    for (const std::string& part : parts) {
        at = text.find(part, at);
        if (at == std::string::npos) return false;
        at += part.size();
    }
    return true;
}

class BufferGl : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_GRAPHICS(m_gl);
        std::filesystem::create_directories(m_dir.File("shader"));
        ASSERT_EQ(LckSetShaderDir((m_dir.File("shader") + "/").c_str()), 1);
    }
    // Runs before the members are destroyed, so the GL context still exists when textures and
    // programs are deleted. It follows a failed test too, and after a test that has already
    // released it must cope with nothing being left.
    void TearDown() override { Buffer::ReleaseSlots(); }

    void Write(const std::string& name, const char* text) {
        // The temporary stream is closed at the end of the statement, so the whole text is written
        // before Buffer opens the file. Binary mode keeps the newlines as given.
        std::ofstream(m_dir.File(name), std::ios::binary) << text;
    }

    GlGraphics m_gl{64, 64};
    TempDir m_dir;
};

TEST_F(BufferGl, CreateShaderBuildsOrRefusesWithTheMessagesInOrder) {
    Write("shader/v.vert", kVertex);
    Write("shader/green.frag", kGreen);
    Write("shader/broken.vert", kBroken);
    Write("shader/broken.frag", kBroken);
    Write("shader/nomain.vert", kNoMainVertex);
    Write("shader/nomain.frag", kNoMain);
    Write("outside.vert", kVertex);  // a working pair beside the shader directory
    Write("outside.frag", kGreen);
    // A directory under a shader's name: the path exists but is no regular file, and its case
    // expects the same message as for an absent one.
    std::filesystem::create_directories(m_dir.File("shader/dir.frag"));
    struct Case {
        const char* vertex;
        const char* fragment;
        bool links;
        std::vector<std::string> messages;  // in this order
        // With both files absent this shows where the build stops: the missing fragment file is
        // reported, and the vertex file is not mentioned at all.
        const char* absent;                 // not logged, or null
    } const cases[] = {
        {"v.vert", "green.frag", true, {"Buffer::Create Shader \n"}, nullptr},
        {"v.vert", "none.frag", false, {"Buffer::ShaderFile No Exist:none.frag.\n"}, nullptr},
        {"none.vert", "green.frag", false, {"Buffer::ShaderFile No Exist:none.vert.\n"}, nullptr},
        {"none.vert", "none.frag", false, {"No Exist:none.frag."}, "none.vert"},
        {"v.vert", "dir.frag", false, {"Buffer::ShaderFile No Exist:dir.frag.\n"}, nullptr},
        {"broken.vert", "green.frag", false, {"error", "Buffer::Shader Compile Faild.\n"}, "FShader"},
        {"broken.vert",
         "broken.frag",
         false,
         {"error", "Buffer::FShader Compile Faild.\n", "Buffer::Shader Compile Faild.\n"},
         nullptr},
        {"v.vert", "broken.frag", false,
         {"Buffer::FShader Compile Faild.\n", "Buffer::Shader Compile Faild.\n"}, nullptr},
        {"nomain.vert", "nomain.frag", false, {"Buffer::Shader Linker Faild.\n"}, "Create Shader"},
        {"../outside.vert", "../outside.frag", false,
         {"Buffer::Shader Name Refused:../outside.vert.\n"}, nullptr},
        {"v.vert", "/etc/hostname", false, {"Buffer::Shader Name Refused:/etc/hostname.\n"}, nullptr},
        {"sub/v.vert", "green.frag", false, {"Buffer::Shader Name Refused:sub/v.vert.\n"}, nullptr},
        {"", "green.frag", false, {"Buffer::Shader Name Refused:.\n"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vertex) + " " + c.fragment);
        // Mesa hands out object names in increasing order: the build's
        // program and shaders take the three names after a fresh probe.
        const uint32_t probe = qvgl::glCreateProgramObjectARB();
        qvgl::glDeleteObjectARB(probe);
        DebugCapture capture(2);
        const uint32_t program = Buffer::CreateShader(c.vertex, c.fragment);
        EXPECT_EQ(program != 0, c.links);
        EXPECT_TRUE(InOrder(capture.Text(), c.messages)) << capture.Text();
        if (c.absent != nullptr) {
            EXPECT_FALSE(capture.Contains(c.absent)) << capture.Text();
        }
        if (program != 0) {
            EXPECT_TRUE(IsLiveObject(program));
            // kGreen writes (0, 1, 0, 1), which reads back as the bytes 00 FF 00 FF in the order
            // red, green, blue, alpha.
            EXPECT_EQ(ProgramCentrePixel(program), 0x00FF00FFu);
            // Has to come before the loop below, which expects linked programs to be gone as well.
            Buffer::DeleteProgram(program);
        }
        // No program or shader object is left (the shaders of a linked
        // program go with it).
        for (uint32_t handle = probe + 1; handle <= probe + 3; ++handle) {
            EXPECT_FALSE(IsLiveObject(handle)) << handle;
        }
    }
}

TEST_F(BufferGl, TheSampleProgramLinks) {
    for (const BufferIniShaderFile& file : BufferIniSampleShaders()) {
        // buffer_ini_test only records the names of this pair; here the sample sources go through
        // the real compiler and linker.
        std::ofstream(m_dir.File("shader/") + file.name, std::ios::binary) << file.text;
    }
    const uint32_t program = Buffer::CreateShader("buffer_tex.vert", "buffer_tex.frag");
    EXPECT_NE(program, 0u);
    Buffer::DeleteProgram(program);
}

TEST_F(BufferGl, CreateTextureMakesAListOfOneLinearRgbaTexture) {
    DebugCapture capture(2);
    QvTexList* record = Buffer::CreateTexture(48, 16);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(capture.Contains("Buffer::Create Texture\n"));
    ASSERT_EQ(record->count, 1);
    const GLuint texture = qvTexListEntries(record)->name;
    ASSERT_TRUE(glIsTexture(texture));
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0, height = 0, format = 0, minFilter = 0, magFilter = 0;
    GLfloat anisotropy = 0.0f;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    EXPECT_EQ(width, 48);
    EXPECT_EQ(height, 16);
    EXPECT_EQ(format, GL_RGBA);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(anisotropy, 1.0f);
    glBindTexture(GL_TEXTURE_2D, 0);
    Buffer::FreeTexture(record);
    EXPECT_FALSE(glIsTexture(texture));
    Buffer::FreeTexture(nullptr);
    EXPECT_EQ(Buffer::CreateTexture(0, 16), nullptr);
}

TEST_F(BufferGl, LoadIniRegistersItsResourcesAndReleaseDeletesThem) {
    Write("shader/v.vert", kVertex);
    Write("shader/green.frag", kGreen);
    Write("buffer.ini",
          "#render_texture \"300\"\nsize_w \"%0.5\"\nsize_h \"&0.25\"\n#end\n"
          "#shader \"301\"\nvertex \"v.vert\"\nflagment \"green.frag\"\n#end\n"
          "#texture \"301\"\n#end\n");
    DebugCapture capture(2);
    // The first pair serves "&" and the second "%": the width is 0.5 of 128, which is 64, and the
    // height 0.25 of 480, which is 120.
    Buffer::LoadIni(m_dir.File("buffer.ini").c_str(), 640, 480, 128, 64);
    int32_t kind = 0;
    auto* record = static_cast<QvTexList*>(LckFindResource(300, &kind));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(kind, 2);
    const GLuint texture = qvTexListEntries(record)->name;
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 120);
    // The table holds the program's handle in place of a pointer, so the answer is cast back to a
    // number and must not be followed as an address.
    const auto program = uint32_t(reinterpret_cast<uintptr_t>(LckFindResource(301, &kind)));
    EXPECT_EQ(kind, 4);
    EXPECT_TRUE(IsLiveObject(program));
    // The texture of the third section was refused under the program's id
    // and deleted: only the first texture is left.
    EXPECT_TRUE(capture.Contains("Buffer::Resource Not Added:301."));
    const std::string log = capture.Text();
    // The search starts at the shader's message and so skips the first section's texture; a hit is
    // the third section's, which was made before its id was refused.
    EXPECT_NE(log.find("Buffer::Create Texture", log.find("Buffer::Create Shader")), std::string::npos);
    EXPECT_FALSE(glIsTexture(texture + 1));  // Mesa's next name: the refused texture's

    Buffer::ReleaseSlots();
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(IsLiveObject(program));
    EXPECT_EQ(LckFindResource(300, nullptr), nullptr);
    EXPECT_EQ(LckFindResource(301, nullptr), nullptr);
}

}  // namespace
