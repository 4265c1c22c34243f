/*
 * These tests build small models from descriptions in memory and check what is computed from their
 * nodes. Pose and matrix records are not allocated by the class: a test supplies a block of
 * GetWorkSize bytes, casts it and calls Init before any other use. Node matrices are then filled
 * either straight from the model or through a pose record, and the holder's Prepare calls carry
 * them on into the palette. The fixture owns the models and the global state that the tests share,
 * such as the object manager and the node hook.
 */
#include "graphics/objects/pose/hy_pose.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/lib/gl/qv_hooks.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "graphics/objects/system/hy_error.h"
#include "tests/support/test_heap.h"
#include "tools/formats/model_writer.h"

namespace {

// A chain of nodes, each 1 along x from its parent (the root at x0).
ModelDesc Chain(int nodes, int32_t paletteCount, float x0 = 0) {
    // Node 0 gets parent -1, which marks it as a root. Translations are relative to the parent, so
    // three nodes with x0 = 5 end up at x = 5, 6 and 7.
    ModelDesc d;
    d.matrixSlotCount = paletteCount;
    d.nodes.resize(size_t(nodes));
    for (int i = 0; i < nodes; ++i) {
        d.nodes[size_t(i)].parent = int16_t(i - 1);
        d.nodes[size_t(i)].translation[0] = i == 0 ? x0 : 1.0f;
    }
    return d;
}

class HyPoseTest : public ::testing::Test {
protected:
    // The object manager is created on the test's own heap before a test makes its first model.
    void SetUp() override {
        HyObjectManager_Reset();
        ASSERT_EQ(HyObjectManager_Create(heap_.Heap()), 1);
        HySetShaderBuildDeferred(this);
    }
    void TearDown() override {
        // Models go first, while the object manager still exists. Clearing the hook keeps one
        // test's callback from running in the next.
        for (HyModel* m : models_) m->Release();
        HyObjectManager_Destroy();
        HySetShaderBuildDeferred(nullptr);
        qvSetNodeHook(nullptr);
    }
    // The fixture keeps the reference and releases it in TearDown, so a test must not release the
    // model itself.
    HyModel* Make(const ModelDesc& d) {
        const std::vector<uint8_t> file = ModelWriteFile(d);
        models_.push_back(new HyModel(file.data(), file.size(), 0));
        return models_.back();
    }
    TestHeap heap_{8 << 20};
    std::vector<HyModel*> models_;
};

// Every array of a record laid out in a block of exactly its work size lies
// inside the block, the matrices 16-byte aligned; Init clears exactly the
// node flags; the node words are aligned for their type.
TEST_F(HyPoseTest, WorkSizesHoldTheirLayouts) {
    // The pairs cover a single node, a palette larger than the node count, and an empty palette,
    // where the flags start right where the palette would.
    for (auto [nodes, palette] : {std::pair{1, 1}, std::pair{10, 12}, std::pair{3, 0}}) {
        SCOPED_TRACE(nodes);
        const HyModel* model = Make(Chain(nodes, palette));
        ASSERT_EQ(model->GetNodeCount(), nodes);

        const uint32_t poseBytes = HyPose::GetWorkSize(model);
        EXPECT_EQ(poseBytes % 16, 0u);
        // The 0xAB fill makes bytes that Init leaves alone recognisable.
        alignas(16) std::vector<uint8_t> poseBlock(poseBytes + 64, 0xAB);
        auto* pose = reinterpret_cast<HyPose*>(poseBlock.data());
        pose->Init(model);
        EXPECT_EQ(pose->nodeCount, nodes);
        EXPECT_GE(reinterpret_cast<uint8_t*>(pose->poses), poseBlock.data() + sizeof(HyPose));
        EXPECT_LE(reinterpret_cast<uint8_t*>(pose->words + nodes), poseBlock.data() + poseBytes);

        const uint32_t bytes = HyNodeMatrices::GetWorkSize(model);
        EXPECT_EQ(bytes % 16, 0u);
        std::vector<uint8_t> block(bytes + 16 + 64, 0xAB);
        // Rounds the address up to 16: an address ending in 8 moves by (16 - 8) % 16 = 8, an
        // aligned one by 0. The 16 extra bytes of the block pay for the shift.
        uint8_t* start = block.data() + (16 - reinterpret_cast<uintptr_t>(block.data()) % 16) % 16;
        auto* record = reinterpret_cast<HyNodeMatrices*>(start);
        record->Init(model);
        EXPECT_EQ(record->paletteCount, palette);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(record->matrices) % 16, 0u);
        EXPECT_GE(reinterpret_cast<uint8_t*>(record->matrices), start + sizeof(HyNodeMatrices));
        EXPECT_EQ(record->palette, record->matrices + nodes);
        EXPECT_EQ(reinterpret_cast<uint8_t*>(record->flags), reinterpret_cast<uint8_t*>(record->palette + palette));
        EXPECT_LE(reinterpret_cast<uint8_t*>(record->words + nodes), start + bytes);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(record->words) % alignof(uint32_t), 0u);
        for (int i = 0; i < nodes; ++i) EXPECT_EQ(record->flags[i], 0);
        // The first byte after the flags must still hold the fill, so clearing one flag too many
        // would show here.
        EXPECT_EQ(reinterpret_cast<uint8_t*>(record->flags + nodes)[0], 0xAB);
    }
}

// Storage made of QvMatrix elements gives the record a suitably aligned start. The division rounds
// down, so the extra element covers a remainder. The record points into this object's own storage,
// so a Block should not be copied.
struct Block {
    std::vector<QvMatrix> storage;
    HyNodeMatrices* record;
    explicit Block(const HyModel* model) : storage(HyNodeMatrices::GetWorkSize(model) / sizeof(QvMatrix) + 1) {
        record = reinterpret_cast<HyNodeMatrices*>(storage.data());
        record->Init(model);
    }
};

// The hook has no other way to report back to a test, so calls are logged here; clear the log
// before each pass that is checked.
std::vector<int32_t> g_called;
void Hook(int32_t node, QvMatrix* matrix, void* datum) {
    g_called.push_back(node);
    matrix->m[13] += *static_cast<float*>(datum);  // lifts the node and its children
}

TEST_F(HyPoseTest, NodePassPosesRootsFromTheIdentityAndCallsMarkedNodes) {
    const HyModel* model = Make(Chain(4, 1, 5.0f));
    Block b(model);
    // The pass returns 0 here although it fills the matrices, while CalcFromPose below returns 1.
    EXPECT_EQ(b.record->CalcBasePose(model, nullptr), 0);
    EXPECT_EQ(b.record->matrices[0].m[12], 5.0f);  // parent -1: the identity
    EXPECT_EQ(b.record->matrices[3].m[12], 8.0f);

    float lift = 2.0f;
    // The table has one entry per node. Bit 18 or bit 19 marks a node for the hook; node 2 has all
    // the lower bits set and a datum, yet must not be called.
    const HyNodeCallbackEntry table[4] = {{0, nullptr}, {1u << 18, &lift}, {0x3FFFF, &lift}, {1u << 19, &lift}};
    g_called.clear();
    b.record->CalcBasePose(model, table);
    EXPECT_TRUE(g_called.empty());  // no hook registered
    qvSetNodeHook(Hook);
    b.record->CalcBasePose(model, table);
    EXPECT_EQ(g_called, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(b.record->matrices[0].m[13], 0.0f);
    EXPECT_EQ(b.record->matrices[2].m[13], 2.0f);  // the lift of node 1 reached its child
    // Node 3 inherits the 2 from node 1 through node 2 and adds its own 2.
    EXPECT_EQ(b.record->matrices[3].m[13], 4.0f);

    // The same through a pose record.
    std::vector<QvMatrix> poseStorage(HyPose::GetWorkSize(model) / sizeof(QvMatrix) + 1);
    auto* pose = reinterpret_cast<HyPose*>(poseStorage.data());
    pose->Init(model);
    EXPECT_EQ(pose->SetFromModel(model), 1);
    Block c(model);
    g_called.clear();
    EXPECT_EQ(c.record->CalcFromPose(model, pose, table), 1);
    EXPECT_EQ(std::memcmp(c.record->matrices, b.record->matrices, 4 * sizeof(QvMatrix)), 0);
    EXPECT_EQ(g_called.size(), 2u);
}

TEST_F(HyPoseTest, MatrixQueriesReportAndStayInside) {
    const HyModel* model = Make(Chain(2, 1));
    Block b(model);
    const uint32_t reports = HyErrorLastReport().count;
    EXPECT_EQ(HyNodeMatrices::GetMatrix(b.record, 1), &b.record->matrices[1]);
    EXPECT_EQ(HyNodeMatrices::GetMatrix(b.record, 2), nullptr);
    EXPECT_EQ(HyNodeMatrices::GetMatrix(b.record, -1), nullptr);
    // The three queries add three reports in total, though only two of them were refused with
    // null.
    EXPECT_EQ(HyErrorLastReport().count, reports + 3);
    EXPECT_EQ(HyErrorLastReport().code, HY_ERR_NOT_IMPLEMENTED);
    QvMatrix m[2] = {};
    m[1].m[0] = 7.0f;
    EXPECT_EQ(b.record->SetMatrices(0, m, 2), 1);
    EXPECT_EQ(b.record->matrices[1].m[0], 7.0f);
    // Start 1 plus count 2 reaches past a two-node model. The whole call is dropped, not cut
    // short: copying just m[0] would have replaced the 7 with 0. The result is 1 all the same.
    EXPECT_EQ(b.record->SetMatrices(1, m, 2), 1);  // past the nodes: nothing
    EXPECT_EQ(b.record->matrices[1].m[0], 7.0f);
}

}  // namespace

namespace {

// The palette of a prepared work record: node matrices (inverse binds are
// the identity here), under the parent, times the base matrix.
TEST_F(HyPoseTest, PreparationsFillNodeMatricesAndPalette) {
    ModelDesc d = Chain(3, 3, 5.0f);
    // Slots run against the node order (node 0 to slot 2, node 2 to slot 0), so mixing up node and
    // slot indices would fail the checks.
    for (int i = 0; i < 3; ++i) d.nodes[size_t(i)].paletteSlot = int16_t(2 - i);
    const HyModel* model = Make(d);
    const HyModelHolder* holder = model->GetHolder();
    Block b(model);
    QvMatrix parent = kQvMtxIdentity, base = kQvMtxIdentity;
    parent.m[13] = 10.0f;
    base.m[14] = 3.0f;

    holder->PrepareBase(nullptr, &parent, b.record);
    EXPECT_EQ(b.record->matrices[2].m[12], 7.0f);
    EXPECT_EQ(b.record->matrices[2].m[13], 10.0f);
    EXPECT_EQ(std::memcmp(&b.record->palette[0], &b.record->matrices[2], sizeof(QvMatrix)), 0);

    // Without a parent the matrices are computed afresh, which removes the y of 10 left by the
    // call before. The base matrix shows up as z = 3 in the palette.
    holder->PrepareMotion(&base, nullptr, nullptr, 0, b.record);  // no motion: the base pose
    EXPECT_EQ(b.record->matrices[2].m[13], 0.0f);
    EXPECT_EQ(b.record->palette[0].m[12], 7.0f);
    EXPECT_EQ(b.record->palette[0].m[14], 3.0f);

    // The node matrices as they stand, the parent applied to the palette only.
    b.record->matrices[0].m[12] = 100.0f;
    // The 100 written by hand reaches slot 2, which proves that this call does not recompute the
    // node matrices.
    holder->PreparePalette(nullptr, &parent, b.record);
    EXPECT_EQ(b.record->palette[2].m[12], 100.0f);
    EXPECT_EQ(b.record->palette[2].m[13], 10.0f);
    EXPECT_EQ(b.record->matrices[0].m[13], 0.0f);
}

}  // namespace
