// Pictures of the model node against the library's own draw of the same
// pose: a two-node model moved by its motion drawn by Draw(0), and two
// instances drawn in one call.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/model_node/lck_model_options.h"
#include "effects/runtime/model_node/lck_object_node.h"
#include "effects/runtime/resource/lck_chunk_resources.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/lib/model/qv_node_traverse.h"
#include "tests/effects/runtime/model_node/model_node_fixture.h"
#include "tests/graphics/lib/gl/gl_view_test.h"
#include "tests/graphics/lib/gl/picture_check.h"

namespace {

class ModelNodePictureTest : public GlViewTest {
protected:
    ModelNodePictureTest() : GlViewTest(0x2000) {}

    void SetUp() override {
        GlViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_binder = std::make_unique<ResourceBinder>();
        ASSERT_TRUE(m_binder->Ok());
        m_set = &m_binder->Bind({{"QKIF", ResourceFile({ModelWriteChunk(QuadChainModel(2, 0.3f, 0.8f))})},
                                 {"QKIF", MoveMotionFile(1.0f)}});
        ASSERT_EQ(m_set->GetStatus(), uint32_t(LCK_SET_READY));
        ASSERT_NE(LckCurrentCamera(), nullptr);
        LckModelSetOptions(0, 0);  // the fixed pipeline draws here
        m_node = new LckObjectNode;
        ASSERT_NE(m_node, nullptr);
        ASSERT_EQ(m_node->SetResource(m_set->GetResource(0)), 1);
        LckMtxIdentity(&m_node->matrix);
        m_node->matrix.m[14] = kDepth;
    }
    void TearDown() override {
        delete m_node;
        m_binder.reset();
        LckModelResetOptions();
        GlViewTest::TearDown();
    }
    // The runtime's view looks from (0, 0, 200) down -z: 5 units before it.
    static constexpr float kDepth = 195.0f;

    static void Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
    // The library's draw of the model's pose at each place: every node's
    // meshes alone (the others hidden) at its world matrix.
    void LibraryDraw(const LckMatrix* places, int count, const QvMotion* motion, float frame) {
        const int32_t nodes = m_node->model->nodeCount;
        for (int i = 0; i < count; ++i) {
            for (int32_t k = 0; k < nodes; ++k) {
                LckMatrix node, placed, modelview;
                if (motion != nullptr) qvNodeCalcWorld(&node, m_node->model, k, motion, frame, nullptr);
                else qvNodeCalcWorldEx(&node, m_node->model, k, nullptr);
                LckMtxMul(&placed, LckCurrentCamera()->ViewMatrix(), &places[i]);
                LckMtxMul(&modelview, &placed, &node);
                std::vector<uint32_t> visibility(size_t(nodes), 1u);
                visibility[size_t(k)] = 0;
                qvModelDrawAt(m_node->model, &modelview, visibility.data(), 7 | 0x300, m_node->optionA,
                              m_node->optionB);
            }
        }
    }
    static bool AnyLit(const std::vector<uint8_t>& pixels) {
        for (size_t p = 0; p < pixels.size(); p += 4) {
            if (pixels[p] > 4) return true;
        }
        return false;
    }

    std::unique_ptr<ResourceBinder> m_binder;
    LckDataSet* m_set = nullptr;
    LckObjectNode* m_node = nullptr;
    const PictureRect m_all{0, 0, kSize, kSize};
};

TEST_F(ModelNodePictureTest, AMovedTwoNodeModelMatchesTheLibrarysDrawOfThePose) {
    auto* motion = static_cast<LckMotionResource*>(m_set->GetResource(1));
    ASSERT_EQ(m_node->SetResource(motion), 1);
    m_node->SetFrame(5.0f);
    Clear();
    m_node->Draw(0);
    const std::vector<uint8_t> drawn = PictureReadBack(m_all);
    EXPECT_TRUE(AnyLit(drawn));
    Clear();
    LibraryDraw(&m_node->matrix, 1, motion->motion, 5.0f);
    EXPECT_TRUE(PictureMatches(m_all, drawn, 2));
    // Not the rest pose: the motion moved it.
    Clear();
    LibraryDraw(&m_node->matrix, 1, nullptr, 0.0f);
    EXPECT_FALSE(PictureMatches(m_all, drawn, 2));
}

TEST_F(ModelNodePictureTest, TwoInstancesInOneCall) {
    LckMatrix places[2];
    for (int i = 0; i < 2; ++i) {
        LckMtxIdentity(&places[i]);
        places[i].m[12] = i == 0 ? -1.6f : 0.8f;
        places[i].m[14] = kDepth;
    }
    ASSERT_EQ(m_node->AllocInstances(2, places), 1);
    Clear();
    m_node->Draw(0);
    const std::vector<uint8_t> drawn = PictureReadBack(m_all);
    Clear();
    LibraryDraw(places, 2, nullptr, 0.0f);
    EXPECT_TRUE(PictureMatches(m_all, drawn, 2));
    // Both halves hold a quad.
    const PictureRect left{0, 0, kSize / 2, kSize}, right{kSize / 2, 0, kSize / 2, kSize};
    Clear();
    m_node->Draw(0);
    EXPECT_TRUE(AnyLit(PictureReadBack(left)));
    EXPECT_TRUE(AnyLit(PictureReadBack(right)));
}

TEST_F(ModelNodePictureTest, ATranslucentPartDrawsOnlyInTheTranslucentPass) {
    // Node 0's quad in an opaque group, node 1's in a translucent one.
    ModelDesc desc = QuadChainModel(2, 0.3f, 1.0f);
    ModelGroupDesc translucent;
    translucent.flags = 0x102;
    translucent.meshes.push_back(desc.groups[0].meshes[1]);
    desc.groups[0].meshes.resize(1);
    desc.groups.push_back(translucent);
    LckDataSet& set = m_binder->Bind({{"QKIF", ResourceFile({ModelWriteChunk(desc)})}});
    ASSERT_EQ(set.GetStatus(), uint32_t(LCK_SET_READY));
    ASSERT_EQ(m_node->SetResource(set.GetResource(0)), 1);
    m_node->matrix.m[12] = -0.5f;  // node 0 left of the centre, node 1 right of it
    std::vector<uint8_t> pass[3];
    for (int32_t p = 0; p < 3; ++p) {
        Clear();
        m_node->Draw(p);
        pass[p] = PictureReadBack(m_all);
    }
    // The node's two quads: left (node 0) and right (node 1) of the centre.
    const auto lit = [&](const std::vector<uint8_t>& pixels, bool right) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = right ? kSize / 2 : 0; x < (right ? kSize : kSize / 2); ++x) {
                if (pixels[size_t(y * kSize + x) * 4] > 4) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(lit(pass[0], false));
    EXPECT_TRUE(lit(pass[0], true));
    EXPECT_TRUE(lit(pass[1], false));
    EXPECT_FALSE(lit(pass[1], true));
    EXPECT_FALSE(lit(pass[2], false));
    EXPECT_TRUE(lit(pass[2], true));
}

}  // namespace
