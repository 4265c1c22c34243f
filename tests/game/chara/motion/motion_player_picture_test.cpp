// The motion player's body in the game frame under Xvfb: a writer-made
// skinned strip from a data bank, its top edge carried one unit to the right
// by a motion of its second bone, drawn by DrawModel into the "Game" pass
// plainly and at opacity 0.5 (blended halfway into the background), read back from GL_BACK before any swap.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/light_fog/light_mgr.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "framework/app/screen_mode.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "game/chara/motion/motion_player.h"
#include "game/flow/app/app_main.h"
#include "framework/task/task.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "tests/engine/render_pass/game_pass_front_view.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/temp_dir.h"
#include "tests/support/stage_set_up.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int32_t kBank = 161;

uint32_t Channel(uint32_t rgba, int shift) { return (rgba >> shift) & 0xFF; }

// A strip over x in [-0.25, 0.25], y in [-1, 1], facing +z: its bottom edge
// on bone 0 (node 0), its top edge on bone 1 (node 1); diffuse (0.2, 0.6,
// 1.0), blended by its alpha.
ModelDesc SkinnedStrip() {
    ModelDesc d;
    d.flags = 1;  // drawn in the opaque pass
    d.matrixSlotCount = 2;
    d.nodes.resize(2);
    d.nodes[0].paletteSlot = 0;
    d.nodes[1].parent = 0;
    d.nodes[1].paletteSlot = 1;
    d.materials.resize(1);
    d.materials[0].colour.diffuse[0] = 0.2f;
    d.materials[0].colour.diffuse[1] = 0.6f;
    d.materials[0].colour.diffuse[2] = 1.0f;
    d.materials[0].blend.flags = 0x11;      // blending and depth test on
    d.materials[0].blend.srcRgb = 0x0302;   // GL_SRC_ALPHA
    d.materials[0].blend.dstRgb = 0x0303;   // GL_ONE_MINUS_SRC_ALPHA
    ModelBufferDesc b;
    b.vertexCount = 4;
    b.palette = {0, 1};
    b.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT,
                                    QuadFloats({-0.25f, -1, 0, 0.25f, -1, 0, 0.25f, 1, 0, -0.25f, 1, 0})));
    b.attribs.push_back(ModelAttrib(QV_ATTR_NORMAL, 3, QV_GL_FLOAT, QuadFloats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1})));
    b.attribs.push_back(ModelAttrib(QV_ATTR_WEIGHTS, 1, QV_GL_UNSIGNED_BYTE, {255, 255, 255, 255}));
    b.attribs.push_back(ModelAttrib(QV_ATTR_BONES, 2, QV_GL_UNSIGNED_BYTE, {0, 1, 0, 1, 1, 0, 1, 0}));
    d.buffers.push_back(b);
    ModelPrimListDesc list;
    list.primitives = {{0, 1, 2}, {0, 2, 3}};
    d.primLists.push_back(list);
    ModelGroupDesc g;
    g.flags = 0x201;  // pass bit 0, skinned
    g.meshes.resize(1);
    g.meshes[0].node = 1;
    d.groups.push_back(g);
    return d;
}

// Node 1 one unit along +x from frame 0 on.
std::vector<uint8_t> ShearMotion() {
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, 10);
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 1}, {{0, {.f = {1, 0, 0}}}});
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

class MotionPlayerPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenModeInit(0, nullptr, 1, kWidth);
        m_gl = std::make_unique<GlGraphics>(kWidth, kHeight);
        REQUIRE_GL_GRAPHICS(*m_gl);
        ASSERT_EQ(PlFileServerCreate(), 1);
        AppSetExtraServiceCount(0);
        InitDeviceObjects(0);
        m_started = true;
        // The bank from the test's folder.
        ASSERT_EQ(PlFileServerAssign("data+", PLFS_DEVICE_HOST, m_dir.Path().c_str(), 1), 1);
        m_stage.Install();

        m_camera = GamePassFrontView(kWidth, kHeight);
        ASSERT_NE(m_camera, nullptr);

        BankWriter w;
        ASSERT_EQ(w.AddModel(0, SkinnedStrip()), 1);
        ASSERT_EQ(w.AddRaw(0, "HMOT", ShearMotion()), 1);
        ASSERT_TRUE(w.WriteFile(m_dir.File(std::string(DataBank_GetName(kBank)) + ".bnk")));
        DataBank_AddRef(kBank);
        for (int frame = 0; frame < 200 && DataBank_RunJob(1, kBank) == 2; ++frame) {
            PlFileServerExecute();
            PlAdxServerExecute();
        }
        ASSERT_TRUE(DataBank_IsReady(kBank));

        MotionSetupRecord s = {};
        for (MotionItemRef& part : s.parts) part = {kBank, 0};
        s.shadowCaster = s.secondExtra = s.sharedSkeleton = {kBank, 0};
        s.faceNode = -1;
        s.variantFirst = 1;  // the strip's mesh shows on part 0 only
        s.variantEnd = 2;
        m_player = std::make_unique<CMotionPlayer>(s);
        ASSERT_EQ(m_player->GetNodeCount(), 2);
        // The power-on frames before the game's passes draw.
        for (int i = 0; i < 2; ++i) {
            AppFrame();
            HyFrameEnd();
        }
    }
    void TearDown() override {
        m_player.reset();
        m_stage.Remove();
        if (m_started) {
            HyFrameEnd();
            AppReleaseDeviceObjects();
        }
        PlFileServerDestroy();
        m_gl.reset();
    }

    // Draws the body into the "Game" pass, runs the game frame and reads the
    // window back.
    std::vector<uint32_t> Frame() {
        HyDrawContext* game = RenderPassMgr_SetCurrent(4);
        EXPECT_NE(game, nullptr);
        if (game == nullptr) return {};
        LightEnv_ApplyToPass(4, 0, 0.0f, 0.0f, 0.0f);
        const uint32_t flagsBefore = game->CurrentAttr()->flags;
        const float stageBefore = game->CurrentAttr()->stageValue;
        m_player->DrawIdentity();
        EXPECT_EQ(game->CurrentAttr()->flags, flagsBefore);  // the draw's bits are cleared again
        EXPECT_EQ(game->CurrentAttr()->stageValue, m_player->IsTranslucent() ? m_player->GetAlpha() : stageBefore);
        AppFrame();
        std::vector<uint32_t> p(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) p[size_t(y) * kWidth + x] = GlGraphics::Pixel(x, y);
        }
        HyFrameEnd();
        return p;
    }
    // Where the pass camera puts a world point, in window pixels (y up).
    void PixelOf(float x, float y, int* px, int* py) {
        float sx = 0.0f, sy = 0.0f;
        const QvVector point{x, y, 0.0f};
        EXPECT_EQ(m_camera->ProjectPoint(&point, &sx, &sy, ViewMgr_GetPassScreen(4)), 1);
        *px = int(sx);
        *py = kHeight - 1 - int(sy);
    }
    // The columns of a row bluer than the background: first and last.
    static void RowExtent(const std::vector<uint32_t>& p, int row, int* first, int* last) {
        const uint32_t background = Channel(p[0], 8);
        *first = *last = -1;
        for (int x = 0; x < kWidth; ++x) {
            if (Channel(p[size_t(row) * kWidth + x], 8) > background + 40) {
                if (*first < 0) *first = x;
                *last = x;
            }
        }
    }

    std::unique_ptr<GlGraphics> m_gl;
    bool m_started = false;
    TempDir m_dir;
    StageSetUp m_stage;
    HyCamera* m_camera = nullptr;
    std::unique_ptr<CMotionPlayer> m_player;
};

TEST_F(MotionPlayerPicture, AMotionShearsTheStripAndHalfOpacityBlendsItHalfway) {
    const MotionRequest shear = {1, kBank, 1};
    m_player->PlayAtFrame(&shear, 5.0f, 0);
    m_player->FreezeTrack(0);
    m_player->Update();
    Frame();  // the first draw queues the skinned shader variant's build

    struct Case {
        int translucent;
        float weight;  // of the strip's blue over the background's
    } const cases[] = {{0, 1.0f}, {1, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.translucent);
        m_player->SetTranslucent(c.translucent);
        m_player->SetAlpha(0.5f);
        const std::vector<uint32_t> picture = Frame();
        ASSERT_FALSE(picture.empty());
        // The bottom edge stays over [-0.25, 0.25], the top is carried to
        // [0.75, 1.25]: the left edge runs from (-0.25, -1) to (0.75, 1).
        int bx, by, tx, ty, first, last;
        PixelOf(0.0f, -0.8f, &bx, &by);
        PixelOf(1.0f, 0.8f, &tx, &ty);
        RowExtent(picture, by, &first, &last);
        ASSERT_GE(first, 0) << "nothing drawn at the bottom";
        int px, py;
        PixelOf(-0.25f + 0.2f * 0.5f, -0.8f, &px, &py);
        EXPECT_NEAR(first, px, 3);
        RowExtent(picture, ty, &first, &last);
        ASSERT_GE(first, 0) << "nothing drawn at the top";
        PixelOf(-0.25f + 1.8f * 0.5f, 0.8f, &px, &py);
        EXPECT_NEAR(first, px, 3);
        const float background = float(Channel(picture[0], 8));
        const float blue = 255.0f * c.weight + background * (1.0f - c.weight);
        EXPECT_NEAR(float(Channel(picture[size_t(ty) * kWidth + (first + last) / 2], 8)), blue, 6.0f);
        EXPECT_NEAR(float(Channel(picture[size_t(by) * kWidth + bx], 8)), blue, 6.0f);
    }
}

}  // namespace
