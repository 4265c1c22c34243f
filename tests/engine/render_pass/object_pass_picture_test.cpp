// The game frame under Xvfb with object instances: a writer-made quad with a
// morph queued by HyObject::Draw in the "Game" pass is drawn by the object
// draw pass, and the morph's full weight moves its outline where the target
// says; the same model drawn at once by DrawImmediate gives the pass's
// picture; a line command shows in the command colour.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/light_fog/light_mgr.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "framework/app/screen_mode.h"
#include "game/flow/app/app_main.h"
#include "framework/memory/heap.h"
#include "framework/task/task.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/view/qv_view.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_command/hy_draw_command.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/draw_pass/hy_object_draw_pass.h"
#include "graphics/objects/gl_state/hy_gl_state.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/graphics/objects/model/quad_model.h"
#include "tests/engine/render_pass/game_pass_front_view.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/test_heap.h"
#include "tests/support/stage_set_up.h"
#include "tools/formats/motion_writer.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
// The post effects' sprite-pass preview covers the top-left 256 x 256 pixels
// (read back bottom-up) while the test has no post-effect programs: the
// checks look below it.
constexpr int kPreview = 256;
constexpr int kRow = kHeight - kPreview - 24;

bool UnderPreview(int x, int y) { return x < kPreview && y >= kHeight - kPreview; }

uint32_t PassChannel(uint32_t rgba, int shift) { return (rgba >> shift) & 0xFF; }

class ObjectPassPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenModeInit(0, nullptr, 1, kWidth);
        m_gl = new GlGraphics(kWidth, kHeight);
        REQUIRE_GL_GRAPHICS(*m_gl);
        AppSetExtraServiceCount(0);
        // The game's default heap (morph work memory) is current from the
        // start: what the modules make goes back to the heap it came from.
        PlHeapSetCurrent(m_heap.Heap());
        InitDeviceObjects(0);
        m_started = true;
        m_stage.Install();

        m_camera = GamePassFrontView(kWidth, kHeight);
        ASSERT_NE(m_camera, nullptr);

        // A quad over [-0.5, 0.5] drawn in the opaque pass, diffuse (0.2,
        // 0.6, 1.0); its one morph target moves it right by 1.
        ModelDesc desc = QuadModel(0.5f, 0.2f, 0.6f, 1.0f);
        desc.flags = 1;
        m_modelFile = ChunkFileWrite({ModelWriteChunk(desc)});
        m_model = new HyModel(m_modelFile.data(), m_modelFile.size(), 0);
        ASSERT_EQ(m_model->GetState(), HY_RESOURCE_READY);
        MorphSetBuilder set(1);
        set.Add(QuadShift(1.0f, 0.0f));
        m_targetFile = ChunkFileWrite({MorphSetWriteChunk(set)});
        m_target = new HyMorphTarget(m_targetFile.data(), m_targetFile.size());
        m_object = new HyObject(m_model);
    }
    void TearDown() override {
        m_stage.Remove();
        if (m_object != nullptr) m_object->Release();
        if (m_morph != nullptr) m_morph->Release();
        if (m_target != nullptr) m_target->Release();
        if (m_model != nullptr) m_model->Release();
        if (m_started) {
            HyFrameEnd();
            AppReleaseDeviceObjects();
        }
        PlHeapSetCurrent(nullptr);
        delete m_gl;
    }

    // Queues the instance into the "Game" pass, runs the game frame and
    // reads the window back.
    std::vector<uint32_t> Frame() {
        HyDrawContext* game = RenderPassMgr_SetCurrent(4);
        EXPECT_NE(game, nullptr);
        LightEnv_ApplyToPass(4, 0, 0.0f, 0.0f, 0.0f);
        if (game == nullptr) return {};
        const int32_t before = game->PacketCount();
        m_object->Draw();
        EXPECT_EQ(game->PacketCount(), before + 1);
        if (game->PacketCount() > before) {
            EXPECT_EQ(game->Packet(before)->callback, HyObjectDrawPass);
        }
        AppFrame();
        std::vector<uint32_t> picture = Read();
        HyFrameEnd();
        return picture;
    }
    static std::vector<uint32_t> Read() {
        std::vector<uint32_t> p(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) p[size_t(y) * kWidth + x] = GlGraphics::Pixel(x, y);
        }
        return p;
    }
    // Lit pixels of the checked row: first and last column.
    static void RowExtent(const std::vector<uint32_t>& p, int* first, int* last) {
        *first = -1;
        *last = -1;
        for (int x = 0; x < kWidth; ++x) {
            if (PassChannel(p[size_t(kRow) * kWidth + x], 8) > 128) {
                if (*first < 0) *first = x;
                *last = x;
            }
        }
    }
    // Where the pass camera puts a world point, in window columns.
    float ColumnOf(float x) {
        float sx = 0.0f, sy = 0.0f;
        const QvVector point{x, 0.0f, 0.0f};
        EXPECT_EQ(m_camera->ProjectPoint(&point, &sx, &sy, ViewMgr_GetPassScreen(4)), 1);
        return sx;
    }

    TestHeap m_heap{16 << 20};
    GlGraphics* m_gl = nullptr;
    bool m_started = false;
    StageSetUp m_stage;
    HyCamera* m_camera = nullptr;
    std::vector<uint8_t> m_modelFile, m_targetFile;
    HyModel* m_model = nullptr;
    HyMorphTarget* m_target = nullptr;
    HyMorph* m_morph = nullptr;
    HyObject* m_object = nullptr;
};

TEST_F(ObjectPassPicture, AMorphingObjectMovesItsOutlineWithTheWeight) {
    m_morph = new HyMorph;
    m_object->SetMorph(m_morph);
    ASSERT_EQ(m_morph->Bind(m_target), 1);
    struct Case {
        float weight, left, right;
    } const cases[] = {{0.0f, -0.5f, 0.5f}, {1.0f, 0.5f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        m_morph->SetAllWeights(c.weight);
        const std::vector<uint32_t> picture = Frame();
        ASSERT_FALSE(picture.empty());
        int first, last;
        RowExtent(picture, &first, &last);
        ASSERT_GE(first, 0) << "nothing drawn";
        EXPECT_NEAR(float(first), ColumnOf(c.left), 1.5f);
        EXPECT_NEAR(float(last) + 1.0f, ColumnOf(c.right), 1.5f);
        const uint32_t centre = picture[size_t(kRow) * kWidth + (first + last) / 2];
        EXPECT_NEAR(PassChannel(centre, 24), 51, 3);
        EXPECT_NEAR(PassChannel(centre, 16), 153, 3);
        EXPECT_NEAR(PassChannel(centre, 8), 255, 3);
    }
}

TEST_F(ObjectPassPicture, DrawImmediateMatchesThePassPicture) {
    const std::vector<uint32_t> deferred = Frame();
    ASSERT_FALSE(deferred.empty());

    // The pass's view at once: its projection and camera, the same light.
    glViewport(0, 0, kWidth, kHeight);
    const uint32_t background = deferred[0];
    glClearColor(float(PassChannel(background, 24)) / 255.0f, float(PassChannel(background, 16)) / 255.0f,
                 float(PassChannel(background, 8)) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    QvMatrix projection;
    qvMtxPerspective(&projection, m_camera->GetFovy(), m_camera->GetAspect(), m_camera->GetNear(),
                     m_camera->GetFar());
    qvViewSetNearFar(m_camera->GetNear(), m_camera->GetFar());
    qvViewSetProjection(&projection, 0);
    // The passes after "Game" (post effects) load their own, empty light
    // sets: load the Game pass's again, as its execution does.
    HyDrawContext* game = RenderPassMgr_SetCurrent(4);
    ASSERT_NE(game, nullptr);
    LightEnv_ApplyToPass(4, 0, 0.0f, 0.0f, 0.0f);
    game->ApplyLights(nullptr, HY_LIGHT_MASK_ALL);
    game->ApplyLights(game->CurrentLight(), HY_LIGHT_MASK_ALL);
    HyGLStateApply();
    m_object->DrawImmediate(m_camera->GetViewMatrixPtr(), 0, 0);
    const std::vector<uint32_t> immediate = Read();

    int differing = 0, lit = 0;
    for (size_t i = 0; i < deferred.size(); ++i) {
        if (UnderPreview(int(i % kWidth), int(i / kWidth))) continue;
        if (PassChannel(deferred[i], 8) > 128) ++lit;
        for (int shift : {24, 16, 8}) {
            if (std::abs(int(PassChannel(deferred[i], shift)) - int(PassChannel(immediate[i], shift))) > 4) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_GT(lit, 1000);
    EXPECT_LE(differing, int(deferred.size() / 500)) << "pixels off by more than 4";
}

TEST_F(ObjectPassPicture, ALineCommandShowsInTheCommandColour) {
    HyDrawContext* game = RenderPassMgr_SetCurrent(4);
    ASSERT_NE(game, nullptr);
    game->WritableAttr()->commandColour = 0xFFFF8000u;
    struct V16 {
        float x, y, z;
        uint32_t colour;
    } const line[2] = {{-1.5f, 0.0f, 0.0f, 0}, {1.5f, 0.0f, 0.0f, 0}};
    ASSERT_EQ(HyDrawCmd10(line, 2, 2, 0), 1);
    AppFrame();
    const int middle = int(ColumnOf(0.0f));
    bool found = false;
    for (int dy = -2; dy <= 2 && !found; ++dy) {
        const uint32_t p = GlGraphics::Pixel(middle, kHeight / 2 + dy);
        found = PassChannel(p, 24) == 255 && PassChannel(p, 16) == 128 && PassChannel(p, 8) == 0;
    }
    EXPECT_TRUE(found) << "no pixel of colour (255, 128, 0) at the line";
    EXPECT_EQ(GlGraphics::Pixel(middle, kHeight / 2 + 40), GlGraphics::Pixel(0, 0)) << "background";
}

}  // namespace
