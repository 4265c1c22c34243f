// The model node: binding by tag, the previous motion for blends, node-matrix
// queries, texture offsets, instances, the material bound after the model,
// the option globals and the cached-matrix node.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "effects/runtime/model_node/lck_model_options.h"
#include "effects/runtime/resource/lck_chunk_resources.h"
#include "effects/runtime/resource/lck_texture_resource.h"
#include "framework/core/object.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "tests/effects/runtime/model_node/model_node_fixture.h"

namespace {

// Binds resources from one data set to a model node, then reads back its fields, its matrix
// answers and the GL state its draws leave behind. A resource's tag decides which part of the node
// SetResource fills. Order matters: node matrices and instances are refused until a model is
// bound, and a material offered before it is ignored. The option words and the post-draw callback
// live outside the node, so the tests that change them put them back before they end.
TEST_F(ModelNodeTest, BindingByTag) {
    EXPECT_EQ(m_node->GetTag(), PlMakeTag("SBOB"));
    EXPECT_EQ(m_node->renderClass, LCK_CLASS_BOTH_PARTS);
    EXPECT_EQ(m_node->SetResource(nullptr), 0);
    LckTextureResource unread;  // no tag of a read resource
    EXPECT_EQ(m_node->SetResource(&unread), 0);
    ASSERT_EQ(m_node->SetResource(Resource(kQuad)), 1);
    auto* model = static_cast<LckModelResource*>(Resource(kQuad));
    EXPECT_EQ(m_node->model, model->model);
    EXPECT_EQ(m_node->nodeMatrices, model->nodeMatrices);
    EXPECT_EQ(m_node->stats.nodes, 1u);
    EXPECT_EQ(m_node->SetResource(Resource(kTextures)), 1);
    ASSERT_NE(m_node->texList, nullptr);
    ASSERT_NE(m_node->texWork, nullptr);
    EXPECT_EQ(m_node->texWork->count, 3);
}

TEST_F(ModelNodeTest, TheFirstMotionBlendsWithItsOwnLastFrame) {
    ASSERT_EQ(m_node->SetResource(Resource(kQuad)), 1);
    auto* first = static_cast<LckMotionResource*>(Resource(kMotion));
    auto* second = static_cast<LckMotionResource*>(Resource(kOtherMotion));
    ASSERT_NE(first->motion, nullptr);
    ASSERT_EQ(m_node->SetResource(first), 1);
    EXPECT_EQ(m_node->motion, first->motion);
    EXPECT_EQ(m_node->prevMotion, first->motion);
    // The fixture's motions run from frame 0 to 10, so a first motion with nothing before it
    // blends from its own end, frame 10.
    EXPECT_EQ(m_node->prevFrame, 10.0f);
    m_node->SetFrame(4.0f);
    // A different motion pushes the outgoing one and its current frame, 4, into the previous slot.
    ASSERT_EQ(m_node->SetResource(second), 1);
    EXPECT_EQ(m_node->prevMotion, first->motion);
    EXPECT_EQ(m_node->prevFrame, 4.0f);
    EXPECT_EQ(m_node->motion, second->motion);
    m_node->SetFrame(6.0f);
    // The frame is 6 by now, so a rebind that shifted the motions again would show up as a
    // previous frame of 6.
    ASSERT_EQ(m_node->SetResource(second), 1);  // the same motion again changes nothing
    EXPECT_EQ(m_node->prevFrame, 4.0f);
}

TEST_F(ModelNodeTest, NodeMatrixQueries) {
    LckMatrix out;
    EXPECT_EQ(m_node->GetNodeMatrix(&out, 0), 0);  // no model
    ASSERT_EQ(m_node->SetResource(Resource(kQuad)), 1);
    EXPECT_EQ(m_node->GetNodeMatrix(&out, -1), 0);
    // The quad has a single node, which makes index 1 the first one past the end.
    EXPECT_EQ(m_node->GetNodeMatrix(&out, 1), 0);
    ASSERT_EQ(m_node->GetNodeMatrix(&out, 0), 1);
    EXPECT_EQ(out.m[12], 0.0f);
    ASSERT_EQ(m_node->SetResource(Resource(kMotion)), 1);
    m_node->SetFrame(5.0f);
    ASSERT_EQ(m_node->GetNodeMatrix(&out, 0), 1);
    // Linear keys take x from 0 to 1 over ten frames, so frame 5 gives 0.5.
    EXPECT_NEAR(out.m[12], 0.5f, 1e-5f);
    LckMatrix base;
    LckMtxIdentity(&base);
    base.m[13] = 2.0f;
    // The base adds its y of 2 while the node keeps its own x of 0.5, so both translations must
    // survive the product.
    ASSERT_EQ(m_node->GetNodeMatrixMul(&out, &base, 0), 1);
    EXPECT_NEAR(out.m[12], 0.5f, 1e-5f);
    EXPECT_NEAR(out.m[13], 2.0f, 1e-5f);
    EXPECT_EQ(m_node->GetNamedNodeMatrix(&out, "root"), 0);  // no name table in the file
    // The frame passed here wins over the node's own: x is 1.0 as at frame 10, although the node
    // still stands at frame 5.
    ASSERT_EQ(m_node->GetNodePositionMatrix(&out, 0, 10), 1);
    EXPECT_NEAR(out.m[12], 1.0f, 1e-5f);
}

TEST_F(ModelNodeTest, TextureOffsetsByLayer) {
    // Layer 9 is past the last layer, so the call must leave even the set flag alone.
    m_node->SetTexOffset(9, 5.0f, 5.0f);
    EXPECT_EQ(m_node->texOffsetSet, 0);
    // Layer 0 addresses all layers at once; layers 1 to 8 address one each, stored at index layer
    // - 1.
    m_node->SetTexOffset(0, 0.25f, 0.5f);
    for (int i = 0; i < LCK_TEX_LAYERS; ++i) EXPECT_EQ(m_node->texOffset[i][1], 0.5f) << i;
    // Layer 3 is index 2: 0.25 + 1.0 = 1.25 there, while index 3 keeps the 0.25 written through
    // layer 0.
    m_node->AddTexOffset(3, 1.0f, 0.0f);
    EXPECT_EQ(m_node->texOffset[2][0], 1.25f);
    EXPECT_EQ(m_node->texOffset[3][0], 0.25f);
    m_node->SetTexOffset(8, 2.0f, 2.0f);
    EXPECT_EQ(m_node->texOffset[7][0], 2.0f);
    // The answer tells whether there was an offset to clear, hence 1 first and 0 on the repeat.
    EXPECT_EQ(m_node->ResetTexOffsets(), 1);
    EXPECT_EQ(m_node->texOffset[2][0], 0.0f);
    EXPECT_EQ(m_node->ResetTexOffsets(), 0);
}

TEST_F(ModelNodeTest, InstancesAreAllocatedOnce) {
    LckMatrix places[2];
    LckMtxIdentity(&places[0]);
    LckMtxIdentity(&places[1]);
    EXPECT_EQ(m_node->AllocInstances(2, places), 0);  // no model yet
    ASSERT_EQ(m_node->SetResource(Resource(kQuad)), 1);
    ASSERT_EQ(m_node->AllocInstances(2, places), 1);
    LckMatrix** arrays = m_node->instanceMatrices;
    // A second allocation is refused even when it asks for fewer instances, and the first arrays
    // and count stay in place.
    EXPECT_EQ(m_node->AllocInstances(1, places), 0);
    EXPECT_EQ(m_node->instanceMatrices, arrays);
    EXPECT_EQ(m_node->instanceCount, 2);
}

TEST_F(ModelNodeTest, AMaterialBoundLaterReturnsToTheFileModel) {
    auto* model = static_cast<LckModelResource*>(Resource(kQuad));
    // The resource must start on a model other than the file's, or the switch back checked below
    // would prove nothing.
    ASSERT_NE(model->model, model->fileModel);
    // The answer is 1 although nothing is bound, so callers can't use it to tell whether the
    // material took effect.
    EXPECT_EQ(m_node->SetResource(Resource(kMaterial)), 1);  // before the model: ignored
    EXPECT_EQ(m_node->material, nullptr);
    ASSERT_EQ(m_node->SetResource(model), 1);
    ASSERT_EQ(m_node->SetResource(Resource(kMaterial)), 1);
    // Binding the material through the node also changes the shared resource, not just the node's
    // own pointer.
    EXPECT_EQ(model->model, model->fileModel);
    EXPECT_EQ(m_node->model, model->fileModel);
    EXPECT_NE(m_node->material, nullptr);
    EXPECT_NE(m_node->materialModel, nullptr);
    EXPECT_EQ(m_node->ownsMaterialCopy, 1);
    const QvMorphTargetSet* bound = m_node->material;
    EXPECT_EQ(m_node->SetResource(Resource(kMaterial)), 1);  // a second material changes nothing
    EXPECT_EQ(m_node->material, bound);
}

TEST_F(ModelNodeTest, ATextureIndexOfOneOrMoreReplacesEntryZero) {
    ASSERT_EQ(m_node->SetResource(Resource(kQuad)), 1);
    ASSERT_EQ(m_node->SetResource(Resource(kTextures)), 1);
    const QvTexListEntry* bound = qvTexListEntries(m_node->texList);
    // With three textures bound, index 2 puts the third name in entry 0 of the work list; -1, 0
    // and 3 all draw from the bound list as it is.
    const struct {
        int32_t index;
        bool work;         // drawn from the work list
        uint32_t entry0;  // the name the draw's entry 0 holds
    } cases[] = {{-1, false, bound[0].name}, {0, false, bound[0].name}, {2, true, bound[2].name},
                 {3, false, bound[0].name}};  // beyond the list: as bound
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        m_node->SetTextureIndex(c.index);
        m_node->Draw(0);
        QvTexList* current = nullptr;
        // The draw leaves its list current, which lets the test see which of the two lists was
        // used.
        ASSERT_EQ(qvTexListGetCurrent(&current), 1);
        EXPECT_EQ(current, c.work ? m_node->texWork : m_node->texList);
        EXPECT_EQ(qvTexListEntries(current)[0].name, c.entry0);
        // Only entry 0 is replaced; the entries after it must still match the bound list.
        EXPECT_EQ(qvTexListEntries(current)[1].name, bound[1].name);
    }
    EXPECT_EQ(bound[0].name, qvTexListEntries(m_node->texList)[0].name);  // the bound list unchanged
}

TEST_F(ModelNodeTest, TheDrawsStateFlagsAndPostDrawCallback) {
    ASSERT_EQ(m_node->SetResource(Resource(kQuad)), 1);
    // A lambda passed as a plain function pointer can't capture, so the count and the node go
    // through statics and the third result through the user pointer.
    static int calls = 0;
    static LckNode* seen = nullptr;
    int user = 0;
    LckModelSetPostDrawCallback([](LckNode* node, void* u) {
        ++calls;
        seen = node;
        *static_cast<int*>(u) = 1;
    }, &user);
    m_node->renderFlags = LCK_NODE_NO_DEPTH_TEST | LCK_NODE_NO_ALPHA_WRITE;
    // Depth testing has to be on beforehand, or its restoration after the draw could not be told
    // from its never being touched.
    glEnable(GL_DEPTH_TEST);
    EXPECT_EQ(m_node->DrawModel(1), int32_t(LCK_NODE_NO_DEPTH_TEST | LCK_NODE_NO_ALPHA_WRITE));
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);  // restored
    GLboolean colourMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    EXPECT_EQ(colourMask[3], GL_TRUE);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, m_node);
    EXPECT_EQ(user, 1);
    // The registered pointer refers to a local variable, so it must be dropped before the test
    // returns; the draw below also proves the callback is gone.
    LckModelSetPostDrawCallback(nullptr, nullptr);
    m_node->renderFlags = 0;
    EXPECT_EQ(m_node->DrawModel(0), 0);
    EXPECT_EQ(calls, 1);
}

TEST(LckModelOptions, WordsCountBitsAndPairs) {
    LckModelResetOptions();
    uint32_t a = 0, b = 0;
    LckModelGetOptions(&a, &b);
    EXPECT_EQ(a, 0x10000u);
    EXPECT_EQ(b, 0u);
    LckModelOrOptions(0x4, 0x8);
    // From the reset value 0x10000, or-ing in 4 gives 0x10004, and clearing 0x10000 leaves 4.
    LckModelClearOptions(0x10000, 0);
    EXPECT_EQ(LckModelOptionA(), 0x4u);
    EXPECT_EQ(LckModelOptionB(), 0x8u);
    struct Count {
        int32_t set;
        uint32_t bits;
        int32_t readBack;
    };
    // The count is held in two bits of word A: 1 sets the lower, 2 or more sets both and reads
    // back as 3, and zero or less sets neither.
    for (const Count& c : {Count{2, 0x30000, 3}, Count{5, 0x30000, 3}, Count{1, 0x10000, 1},
                           Count{0, 0, 0}, Count{-1, 0, 0}}) {
        LckModelSetOptionCount(c.set);
        EXPECT_EQ(LckModelOptionA() & 0x30000u, c.bits) << c.set;
        EXPECT_EQ(LckModelGetOptionCount(), c.readBack) << c.set;
    }
    // The upper bit alone is never written by the count setter above, yet it reads back as 2.
    LckModelSetOptions(0x20000, 0);
    EXPECT_EQ(LckModelGetOptionCount(), 2);
    LckModelResetOptions();
    const LckModelOptionPair* pairs = LckModelGetOptionPairs();
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(pairs[0].a, 0x10000u);
    EXPECT_EQ(pairs[1].b, 2u);
}

TEST_F(ModelNodeTest, TheCachedNodeAnswersFromItsCache) {
    auto* cached = new LckCachedObjectNode;
    ASSERT_NE(cached, nullptr);
    ASSERT_EQ(cached->SetResource(Resource(kQuad)), 1);
    LckMatrix out;
    // Index 5001 is refused outright, while 5000 is answered further down, so 5000 is the highest
    // index accepted.
    EXPECT_EQ(cached->GetNodeMatrix(&out, 5001), 0);
    EXPECT_EQ(cached->GetNodeMatrix(&out, 0), 1);  // no cache: the model's answer
    std::vector<LckMatrix> cache(5001);
    for (LckMatrix& m : cache) LckMtxIdentity(&m);
    // The one-node quad has no node 5000, so an x of 7 can only come from the cache.
    cache[5000].m[12] = 7.0f;
    cached->matrixCache = cache.data();
    ASSERT_EQ(cached->GetNodeMatrix(&out, 5000), 1);
    EXPECT_EQ(out.m[12], 7.0f);
    EXPECT_EQ(cached->GetNodeMatrix(&out, -1), 0);
    delete cached;
}

}  // namespace
