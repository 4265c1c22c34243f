/*
 * Exercises drawable instances without a window: how settings mark them dirty, how their node
 * matrices are posed, and what a queued draw record holds. The fixture supplies a three-node chain
 * model and a motion that lifts its root, chosen so that a node's x tells its depth and its y
 * tells the frame. Setters change the instance's draw block, Update poses the nodes into the
 * instance's own record, and the draw calls copy the block into a packet of the current draw
 * context. The tests read those records directly.
 */
#include "graphics/objects/object/hy_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/memory/heap.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/objects/draw_pass/hy_object_draw_pass.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "graphics/objects/system/hy_error.h"
#include "tests/graphics/objects/draw_command/headless_graphics.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/motion_writer.h"

namespace {

// A chain of nodes, each 1 along x from its parent, node i in palette slot i.
ModelDesc Chain(int nodes) {
    ModelDesc d;
    d.nodes.resize(size_t(nodes));
    for (int i = 0; i < nodes; ++i) {
        // The root gets parent -1. Offsets add up along the chain, so in the base pose node i
        // stands at x = i + 1 and node 2 at 3.
        d.nodes[size_t(i)].parent = int16_t(i - 1);
        d.nodes[size_t(i)].paletteSlot = int16_t(i);
        d.nodes[size_t(i)].translation[0] = 1.0f;
    }
    return d;
}

// Moves the root along y from 0 at frame 0 to 10 at frame 10.
MotionBuilder LiftMotion() {
    // The lift equals the frame number between 0 and 10, and the children inherit it from the
    // root, so frame 5 puts every node of the chain at y = 5.
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, 10);
    b.Add<QvMotionKeyWord>({QV_CHANNEL_TRANSLATE_Y, QV_KEY_LINEAR, 0}, {{0, {.f = 0}}, {10, {.f = 10}}});
    return b;
}

class HyObjectTest : public HeadlessGraphics {
protected:
    void SetUp() override {
        HeadlessGraphics::SetUp();
        // Any shader build is held back while models load, as no window exists here; TearDown sets
        // the word back to null.
        HySetShaderBuildDeferred(this);
        const std::vector<uint8_t> file = ModelWriteFile(Chain(3));
        model_ = Keep(new HyModel(file.data(), file.size(), 0));
        ASSERT_EQ(model_->GetState(), HY_RESOURCE_READY);
        motion_ = Keep(new HyMotion(lift_.Build()));
    }
    void TearDown() override {
        // Reverse order releases instances before the motion and the model they use, because the
        // fixture keeps those two first.
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) (*it)->Release();
        HeadlessGraphics::TearDown();
        HySetShaderBuildDeferred(nullptr);
    }
    // Hands the release over to TearDown, so a test that stops at a failed ASSERT still gives its
    // resources back.
    template <class T>
    T* Keep(T* resource) {
        kept_.push_back(resource);
        return resource;
    }
    // Answers null for a packet index that does not exist and also for a packet whose record could
    // not be allocated.
    const HyDrawRecord* Record(int32_t packet) const {
        const HyDrawPacket* p = m_context->Packet(packet);
        return p != nullptr ? static_cast<const HyDrawRecord*>(p->userData) : nullptr;
    }
    uint32_t SysBytesUsed() const {
        PlHeapInfo info = {};
        HySysHeapInfo(&info);
        return info.usedBytes;
    }

    MotionBuilder lift_ = LiftMotion();
    HyModel* model_ = nullptr;
    HyMotion* motion_ = nullptr;
    std::vector<HyResource*> kept_;
};

// One instance runs through the whole table, so each row starts from the state the former left:
// "same blend" means the same only because "blend" came just before it.
TEST_F(HyObjectTest, ChangesMarkDirtyOnlyWhenAValueChanges) {
    HyObject* o = Keep(new HyObject(model_, motion_));
    struct Case {
        const char* what;
        // Lambdas without captures are needed to fit a plain function pointer, so the fixture's
        // motion comes in as an argument.
        void (*change)(HyObject*, HyMotion*);
        bool dirty;
    };
    const Case cases[] = {
        {"same frame", [](HyObject* x, HyMotion*) { x->SetFrame(0.0f); }, false},
        {"new frame", [](HyObject* x, HyMotion*) { x->SetFrame(2.5f); }, true},
        {"same motion", [](HyObject* x, HyMotion* m) { x->SetMotion(m); }, false},
        {"no motion", [](HyObject* x, HyMotion*) { x->SetMotion(nullptr); }, true},
        {"texture offset", [](HyObject* x, HyMotion*) { x->SetTexOffset(0, 1, 1); }, false},
        {"blend", [](HyObject* x, HyMotion* m) { x->SetBlend(m, 1.0f, 0.5f); }, true},
        {"same blend", [](HyObject* x, HyMotion* m) { x->SetBlend(m, 1.0f, 0.5f); }, false},
        {"clear blend", [](HyObject* x, HyMotion*) { x->ClearBlend(); }, true},
        {"clear no blend", [](HyObject* x, HyMotion*) { x->ClearBlend(); }, false},
        {"override", [](HyObject* x, HyMotion*) { x->SetNodeOverride(1, 1, 4); }, true},
        {"same override mode", [](HyObject* x, HyMotion*) { x->SetNodeOverrideMode(1, 4); }, false},
        {"clear override", [](HyObject* x, HyMotion*) { x->ClearNodeOverride(1); }, true},
        {"clear unset override", [](HyObject* x, HyMotion*) { x->ClearNodeOverride(1); }, false},
        {"same model", [](HyObject* x, HyMotion*) { x->SetModel(x->GetModel()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the mark left by the former row, so what is read below comes from this row's
        // change alone.
        ASSERT_EQ(o->Update(), 1);
        EXPECT_EQ(o->IsDirty(), 0);
        c.change(o, motion_);
        EXPECT_EQ(o->IsDirty(), c.dirty ? 1 : 0);
    }
    // Given node matrices stay until the next change.
    const QvMatrix given[3] = {kQvMtxIdentity, kQvMtxIdentity, kQvMtxIdentity};
    // The last row left the instance dirty. Giving matrices clears the mark, which keeps the next
    // Update from posing over them.
    EXPECT_EQ(o->SetNodeMatrices(given, 3), 3);
    EXPECT_EQ(o->IsDirty(), 0);
    HyObject empty;
    EXPECT_EQ(empty.Update(), 0);
    EXPECT_EQ(empty.SetNodeMatrices(given, 3), 0);
}

// Also shows what SetMotion remembers: the motion and frame that were current just before the
// call.
TEST_F(HyObjectTest, BlendWeightsClampAndPreviousMotionFollowsSetMotion) {
    HyObject* o = Keep(new HyObject(model_));
    for (auto [given, stored] : {std::pair{1.5f, 1.0f}, std::pair{-0.2f, 0.0f}, std::pair{0.25f, 0.25f}}) {
        o->SetBlend(motion_, 0, given);
        EXPECT_EQ(o->GetDrawBlock().blendWeight, stored) << given;
    }
    o->ClearBlend();
    o->SetFrame(4);
    o->SetMotion(motion_);
    EXPECT_EQ(o->GetPreviousMotion(), nullptr);
    // Frame 4 was set while there was no motion, and it is still recorded as the previous frame.
    EXPECT_EQ(o->GetPreviousFrame(), 4.0f);
    o->SetFrame(6);
    o->SetMotion(nullptr);
    // Starts from motion_ at frame 6, the pair that SetMotion(nullptr) has just put aside.
    o->StartBlendFromPrevious(0.75f);
    EXPECT_EQ(o->GetDrawBlock().blendMotion, motion_);
    EXPECT_EQ(o->GetDrawBlock().blendFrame, 6.0f);
    o->StartBlendFromPrevious(0.1f);  // a blend is set: unchanged
    EXPECT_EQ(o->GetDrawBlock().blendWeight, 0.75f);
    EXPECT_EQ(o->GetEndFrameOfMotion(), 0.0f);
    o->SetMotion(motion_);
    EXPECT_EQ(o->GetEndFrameOfMotion(), 10.0f);
}

// The calls count differently. Add takes 1 to 20 for entries 0 to 19 and 0 for the first two
// entries together; Set takes the entry number itself and -1 for all twenty.
TEST_F(HyObjectTest, TextureOffsetIndexesAddressTheirEntries) {
    struct Case {
        const char* what;
        void (*op)(HyObject*);
        std::vector<int> changed;  // entries that become (1, 2)
    };
    const Case cases[] = {
        {"add 0", [](HyObject* o) { o->AddTexOffset(0, 1, 2); }, {0, 1}},
        {"add 1", [](HyObject* o) { o->AddTexOffset(1, 1, 2); }, {0}},
        {"add 20", [](HyObject* o) { o->AddTexOffset(20, 1, 2); }, {19}},
        {"set 1", [](HyObject* o) { o->SetTexOffset(1, 1, 2); }, {1}},
        {"add 01", [](HyObject* o) { o->AddTexOffset01(1, 2); }, {0, 1}},
        {"set -1", [](HyObject* o) {
             o->SetTexOffset(-1, 1, 2);
         }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh instance has zero offsets throughout, so any entry that is not zero was written
        // by this row's call.
        HyObject o;
        c.op(&o);
        std::vector<int> changed;
        for (int i = 0; i < HY_TEX_OFFSET_COUNT; ++i) {
            const float u = o.GetDrawBlock().texOffsetU[i], v = o.GetDrawBlock().texOffsetV[i];
            if (u != 0 || v != 0) {
                EXPECT_EQ(u, 1.0f);
                EXPECT_EQ(v, 2.0f);
                changed.push_back(i);
            }
        }
        EXPECT_EQ(changed, c.changed);
    }
    HyObject o;
    o.SetTexOffset(0, 3, 4);
    o.SetTexOffset(1, 5, 6);
    float u = 0, v = 0;
    o.GetTexOffset(0, &u, &v);
    EXPECT_EQ(u, 3.0f);
    // Get counts like Add: 2 reads entry 1, which Set reached as 1. Index 0 reads entry 0 alone.
    o.GetTexOffset(2, &u, &v);
    EXPECT_EQ(v, 6.0f);
    o.GetTexOffset0(&u, &v);
    EXPECT_EQ(v, 4.0f);
}

// Checks the order in which the sources are tried: a set motion first, then the instance's own
// record, then the model's base pose. No Update is called, so the matrices are worked out on
// request.
TEST_F(HyObjectTest, NodeMatricesComeFromTheMotionTheOwnRecordOrTheBasePose) {
    HyObject* o = Keep(new HyObject(model_));
    QvMatrix m;
    for (int32_t node : {-1, 3}) {
        // A leftover value that must be overwritten: a node out of range answers 0 but still gives
        // an identity matrix.
        m.m[12] = 99.0f;
        EXPECT_EQ(o->GetNodeMatrix(&m, node), 0) << node;
        EXPECT_EQ(std::memcmp(&m, &kQvMtxIdentity, sizeof m), 0) << node;
    }
    ASSERT_EQ(o->GetNodeCount(), 3);
    ASSERT_EQ(o->GetNodeMatrix(&m, 2), 1);  // base pose
    EXPECT_EQ(m.m[12], 3.0f);
    EXPECT_EQ(m.m[13], 0.0f);

    QvMatrix given[3] = {kQvMtxIdentity, kQvMtxIdentity, kQvMtxIdentity};
    // A z of 7 occurs in neither the base pose nor the motion, so it marks values read from the
    // own record.
    given[2].m[14] = 7.0f;
    o->SetNodeMatrices(given, 3);
    ASSERT_EQ(o->GetNodeMatrix(&m, 2), 1);  // own record
    EXPECT_EQ(m.m[14], 7.0f);

    o->SetMotion(motion_);
    o->SetFrame(5);
    ASSERT_EQ(o->GetNodeMatrix(&m, 2), 1);  // the motion wins over the record
    EXPECT_NEAR(m.m[13], 5.0f, 1e-4f);
    EXPECT_EQ(m.m[14], 0.0f);
    // An address of all one bits must not be followed as a motion. The lookup falls back to the
    // own record, whose z of 7 is still there.
    o->SetMotion(reinterpret_cast<HyMotion*>(~uintptr_t(0)));  // taken as none
    ASSERT_EQ(o->GetNodeMatrix(&m, 2), 1);
    EXPECT_EQ(m.m[14], 7.0f);
    o->SetMotion(motion_);

    // identity x translation x rotation x scale x node, and base x node.
    const QvVector t = {0, 0, 1}, s = {2, 2, 2};
    // Angles run 0x10000 to a full turn, so 0x4000 is 90 degrees.
    const QvAngleVector r = {0, 0, 0x4000};  // a quarter turn about z
    ASSERT_EQ(o->GetNodeMatrixAt(&m, &t, &r, &s, 0), 1);
    EXPECT_NEAR(m.m[12], -2.0f * 5.0f, 1e-3f);  // node 0 at (1, 5): scaled, turned to (-10, 2)
    EXPECT_NEAR(m.m[13], 2.0f, 1e-3f);
    EXPECT_NEAR(m.m[14], 1.0f, 1e-3f);
    QvMatrix base = kQvMtxIdentity;
    base.m[12] = 100.0f;
    // The base matrix goes in front of the node: 100 plus node 1's x of 2.
    ASSERT_EQ(o->GetNodeMatrixWith(&m, &base, 1), 1);
    EXPECT_NEAR(m.m[12], 102.0f, 1e-4f);
    EXPECT_EQ(o->GetNodeMatrixAt(&m, &t, nullptr, nullptr, 3), 0);
    EXPECT_EQ(o->GetNodeMatrixWith(&m, &base, -1), 0);
}

// Each expected number tells its source. An m1 of 0.5 means the axes of n and an m4 of 0.25 the
// axes of m; positions 7, 8, 9 come from n and 1, 2, 3 from m. Mode 5 shows neither axis value, so
// it drops both turns and keeps the position.
TEST_F(HyObjectTest, OverrideModesChangeTheNodeMatrix) {
    QvMatrix n = kQvMtxIdentity;
    n.m[1] = 0.5f;  // an axis change
    n.m[12] = 7.0f, n.m[13] = 8.0f, n.m[14] = 9.0f;
    QvMatrix m = kQvMtxIdentity;
    m.m[4] = 0.25f;
    m.m[12] = 1.0f, m.m[13] = 2.0f, m.m[14] = 3.0f;
    struct Case {
        int32_t mode;
        float m1, m4, x, y, z;
    };
    const Case cases[] = {
        {1, 0.5f, 0, 7, 8, 9},       {2, 0, 0.25f, 7, 8, 9},      {3, 0.5f, 0, 1, 2, 3},
        {4, 0, 0.25f, 0, 0, 0},      {5, 0, 0, 1, 2, 3},          {6, 0, 0.25f, 0, 0, 3},
        {7, 0, 0.25f, 1, 0, 0},      {8, 0, 0.25f, 0, 2, 0},      {9, 0, 0.25f, 0, 2, 3},
        {10, 0, 0.25f, 1, 0, 3},     {11, 0, 0.25f, 1, 2, 0},     {12, 0, 0.25f, 1, 2, 3},
        {-1, 0, 0.25f, 1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        QvMatrix out = m;
        HyApplyNodeOverride(&out, c.mode, &n);
        EXPECT_EQ(out.m[1], c.m1);
        EXPECT_EQ(out.m[4], c.m4);
        EXPECT_EQ(out.m[12], c.x);
        EXPECT_EQ(out.m[13], c.y);
        EXPECT_EQ(out.m[14], c.z);
    }
    QvMatrix out = m, product;
    // Mode 0 multiplies with m on the left; swapped operands would give another matrix, and the
    // comparison is byte for byte.
    HyApplyNodeOverride(&out, 0, &n);
    qvMtxMultiply(&product, &m, &n);
    EXPECT_EQ(std::memcmp(&out, &product, sizeof out), 0);
}

// An override edits a node while the chain is being posed, before its children are reached, so
// they build on the edited matrix.
TEST_F(HyObjectTest, AnOverrideAppliesInUpdateAndReachesTheChildren) {
    HyObject* o = Keep(new HyObject(model_, motion_));
    o->SetFrame(5);
    // Returns the matrix that belongs to the override, starting as identity, for the caller to
    // fill; an index out of range gives null.
    QvMatrix* n = o->SetNodeOverride(1, 1, 9);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(std::memcmp(n, &kQvMtxIdentity, sizeof *n), 0);
    EXPECT_EQ(o->SetNodeOverride(3, 1, 9), nullptr);
    ASSERT_EQ(o->Update(), 1);
    const HyNodeMatrices* own = o->GetOwnNodeMatrices();
    ASSERT_NE(own, nullptr);
    // Mode 9 drops x and keeps y and z, so node 1 goes from (2, 5) to (0, 5). Node 2 adds its own
    // offset and stands at 1 instead of 3.
    EXPECT_EQ(own->matrices[1].m[12], 0.0f);
    EXPECT_NEAR(own->matrices[1].m[13], 5.0f, 1e-4f);
    EXPECT_EQ(own->matrices[2].m[12], 1.0f);  // the child follows the moved node
    EXPECT_EQ(own->matrices[0].m[12], 1.0f);
    // The marks are cleared again, so the table holds no stale datum bit.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(o->GetDrawBlock().nodeTable[i].flags & HY_NODE_CALLBACK, 0u);

    // The root matrix follows node 0 only while node 0 is marked.
    QvMatrix root;
    o->GetRootMatrix(&root);
    EXPECT_EQ(root.m[12], 0.0f);
    // Node 1 was the only marked node so far, which is why the root matrix gave x = 0 above.
    o->SetNodeOverride(0, 1, 12);  // a mode that changes nothing
    o->GetRootMatrix(&root);
    EXPECT_EQ(root.m[12], 1.0f);
    EXPECT_NEAR(root.m[13], 5.0f, 1e-4f);

    // Mode 2 with a filled matrix.
    n = o->SetNodeOverride(2, 1, 2);
    // A write straight through the pointer. It is made before Update, which reads it; mode 2 then
    // takes the whole position from it, giving (0, 0, 4).
    n->m[14] = 4.0f;
    ASSERT_EQ(o->Update(), 1);
    EXPECT_EQ(own->matrices[2].m[12], 0.0f);
    EXPECT_EQ(own->matrices[2].m[14], 4.0f);
    // Drops the overrides of all three nodes, so node 2 returns to x = 3.
    o->ClearNodeOverrides();
    o->Update();
    EXPECT_EQ(own->matrices[2].m[12], 3.0f);
}

// One instance goes through blend, pose buffers, hold and layer in turn; the root's y tells which
// of them shaped the pose.
TEST_F(HyObjectTest, BlendAndLayerPoseOnTheProcessor) {
    HyObject* o = Keep(new HyObject(model_, motion_));
    ASSERT_EQ(o->SetNodeMatrices(nullptr, 0), 0);  // makes the own record
    o->SetFrame(10);
    o->SetBlend(nullptr, 0, 0);
    // Blend motion at frame 0 with weight 0.25: a quarter of the way back.
    o->SetBlend(motion_, 0, 0.25f);
    ASSERT_EQ(o->Update(), 1);
    const HyNodeMatrices* own = o->GetOwnNodeMatrices();
    // Weight counts towards the blend motion: 10 x 0.75 + 0 x 0.25 = 7.5.
    EXPECT_NEAR(own->matrices[0].m[13], 7.5f, 1e-3f);

    // The same through the pose buffers.
    ASSERT_EQ(o->SetPoseBuffers(1), 1);
    o->SetFrame(8);
    ASSERT_EQ(o->Update(), 1);
    // Frame 8 against frame 0 at the same weight gives 8 x 0.75 = 6.
    EXPECT_NEAR(own->matrices[0].m[13], 6.0f, 1e-3f);
    const uint32_t reports = HyErrorLastReport().count;
    o->HoldPose();  // a blended pose in buffer A: held, reported
    EXPECT_EQ(o->IsHeld(), 1);
    EXPECT_EQ(HyErrorLastReport().count, reports + 1);
    EXPECT_EQ(HyErrorLastReport().code, HY_ERR_NOT_IMPLEMENTED);
    o->ClearBlend();
    o->Update();  // no blend: the hold ends
    EXPECT_EQ(o->IsHeld(), 0);
    EXPECT_NEAR(own->matrices[0].m[13], 8.0f, 1e-3f);

    o->SetLayerMotion(motion_, 2);
    EXPECT_EQ(o->GetLayerMotion(), motion_);
    EXPECT_EQ(o->IsDirty(), 1);
    ASSERT_EQ(o->Update(), 1);
    // The layer at frame 2 replaces the main motion's 8 outright instead of being mixed with it.
    EXPECT_NEAR(own->matrices[0].m[13], 2.0f, 1e-3f);  // replace layer
    o->ClearLayerMotion();
    // Clearing the layer also gives up the pose buffers, though they were asked for before the
    // layer was set.
    EXPECT_EQ(o->GetPoseBuffers(), 0);
    EXPECT_EQ(o->GetPoseA(), nullptr);
    o->SetLayerFrame(3);  // no layer: nothing
    EXPECT_EQ(o->GetLayerMotion(), nullptr);
}

// UpdateMotion writes into the node matrices that queued draws refer to, whereas Update fills the
// instance's own record.
TEST_F(HyObjectTest, UpdateMotionPosesTheDrawRecordWithoutAnOwnRecord) {
    HyObject* o = Keep(new HyObject(model_, motion_));
    o->SetFrame(4);
    o->UpdateMotion();
    EXPECT_EQ(o->GetOwnNodeMatrices(), nullptr);
    const HyNodeMatrices* work = o->GetDrawBlock().nodeMatrices;
    EXPECT_NEAR(work->matrices[2].m[13], 4.0f, 1e-4f);
    EXPECT_EQ(work->matrices[2].m[12], 3.0f);
    o->SetMotion(nullptr);
    o->UpdateMotion();
    // Without a motion the base pose is written again, so no lift from frame 4 stays behind.
    EXPECT_EQ(work->matrices[2].m[13], 0.0f);
}

TEST_F(HyObjectTest, NodeFlagsAndCallbackData) {
    HyObject empty;
    const uint32_t reports = HyErrorLastReport().count;
    EXPECT_EQ(empty.SetNodeFlag(0, 1), 0);
    EXPECT_EQ(HyErrorLastReport().code, HY_ERR_UNEXPECTED);
    // An instance without a model and a node out of range are both refused with a report, hence
    // two more in the count below.
    HyObject* o = Keep(new HyObject(model_));
    EXPECT_EQ(o->SetNodeFlag(3, 1), 0);
    EXPECT_EQ(HyErrorLastReport().count, reports + 2);
    EXPECT_EQ(o->SetNodeFlag(1, 1), 1);
    ASSERT_NE(o->GetNodeFlags(), nullptr);
    EXPECT_EQ(o->GetNodeFlags()[1], HY_NODE_FLAG);
    EXPECT_EQ(o->GetNodeFlags()[0], 0);
    // The flags reach the draw node-matrix record when the instance is queued.
    o->Draw();
    // Before this call the flag was held only in the instance's own flag array.
    EXPECT_EQ(o->GetDrawBlock().nodeMatrices->flags[1], HY_NODE_FLAG);
    o->SetNodeFlag(1, 0);
    EXPECT_EQ(o->GetNodeFlags()[1], 0);

    // The node table stores the address of this struct and not its contents, so it must live for
    // as long as the node stays marked.
    HyNodeOverride edit = {9, kQvMtxIdentity};
    EXPECT_EQ(empty.SetNodeCallbackData(0, &edit), 0);
    EXPECT_EQ(empty.ClearNodeCallbackFlags(), 0);
    EXPECT_EQ(o->SetNodeCallbackData(3, &edit), 0);
    ASSERT_EQ(o->SetNodeCallbackData(2, &edit), 1);
    EXPECT_EQ(o->GetDrawBlock().nodeTable[2].flags, HY_NODE_CALLBACK);
    EXPECT_EQ(o->GetDrawBlock().nodeTable[2].datum, &edit);
    // A node marked by callback data is edited in Update too.
    o->SetFrame(1);
    ASSERT_EQ(o->Update(), 1);
    EXPECT_EQ(o->GetOwnNodeMatrices()->matrices[2].m[12], 0.0f);
    EXPECT_EQ(o->ClearNodeCallbackFlags(), 1);
    EXPECT_EQ(o->GetDrawBlock().nodeTable[2].flags, 0u);
}

// The source gets a value other than the default in each setting, so whatever the copy shares with
// it was really carried over.
TEST_F(HyObjectTest, TheCopyKeepsModelMotionAndTextureTableOnly) {
    HyObject* source = Keep(new HyObject(model_, motion_));
    auto* texList = reinterpret_cast<HyTexture*>(source);  // only compared
    source->SetTexList(texList);
    source->SetTexListIndex(2);
    source->SetFrame(3);
    source->SetBlend(motion_, 1, 0.5f);
    source->SetTexOffset(0, 1, 1);
    source->SetNodeOverride(1, 1, 4);
    source->SetNodeFlag(0, 1);
    HyObject* copy = Keep(HyObjectCopy(source));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetModel(), model_);
    EXPECT_EQ(copy->GetMotion(), motion_);
    EXPECT_EQ(copy->GetTexList(), texList);
    EXPECT_EQ(copy->GetTexListIndex(), -1);
    EXPECT_EQ(copy->GetFrame(), 0.0f);
    EXPECT_EQ(copy->GetDrawBlock().blendMotion, nullptr);
    EXPECT_EQ(copy->GetDrawBlock().texOffsetU[0], 0.0f);
    EXPECT_EQ(copy->GetNodeOverrides(), nullptr);
    EXPECT_EQ(copy->GetNodeFlags(), nullptr);
    EXPECT_EQ(copy->GetDrawBlock().copyFlag, 1);
    EXPECT_EQ(source->GetDrawBlock().copyFlag, 0);
    // Each instance needs its own draw matrices, or posing one would move the other.
    EXPECT_NE(copy->GetDrawBlock().nodeMatrices, source->GetDrawBlock().nodeMatrices);
    EXPECT_EQ(HyObjectCopy(nullptr), nullptr);

    HyObject* banked = Keep(HyObjectFromBank(model_, nullptr, texList));
    EXPECT_EQ(banked->GetTexList(), texList);
    EXPECT_EQ(banked->GetMotion(), nullptr);
    // Only HyObjectCopy sets the copy flag; an instance made from bank entries counts as a plain
    // one.
    EXPECT_EQ(banked->GetDrawBlock().copyFlag, 0);
    EXPECT_EQ(banked->GetTag(), PlMakeTag("HOBJ"));
}

// Compares heap totals to catch work memory that outlives its model. The instance stands on the
// stack, so the closing brace destroys it and the last check covers the destructor.
TEST_F(HyObjectTest, WorkMemoryGoesBackWithTheModelAndTheInstance) {
    const uint32_t before = SysBytesUsed();
    {
        HyObject o(model_, motion_);
        EXPECT_GT(SysBytesUsed(), before);
        o.SetNodeOverride(0, 1, 1);
        o.SetNodeFlag(0, 1);
        o.SetPoseBuffers(1);
        o.Update();
        const uint32_t full = SysBytesUsed();
        // Work memory is sized for a model, so dropping the model frees the override table, the
        // flags, the own record and the pose buffers as well.
        o.SetModel(nullptr);
        EXPECT_EQ(SysBytesUsed(), before);
        EXPECT_EQ(o.GetOwnNodeMatrices(), nullptr);
        EXPECT_EQ(o.GetPoseBuffers(), 0);
        EXPECT_EQ(o.Update(), 0);
        o.SetModel(model_);
        o.SetNodeOverride(0, 1, 1);
        o.SetNodeFlag(0, 1);
        o.SetPoseBuffers(1);
        o.Update();
        // The same calls after setting the model again must reach the same total, neither more nor
        // less.
        EXPECT_EQ(SysBytesUsed(), full);
    }
    EXPECT_EQ(SysBytesUsed(), before);
}

// Goes through the reasons for not queuing: no model, a model that is not ready, a set skip
// argument, and no current draw context. The packet count must stay 0 throughout.
TEST_F(HyObjectTest, AnEmptyModelQueuesNothing) {
    HyModel* empty = Keep(new HyModel(static_cast<const HyModel*>(nullptr)));
    ASSERT_NE(empty->GetState(), HY_RESOURCE_READY);
    HyObject none;
    HyObject unready(empty);
    EXPECT_EQ(none.Draw(), 0);
    EXPECT_EQ(unready.Draw(), 0);
    EXPECT_EQ(unready.DrawWithMatrix(&kQvMtxIdentity), 0);
    EXPECT_EQ(m_context->PacketCount(), 0);
    HyObject ready(model_);
    // The first argument is a skip condition: nonzero means do not draw, while DrawFull with 0 in
    // the next test does queue.
    EXPECT_EQ(ready.DrawFull(1, nullptr, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(ready.DrawAtIf(1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(m_context->PacketCount(), 0);
    HyDrawContextSetCurrent(nullptr);
    EXPECT_EQ(ready.Draw(), 0);
    // Set back so that the count is read from the fixture's context and the teardown finds it
    // current.
    HyDrawContextSetCurrent(m_context);
    EXPECT_EQ(m_context->PacketCount(), 0);
}

// Five draw variants are queued from one unchanged instance. Their blocks must agree, and only the
// extra words of each call may differ.
TEST_F(HyObjectTest, ADrawRecordHoldsTheSettings) {
    HyObject* o = Keep(new HyObject(model_, motion_));
    o->SetFrame(3);
    o->SetBlend(motion_, 1, 0.5f);
    o->SetTexOffset(4, 0.5f, 0.25f);
    o->SetMorphFrame(2);
    // A recognisable address that is never followed; the record must pick it up from the context's
    // slot 3.
    HyTexUnit* unit = reinterpret_cast<HyTexUnit*>(o);  // only compared
    m_context->SetTextureSlotWord(3, unit);
    o->SetSlotWord(3, nullptr);  // not used: the slot index is 0
    o->SetTexListIndex(1);

    const QvMatrix matrices[2] = {kQvMtxIdentity, kQvMtxIdentity};
    HyMotion* motions[2] = {motion_, nullptr};
    const float frames[2] = {1, 2};
    int word = 0;
    o->Draw();
    o->DrawWithParams(matrices, 2, motions, frames);
    o->DrawWithParams2(matrices, 2);
    o->DrawWithParam(&word);
    o->DrawFull(0, matrices, 1, &word, motions, frames);
    ASSERT_EQ(m_context->PacketCount(), 5);

    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const HyDrawPacket* p = m_context->Packet(i);
        EXPECT_EQ(p->callback, HyObjectDrawPass);
        const HyDrawRecord* r = Record(i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->next, nullptr);
        EXPECT_EQ(r->parent, nullptr);
        EXPECT_EQ(r->block.model, model_);
        EXPECT_EQ(r->block.motion, motion_);
        EXPECT_EQ(r->block.frame, 3.0f);
        EXPECT_EQ(r->block.blendWeight, 0.5f);
        EXPECT_EQ(r->block.blendFrame, 1.0f);
        EXPECT_EQ(r->block.morphFrame, 2.0f);
        EXPECT_EQ(r->block.texOffsetU[4], 0.5f);
        EXPECT_EQ(r->block.texOffsetV[4], 0.25f);
        EXPECT_EQ(r->block.texListIndex, 1);
        // 1023 has the ten lowest bits set.
        EXPECT_EQ(r->block.componentMask, 1023u);
        // The records share the instance's draw matrices by address, so these are not part of what
        // a record preserves.
        EXPECT_EQ(r->block.nodeMatrices, o->GetDrawBlock().nodeMatrices);
        EXPECT_EQ(r->textureSlots[3], unit);
        EXPECT_EQ(r->slotValue, 0);
        EXPECT_EQ(r->ownNodeMatrices, nullptr);
        EXPECT_EQ(r->extraData, nullptr);
    }
    EXPECT_EQ(Record(0)->words.matrices, nullptr);
    // The record keeps the caller's pointers, not copies of the arrays, so the arrays must stay
    // valid until the packet has been executed.
    EXPECT_EQ(Record(1)->words.matrices, matrices);
    EXPECT_EQ(Record(1)->words.count, 2);
    EXPECT_EQ(Record(1)->words.motions, motions);
    EXPECT_EQ(Record(1)->words.frames, frames);
    EXPECT_EQ(Record(1)->words.wordC, nullptr);
    EXPECT_EQ(Record(2)->words.motions, nullptr);
    EXPECT_EQ(Record(2)->words.count, 2);
    EXPECT_EQ(Record(3)->words.wordC, &word);
    EXPECT_EQ(Record(3)->words.matrices, nullptr);
    EXPECT_EQ(Record(4)->words.count, 1);
    EXPECT_EQ(Record(4)->words.wordC, &word);

    // Changes after queuing do not reach the queued record.
    o->SetFrame(9);
    // The block itself was copied at queuing, so frame 3 stays.
    EXPECT_EQ(Record(0)->block.frame, 3.0f);

    // An instance with an own record is posed at queuing and the record named.
    o->SetNodeOverride(1, 1, 4);
    o->Draw();
    const HyDrawRecord* posed = Record(5);
    ASSERT_NE(posed, nullptr);
    EXPECT_EQ(posed->ownNodeMatrices, o->GetOwnNodeMatrices());
    EXPECT_EQ(o->IsDirty(), 0);
    EXPECT_EQ(o->GetDrawBlock().copyFlag, 0);
}

// The transform is put on the context's matrix stack just for the draw; the identity found at the
// end shows that it was taken off again.
TEST_F(HyObjectTest, DrawAtQueuesUnderTheTransformAndRestoresTheStack) {
    HyObject* o = Keep(new HyObject(model_));
    const QvVector t = {1, 2, 3}, s = {2, 2, 2};
    o->DrawAt(&t, nullptr, &s);
    QvMatrix m = kQvMtxIdentity;
    m.m[12] = 5;
    o->DrawWithMatrix(&m);
    o->DrawWithMatrixIf(1, &m);
    ASSERT_EQ(m_context->PacketCount(), 2);
    const QvMatrix* first = m_context->Packet(0)->ModelMatrix();
    EXPECT_EQ(first->m[0], 2.0f);
    // The translation stays 1 and does not become 2, so the scale acts on the model first and the
    // move comes after.
    EXPECT_EQ(first->m[12], 1.0f);
    EXPECT_EQ(first->m[14], 3.0f);
    EXPECT_EQ(m_context->Packet(1)->ModelMatrix()->m[12], 5.0f);
    EXPECT_EQ(std::memcmp(m_context->GetMatrix(), &kQvMtxIdentity, sizeof(QvMatrix)), 0);
}

// The packet is taken before the record is allocated, so a failed draw leaves one behind. It must
// have a null callback and null data, so that nothing is called for it.
TEST_F(HyObjectTest, OutOfFrameMemoryTheInstanceIsNotDrawn) {
    HyObject o(model_);
    // Uses up frame memory in pieces of 64 bytes. What is left cannot hold a draw record, whose
    // texture offsets alone take 160 bytes.
    while (HyFrameAlloc(64) != nullptr) {
    }
    EXPECT_EQ(o.Draw(), 0);
    ASSERT_EQ(m_context->PacketCount(), 1);
    EXPECT_EQ(m_context->Packet(0)->callback, nullptr);
    EXPECT_EQ(m_context->Packet(0)->userData, nullptr);
}

}  // namespace
