// The Buffer module's start and release: on its own, and as the game's
// device-object set-up runs it with a "buffer.ini" in the working directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "effects/base/heap/lck_heap.h"
#include "effects/runtime/reader/lck_shader_source.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "effects/runtime/table/lck_key_list.h"
#include "effects/runtime/table/lck_resource_type_registry.h"
#include "engine/buffer/buffer.h"
#include "engine/scene_resources/effect_modules.h"
#include "framework/app/screen_mode.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/sprite/node/hy_spr_loaders.h"
#include "graphics/sprite/node/hy_spr_scene_node.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs Buffer::Init and Buffer::Release against a small resource file and checks the result
// through the resource table, the debug log and GL itself. BufferStart calls the pair directly
// from a temporary working directory; BufferGameStart lets the game's start-up reach the same code
// and ends it with AppReleaseDeviceObjects. Both use this text, which gives id 1 a size relative
// to the layout and id 20 a fixed 64 x 64. GL names are taken before a release, because afterwards
// the ids no longer lead to them.
constexpr char kIni[] =
    "#render_texture \"1\"\nsize_w \"%1.0\"\nsize_h \"%1.0\"\n#end\n"
    "#texture \"20\"\nsize_w \"64\"\nsize_h \"64\"\n#end\n";

// Gives the GL name of the record's first entry, or 0 for an unknown id, which glIsTexture
// rejects. The cast is unchecked, so the id must belong to a texture list.
GLuint TextureOf(uint32_t id) {
    auto* record = static_cast<QvTexList*>(LckFindResource(id, nullptr));
    return record != nullptr ? qvTexListEntries(record)->name : 0;
}

class BufferStart : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_GRAPHICS(m_gl);
        // The working directory belongs to the whole process, so the old one is kept for TearDown
        // to put back.
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.Path());
        // Width 640 gives the 640 x 480 layout the log reports. The window is only 64 x 64, so a
        // 640 wide texture cannot have taken its size from it.
        ScreenModeInit(0, nullptr, 1, 640);
    }
    void TearDown() override { std::filesystem::current_path(m_oldDir); }

    GlGraphics m_gl{64, 64};
    TempDir m_dir;
    std::filesystem::path m_oldDir;
};

TEST_F(BufferStart, InitRegistersTheTypesAndReadsTheFileAtTheLayoutSize) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before Init
    // reads it.
    std::ofstream("buffer.ini") << kIni;
    DebugCapture capture(2);
    ASSERT_EQ(Buffer::Init(), 1);
    EXPECT_TRUE(capture.Contains("bufferini 640, 480\n")) << capture.Text();
    EXPECT_STREQ(LckGetShaderDir(), "../fs/shader/");
    auto* types = static_cast<LckResourceTypeRegistry*>(LckSystemGet());
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->Find(Buffer::DataBlockTypeId()), HySprCreateLoader);
    LckRendererRegistry* renderers = Buffer::GetRendererRegistry();
    ASSERT_NE(renderers, nullptr);
    EXPECT_NE(renderers->queue, nullptr);
    EXPECT_EQ(renderers->Find(4), HySprSceneNode::Create);
    EXPECT_NE(renderers->Find(0), nullptr);  // the runtime's own kinds
    const GLuint screen = TextureOf(1), plain = TextureOf(20);
    ASSERT_TRUE(glIsTexture(screen));
    ASSERT_TRUE(glIsTexture(plain));
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, screen);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    // "%1.0" of the layout width: 1.0 * 640 = 640.
    EXPECT_EQ(width, 640);

    ASSERT_EQ(Buffer::Release(), 1);
    EXPECT_FALSE(glIsTexture(screen));
    EXPECT_FALSE(glIsTexture(plain));
    EXPECT_EQ(LckFindResource(1, nullptr), nullptr);
    EXPECT_EQ(Buffer::GetRendererRegistry(), nullptr);
    EXPECT_EQ(LckSystemGet(), nullptr);
}

// The temporary directory starts empty. Init still answers 1 and only logs the missing file, and
// Release must succeed with no textures made.
TEST_F(BufferStart, WithoutTheFileTheGameRunsWithoutBufferResources) {
    DebugCapture capture(2);
    ASSERT_EQ(Buffer::Init(), 1);
    EXPECT_TRUE(capture.Contains("Buffer::Not Find Buffer Initialize file.\n"));
    EXPECT_TRUE(capture.Contains("bufferini 640, 480\n"));
    EXPECT_EQ(LckFindResource(1, nullptr), nullptr);
    EXPECT_EQ(Buffer::Release(), 1);
}

// The game's device-object set-up with a "buffer.ini" in its working
// directory: the file is read first, the module registry made, and after the
// release no texture of the file is left.
class BufferGameStart : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    BufferGameStart() { m_unshaded = true; }
    // The file has to be in place before the base SetUp, which starts the game and so reads it.
    void SetUp() override {
        std::filesystem::create_directories(m_dir.File("run"));
        std::ofstream(m_dir.File("run/buffer.ini")) << kIni;
        GameFrameTest::SetUp();
    }
    // A member, so that it already captures when SetUp runs the start-up.
    DebugCapture m_capture{2};
};

TEST_F(BufferGameStart, TheGameStartsWithTheFileAndReleasesItsTextures) {
    EXPECT_TRUE(m_capture.Contains("bufferini 640, 480\n")) << m_capture.Text();
    EXPECT_TRUE(m_capture.Contains("Buffer::Create Texture\n"));
    EXPECT_FALSE(m_capture.Contains("Buffer::Not Find"));
    // Receives the record's kind: 2 for the render texture, 1 for the plain one.
    int32_t kind = 0;
    EXPECT_NE(LckFindResource(1, &kind), nullptr);
    EXPECT_EQ(kind, 2);
    EXPECT_NE(LckFindResource(20, &kind), nullptr);
    EXPECT_EQ(kind, 1);
    EXPECT_NE(EffectModules_Get(), nullptr);
    const GLuint screen = TextureOf(1), plain = TextureOf(20);
    Frame();
    EndFrame();

    AppReleaseDeviceObjects();
    // The device objects were released by hand above, so the fixture must not count the game as
    // started.
    m_started = false;
    EXPECT_FALSE(glIsTexture(screen));
    EXPECT_FALSE(glIsTexture(plain));
    EXPECT_EQ(EffectModules_Get(), nullptr);
}

}  // namespace
