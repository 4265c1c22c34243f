/*
 * Builds small model, texture-list and motion files in memory and checks what the model and motion
 * resources make of them, without a GL context. A test writes its chunks to a byte buffer,
 * constructs the resources from it with new, and gives them up through Release, never delete. The
 * object manager and its heap are shared by everything in a test, so the fixture sets them up
 * first and destroys the manager before the heap goes. Copies, derived models and motions are then
 * compared with their source or with the holder's own calculation.
 */
#include "graphics/objects/model/hy_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "framework/memory/heap.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/pose/hy_pose.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "tests/graphics/lib/skin/qv_skin_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/test_heap.h"
#include "tools/formats/chunk_file_chunks.h"

namespace {

// Three nodes in a chain, one triangle drawn by node 1.
ModelDesc SmallModel() {
    // The tests rely on these numbers: 2.5 comes back from GetRadius, and node 1's x translation
    // of 1 is what node 2 inherits, having none of its own.
    ModelDesc d;
    d.sphere[3] = 2.5f;
    d.nodes.resize(3);
    d.nodes[1].parent = 0;
    d.nodes[2].parent = 1;
    d.nodes[1].translation[0] = 1;
    d.materials.resize(1);
    ModelBufferDesc b;
    b.vertexCount = 3;
    std::vector<float> pos = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::vector<uint8_t> bytes(pos.size() * 4);
    std::memcpy(bytes.data(), pos.data(), bytes.size());
    b.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, bytes));
    d.buffers.push_back(b);
    ModelPrimListDesc list;
    list.primitives.push_back({0, 1, 2});
    d.primLists.push_back(list);
    ModelGroupDesc g;
    g.meshes.push_back(ModelMeshDesc{});
    g.meshes[0].node = 1;
    d.groups.push_back(g);
    return d;
}

// Returns the builder and not a finished motion, so a test can either call Build or write it into
// a file chunk.
MotionBuilder NodeMotion(float start, float end) {
    MotionBuilder b(QV_MOTION_NODE, start, end);
    return b;
}

// The heap is a member and TearDown runs before members are destroyed, so the manager never
// outlives the memory it was created on. The deferral of shader builds is global state, hence the
// null in TearDown.
class HyModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(heap_.IsFailed());
        HyObjectManager_Reset();
        ASSERT_EQ(HyObjectManager_Create(heap_.Heap()), 1);
        HySetShaderBuildDeferred(this);  // no GL here: variants are only registered
    }
    void TearDown() override {
        HyObjectManager_Destroy();
        HySetShaderBuildDeferred(nullptr);
    }
    static std::vector<uint8_t> File(std::vector<ChunkFileChunk> chunks) { return ChunkFileWrite(chunks); }
    TestHeap heap_{8 << 20};
};

TEST_F(HyModelTest, ModelFromAFileIsReadyWithItsHolder) {
    const std::vector<uint8_t> file = File({TextureListWriteChunk(2), ModelWriteChunk(SmallModel())});
    auto* model = new HyModel(file.data(), file.size(), 0);
    ASSERT_FALSE(model->IsFailed());
    EXPECT_EQ(model->GetState(), HY_RESOURCE_READY);
    // The model counts down from 1 where a motion starts at 0, which goes with its leaving the
    // pending list one frame later.
    EXPECT_EQ(model->GetCountdown(), 1);
    EXPECT_TRUE(model->OwnsInner());
    EXPECT_EQ(model->GetNodeCount(), 3);
    EXPECT_EQ(model->GetRadius(), 2.5f);
    EXPECT_EQ(model->GetStatsWord(), 3u);
    const HyModelHolder* holder = model->GetHolder();
    ASSERT_NE(holder->textureWork, nullptr);
    EXPECT_EQ(holder->textureWork->count, 2);
    EXPECT_EQ(holder->firstNode, -1);
    EXPECT_NE(HyModelMatrixStack(1), nullptr);
    EXPECT_EQ(model->CalcMotion(nullptr, 0), 0);  // no material copy
    model->Release();
}

TEST_F(HyModelTest, RefusedFilesAndEmptySourcesGiveModelsThatAreNeverDrawn) {
    std::vector<uint8_t> broken = File({ModelWriteChunk(SmallModel())});
    // Byte 40 holds the entry only while the model chunk comes first and the writer keeps its
    // layout; a chunk put before it would move the entry and the damage would land elsewhere.
    std::memset(&broken[40], 0xFF, 4);  // the one relocation entry, far outside
    DebugCapture cap(0);
    auto* failed = new HyModel(broken.data(), broken.size(), 0);
    EXPECT_TRUE(failed->IsFailed());
    EXPECT_EQ(failed->GetState(), 0);
    EXPECT_EQ(failed->GetHolder(), nullptr);
    EXPECT_EQ(failed->GetStatsWord(), 0u);

    // Without a model chunk there is no model object, and a copy of such a model is just as empty:
    // state 0 and no holder.
    const std::vector<uint8_t> empty = File({TextureListWriteChunk(1)});
    auto* noModel = new HyModel(empty.data(), empty.size(), 0);
    EXPECT_EQ(noModel->GetModelObject(), nullptr);
    auto* copy = new HyModel(noModel);
    EXPECT_EQ(copy->GetState(), 0);
    EXPECT_EQ(copy->GetHolder(), nullptr);
    for (HyModel* m : {failed, noModel, copy}) m->Release();
}

TEST_F(HyModelTest, CopiesLiveOnTheManagerHeapApartFromTheirSource) {
    const std::vector<uint8_t> file = File({ModelWriteChunk(SmallModel())});
    auto* source = new HyModel(file.data(), file.size(), 0);
    auto* copy = new HyModel(source);
    ASSERT_EQ(copy->GetState(), HY_RESOURCE_READY);
    EXPECT_NE(copy->GetModelObject(), source->GetModelObject());
    EXPECT_EQ(copy->GetNodeCount(), 3);
    EXPECT_EQ(copy->GetStatsWord(), source->GetStatsWord());
    QvMatrix a, b;
    source->GetHolder()->GetBaseNodeMatrix(&a, 2);
    copy->GetHolder()->GetBaseNodeMatrix(&b, 2);
    // The match is bitwise, so the copy must hold the same node data exactly, not merely close
    // values.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(a.m[12], 1.0f);  // node 1's translation reaches node 2
    copy->Release();
    source->Release();
}

TEST_F(HyModelTest, MaterialCopiesAnswerOnlyMaterialMotions) {
    const std::vector<uint8_t> file = File({ModelWriteChunk(SmallModel())});
    auto* source = new HyModel(file.data(), file.size(), 0);
    MotionBuilder material(0x10, 0, 10);
    MotionBuilder node = NodeMotion(0, 10);
    auto* materialMotion = new HyMotion(material.Build());
    auto* nodeMotion = new HyMotion(node.Build());
    // Deriving from a source and a material motion gives the new model the material copy that
    // CalcMotion needs. It answers 1 to the material motion and 0 to the node motion, while the
    // source, with no such copy, answers 0 to both kinds of request that lack one.
    auto* derived = new HyModel(source, materialMotion);
    ASSERT_EQ(derived->GetState(), HY_RESOURCE_READY);
    EXPECT_NE(derived->GetModelObject(), source->GetModelObject());
    EXPECT_EQ(derived->CalcMotion(nodeMotion, 1), 0);
    EXPECT_EQ(derived->CalcMotion(materialMotion, 1), 1);
    EXPECT_EQ(source->CalcMotion(materialMotion, 1), 0);
    // The element type is spelled out because the list mixes models and motions, from which no
    // common type can be deduced.
    for (HyResource* r : std::initializer_list<HyResource*>{derived, materialMotion, nodeMotion, source}) {
        r->Release();
    }
}

TEST_F(HyModelTest, MotionsAnswerTheirFramesAndReleaseAFrameBeforeModels) {
    MotionBuilder b = NodeMotion(1, 11);
    const std::vector<uint8_t> file = File({ModelWriteChunk(SmallModel()), MotionWriteChunk("QKMO", b)});
    auto* motion = new HyMotion(file.data(), file.size());
    ASSERT_EQ(motion->GetState(), HY_RESOURCE_READY);
    EXPECT_EQ(motion->GetCountdown(), 0);
    EXPECT_EQ(motion->GetStartFrame(), 1.0f);
    EXPECT_EQ(motion->GetEndFrame(), 11.0f);
    auto* none = new HyMotion(static_cast<const QvMotion*>(nullptr));
    EXPECT_EQ(none->GetStartFrame(), 0.0f);
    EXPECT_EQ(none->GetEndFrame(), 0.0f);

    auto* model = new HyModel(file.data(), file.size(), 0);
    QvMatrix viaMotion, viaHolder;
    // The argument orders differ: Apply takes the frame, 3, and then the node, 2, while the holder
    // takes the node first and the frame last.
    EXPECT_EQ(motion->Apply(&viaMotion, model, 3, 2), 1);
    model->GetHolder()->GetMotionNodeMatrix(&viaHolder, 2, motion->GetMotion(), 3);
    EXPECT_EQ(std::memcmp(&viaMotion, &viaHolder, sizeof viaMotion), 0);

    none->Release();
    motion->Release();
    model->Release();
    // Release only queues the objects. The first Frame removes the two motions, 3 - 2 = 1, and the
    // second removes the model, although all were released together.
    EXPECT_EQ(HyObjectManager_CountPending(), 3u);
    HyObjectManager_Frame();
    EXPECT_EQ(HyObjectManager_CountPending(), 1u);  // the model
    HyObjectManager_Frame();
    EXPECT_EQ(HyObjectManager_CountPending(), 0u);
}

TEST_F(HyModelTest, SkinVerticesRewritesTheSetThroughThePalette) {
    const std::vector<uint8_t> file = File({ModelWriteChunk(SkinModel({SkinBuffer(false)}, {1}))});
    auto* model = new HyModel(file.data(), file.size(), 0);
    ASSERT_NE(model->GetModelObject(), nullptr);
    const HyModelHolder* holder = model->GetHolder();
    // The first call, with a null destination, only returns the size; the second builds the set in
    // the memory allocated from it. Both must get the same model and last argument.
    const uint32_t setBytes = qvSkinInstanceBuild(nullptr, model->GetModelObject(), 0);
    auto* set = static_cast<QvSkinInstance*>(PlHeapAllocAligned(setBytes, 16, 0));
    qvSkinInstanceBuild(set, model->GetModelObject(), 0);
    auto* work = static_cast<HyNodeMatrices*>(PlHeapAllocAligned(HyNodeMatrices::GetWorkSize(model), 16, 0));
    work->Init(model);
    ASSERT_EQ(work->paletteCount, 2);
    for (int32_t i = 0; i < 2; ++i) {
        work->palette[i] = kQvMtxIdentity;
        work->palette[i].m[12] = 10.0f;  // both bones move by +10 along x
    }
    holder->SkinVertices(work, nullptr);  // nothing without a set
    holder->SkinVertices(work, set);
    const QvVertexBuffer* out = qvEntryRecord<QvVertexBuffer>(&set->entries[0]);
    const float* positions = reinterpret_cast<const float*>(qvVertexAttribData(&qvVertexBufferAttribs(out)[0]));
    // These are the source positions (1, 2, 3), (-1, 0, 4) and (0.5, -2, 0) with 10 added to x.
    // Since both bones carry the same matrix, the split of the weights between them does not
    // matter as long as they add up to 1.
    const float expected[9] = {11, 2, 3, 9, 0, 4, 10.5f, -2, 0};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(positions[i], expected[i], 1e-4f) << i;
    PlHeapFree(work, 0);
    PlHeapFree(set, 0);
    model->Release();
}

}  // namespace
