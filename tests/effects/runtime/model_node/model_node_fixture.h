// Model nodes over writer-made resources: the quad model (with or without
// its material), a node motion that moves the quad, a material file and a
// three-texture DDM list, bound through a data set.
#pragma once

#include <memory>

#include "effects/runtime/model_node/lck_object_node.h"
#include "effects/runtime/resource/lck_model_resource.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tests/effects/runtime/reader/reader_gl_test.h"
#include "tests/effects/runtime/resource/resource_fixture.h"

// Node 0 moved along x from 0 at frame 0 to `reach` at frame 10.
inline ResourceBytes MoveMotionFile(float reach, const char* tag = "QKMO") {
    // The range of 0 to 10 matches the two keys below, and tests rely on 10 as the motion's last
    // frame.
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0.0f, 10.0f);
    // Linear interpolation makes x equal reach * frame / 10, so a reach of 1 gives 0.5 at frame 5.
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {0, 0, 0}}}, {10, {.f = {reach, 0, 0}}}});
    return ResourceFile({MotionWriteChunk(tag, b)});
}

inline ResourceBytes QuadFile(bool withMaterial, float h = 1.0f) {
    std::vector<ChunkFileChunk> chunks{ModelWriteChunk(QuadModel(h))};
    if (withMaterial) chunks.push_back(QuadMaterial());
    return ResourceFile(chunks);
}

class ModelNodeTest : public ReaderGlTest {
protected:
    // Each value is an index into the data set, so the order here must match the list given to
    // Bind in SetUp.
    enum Slot { kQuad, kQuadWithMaterial, kMotion, kOtherMotion, kMaterial, kTextures };

    void SetUp() override {
        ReaderGlTest::SetUp();
        // A skip in the base leaves the node and binder null, which TearDown copes with.
        if (IsSkipped()) return;
        m_binder = std::make_unique<ResourceBinder>();
        ASSERT_TRUE(m_binder->Ok());
        // The count of 3 in the header has to agree with the number of image chunks that follow
        // it.
        const ResourceBytes ddm = DdsJoin({DdsChunkMultiHeader("DDM ", 3), DdsChunkDsck(DdsImageOf(4, 1, 1)),
                                           DdsChunkDsck(DdsImageOf(4, 1, 2)), DdsChunkDsck(DdsImageOf(4, 1, 3))});
        m_set = &m_binder->Bind({{"QKIF", QuadFile(false)},
                                 {"QKIF", QuadFile(true)},
                                 {"QKIF", MoveMotionFile(1.0f)},
                                 {"QKIF", MoveMotionFile(-1.0f)},
                                 {"QKIF", ResourceFile({QuadMaterial()})},
                                 {"DDM ", ddm}});
        ASSERT_EQ(m_set->GetStatus(), uint32_t(LCK_SET_READY));
        m_node = new LckObjectNode;
        ASSERT_NE(m_node, nullptr);
    }
    // The node goes first because it holds pointers into resources that belong to the binder's
    // data set.
    void TearDown() override {
        delete m_node;
        m_binder.reset();
    }
    LckElement* Resource(Slot s) { return m_set->GetResource(s); }

    std::unique_ptr<ResourceBinder> m_binder;
    // Points at the set the binder handed out by reference; it must not be deleted here or used
    // after the binder is reset.
    LckDataSet* m_set = nullptr;
    LckObjectNode* m_node = nullptr;
};
