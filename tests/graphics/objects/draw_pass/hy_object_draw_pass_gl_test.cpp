// The object draw pass under Xvfb on hand-made draw records of a writer-made
// quad: instances by word A, per-instance poses dropped by the view test,
// hidden nodes, the pass filter and the unbuilt word-C path.
#include "graphics/objects/draw_pass/hy_object_draw_pass.h"

#include <vector>

#include "framework/memory/heap.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_draw_record.h"
#include "graphics/objects/render_attr/hy_render_state.h"
#include "graphics/objects/render_attr/hy_render_stats.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "graphics/objects/texture/hy_tex_unit.h"
#include "tests/graphics/lib/gl/one_light.h"
#include "tests/graphics/objects/draw_command/gl_scene.h"
#include "tests/graphics/objects/model/quad_model.h"
#include "tools/formats/dds_writer.h"
#include "tools/formats/model_writer.h"

namespace {

class ObjectDrawPassGl : public GlScene {
protected:
    void SetUp() override {
        GlScene::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it has to
        // be tested here before GL is used.
        if (IsSkipped() || HasFatalFailure()) return;
        m_lights = SetOneWhiteLight(0, 0, 1);
        ModelDesc desc = QuadModel(0.5f, 1.0f, 1.0f, 1.0f);
        desc.flags = 1;  // drawn in the opaque pass
        const std::vector<uint8_t> file = ModelWriteFile(desc);
        m_model = new HyModel(file.data(), file.size(), 0);
        ASSERT_EQ(m_model->GetState(), HY_RESOURCE_READY);
        // The size depends on the model's nodes, so the model must be ready first. The record
        // stores plain pointers to both; the fixture owns them and frees them in TearDown.
        m_work = static_cast<HyNodeMatrices*>(
            PlHeapAllocAligned(HyNodeMatrices::GetWorkSize(m_model), 16, 0));
        ASSERT_NE(m_work, nullptr);
        m_work->Init(m_model);
        m_record.block.model = m_model;
        m_record.block.nodeMatrices = m_work;
        HyStatsReset();
    }
    // Copes with a SetUp that stopped halfway, hence the checks. The base class comes last, so the
    // model is released while the scene still stands.
    void TearDown() override {
        if (m_work != nullptr) PlHeapFree(m_work, 0);
        if (m_model != nullptr) m_model->Release();
        if (m_gl.Started()) *qvLightStateMutable() = m_lights;
        GlScene::TearDown();
    }

    // The packet carries a pointer to m_record, not a copy, so the fields have to keep their
    // values until the pass has run. The extra flags go into this packet alone and leave the
    // context's attributes as they are. Null when no packet could be made.
    HyDrawPacket* Queue(uint32_t extraFlags = 0) {
        HyDrawPacket* p = m_context->NewObjectPacket();
        if (p != nullptr) {
            p->callback = HyObjectDrawPass;
            p->userData = &m_record;
            p->flags |= extraFlags;
        }
        return p;
    }
    // Drawn at (x, y, 0): the lit quad's white is at its projection.
    bool DrawnAt(float x, float y) {
        int px, py;
        Project(x, y, 0, &px, &py);
        // The shift drops the lowest byte, so a pixel counts as drawn when one of the other three
        // is not zero.
        return (GlGraphics::Pixel(px, py) >> 8) != 0;
    }
    // Vertices counted since the last HyStatsReset.
    static uint32_t Vertices() {
        QvDrawStats stats;
        HyStatsGet(&stats);
        return stats.vertices;
    }

    HyModel* m_model = nullptr;
    HyNodeMatrices* m_work = nullptr;
    HyDrawRecord m_record;
    QvLightState m_lights{};
};

QvMatrix At(float x) {
    QvMatrix m = kQvMtxIdentity;
    m.m[12] = x;
    return m;
}

TEST_F(ObjectDrawPassGl, InstancesAndPerInstancePosesDrawEveryCopyTheViewKeeps) {
    const QvMatrix three[3] = {At(-2.5f), At(0.0f), At(2.5f)};
    const QvMatrix farAway[3] = {At(-2.5f), At(1000.0f), At(2.5f)};
    // The values are all zero; what matters is that the pointer is set, which selects the path
    // with one pose per instance.
    const float frames[3] = {0, 0, 0};
    struct Case {
        const char* what;
        const QvMatrix* matrices;
        const float* frames;
        int32_t cull;
        // A quad costs 6 vertices: three copies give 18, and 12 means that one was dropped before
        // drawing. With the view test off, the copy at x = 1000 is still submitted, so 18 are
        // counted though nothing shows in the middle.
        uint32_t vertices;
        bool middle;
    } const cases[] = {
        {"word A", three, nullptr, 1, 18, true},
        {"word E, all in view", three, frames, 1, 18, true},
        {"word E, one dropped by the view test", farAway, frames, 1, 12, false},
        {"word E, the view test off", farAway, frames, 0, 18, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        HyStatsReset();
        m_context->SetCullSwitch(c.cull);
        m_record.words.matrices = c.matrices;
        m_record.words.count = 3;
        m_record.words.frames = c.frames;
        ASSERT_NE(Queue(), nullptr);
        ASSERT_EQ(m_context->Execute(1), 1);
        EXPECT_EQ(Vertices(), c.vertices);
        EXPECT_TRUE(DrawnAt(-2.5f, 0));
        EXPECT_TRUE(DrawnAt(2.5f, 0));
        EXPECT_EQ(DrawnAt(0, 0), c.middle);
        // Empties the packet list; otherwise the next case would execute this packet too.
        m_context->ResetFrame();
    }
}

TEST_F(ObjectDrawPassGl, HiddenNodeAndPassFilterDrawNothing) {
    ASSERT_NE(Queue(), nullptr);
    ASSERT_EQ(m_context->Execute(1), 1);
    EXPECT_TRUE(DrawnAt(0, 0)) << "the base pose at the origin";
    m_context->ResetFrame();

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Set in the instance's work buffer, so the model itself stays unchanged and clearing the word
    // shows the node again.
    m_work->flags[0] = 4;  // the instance's node flag hides node 0
    ASSERT_NE(Queue(), nullptr);
    ASSERT_EQ(m_context->Execute(1), 1);
    EXPECT_FALSE(DrawnAt(0, 0));
    m_work->flags[0] = 0;
    m_context->ResetFrame();

    // A packet marked translucent (attribute bit 3) is skipped by the opaque
    // pass and drawn with every pass bit in the translucent one.
    HyDrawPacket* p = Queue(1u << 3);
    ASSERT_NE(p, nullptr);
    *p->ModelViewMatrix() = *m_camera.GetViewMatrixPtr();
    // The pass is called directly from here on, so the model-view matrix above and the projection
    // have to be supplied by the test instead of by Execute.
    LoadProjection();
    const uint32_t state = HyRenderStateGet();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    HyObjectDrawPass(p, m_context, 1);
    EXPECT_FALSE(DrawnAt(0, 0));
    // The model's own flags are 1, which lacks the translucent bit. The quad appears because the
    // packet's bit 3 replaces the model's bits with all of them.
    HyObjectDrawPass(p, m_context, 2);
    EXPECT_TRUE(DrawnAt(0, 0));
    EXPECT_EQ(HyRenderStateGet(), state) << "the render-state word is restored";
}

TEST_F(ObjectDrawPassGl, WordCReportsNotImplementedAndDrawsNothing) {
    static int anything;
    m_record.words.wordC = &anything;
    ASSERT_NE(Queue(), nullptr);
    // The last report may come from earlier code, so the count has to grow before the code read
    // below means anything. Execute still answers 1.
    const uint32_t before = HyErrorLastReport().count;
    ASSERT_EQ(m_context->Execute(1), 1);
    EXPECT_GT(HyErrorLastReport().count, before);
    EXPECT_EQ(HyErrorLastReport().code, HY_ERR_NOT_IMPLEMENTED);
    EXPECT_EQ(Vertices(), 0u);
    EXPECT_FALSE(DrawnAt(0, 0));
}

TEST_F(ObjectDrawPassGl, ABoundSlotTheContextMasksSkipsTheDrawAndLeavesNoMaskBits) {
    DdsDesc desc;
    const std::vector<uint8_t> image = DdsChunkPvrt(DdsMakeImage(desc).bytes);
    HyTexGLRecord record = {};
    HyTexUnit* unit = new HyTexUnit(HyTexSysGet(), image.data(), uint32_t(image.size()), &record);
    ASSERT_TRUE(unit->IsLoaded());
    m_record.textureSlots[2] = unit;  // shader-mask high bit 28
    struct Case {
        uint32_t contextMask;
        bool drawn;
    } const cases[] = {{0, true}, {1u << 29, true}, {1u << 28, false}};
    // A context bit matters only where the record has a texture bound. Bit 28 meets the unit in
    // slot 2 and skips the draw; bit 29 meets an empty slot and changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contextMask);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_context->SetShaderMaskHigh(c.contextMask);
        ASSERT_NE(Queue(), nullptr);
        ASSERT_EQ(m_context->Execute(1), 1);
        EXPECT_EQ(DrawnAt(0, 0), c.drawn);
        // The six slot bits are 26 to 31 of the high half, hence 58 to 63 of the whole mask. Left
        // set, they would leak into the next record's draw.
        EXPECT_EQ(HyShaderMaskGet() >> 58, 0u) << "the slot bits are cleared after the record";
        m_context->ResetFrame();
    }
    // Deleted after the last ResetFrame, when no packet is queued that could still reach the unit
    // through the record.
    delete unit;
}

}  // namespace
