/*
 * Checks how a walk over a model's node tree fills the matrix palette and the visibility word of
 * each node. Rigs are built in memory, loaded from their written image and walked with a matrix
 * stack under one fixed view; translations and node flags decide which bits a word ends with. The
 * later tests run the same walk from rest transforms, a motion, sampled poses and a blend of two
 * motions, and compare palettes with single-node queries and array passes. The fixture shares its
 * stack, palette and view among these steps, so a walk overwrites the palette the previous one
 * left.
 */
#include "graphics/lib/model/qv_node_traverse.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_matrix_stack.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/lib/view/qv_view.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/motion_writer.h"

namespace {

// Offsets are relative to the parent. A slot of -1 gives the node no palette entry, which also
// decides whether some cull modes test it, and the radius is the bound used when it is tested.
ModelNodeDesc Node(int16_t parent, float x, float y, float z, uint32_t flags = 0,
                   int16_t slot = -1, float radius = 1.0f) {
    ModelNodeDesc n;
    n.parent = parent;
    n.paletteSlot = slot;
    n.flags = flags;
    n.translation[0] = x, n.translation[1] = y, n.translation[2] = z;
    n.boundRadius = radius;
    return n;
}

// A rig written by the model writer and loaded as the game loads models.
class Rig {
public:
    // A failed write leaves an empty image and a null model, so a test has to check get() before
    // it calls count(), which reads through the pointer.
    explicit Rig(std::vector<ModelNodeDesc> nodes) {
        ModelDesc d;
        d.nodes = std::move(nodes);
        // Matches the size of the fixture's palette_, so a walk of a rig with slots below 16 stays
        // inside that array.
        d.matrixSlotCount = 16;
        image_ = ModelWriteFile(d);
        model_ = image_.empty() ? nullptr : qvModelFileLoad(image_.data(), image_.size());
    }
    const QvObject* get() const { return model_; }
    int32_t count() const { return model_->nodeCount; }

private:
    // The loader was handed a pointer to these bytes, so they stay with the rig as long as model_
    // is in use.
    std::vector<uint8_t> image_;
    const QvObject* model_ = nullptr;
};

// Perspective view of 90 degrees looking down -z, near 1, far 1000.
class QvNodeTraverseTest : public ::testing::Test {
protected:
    // The current view is shared state, so it is copied before being changed. The angle 0x4000 is
    // a quarter turn: at depth 20 the view reaches 20 units to each side, and a sphere of radius 1
    // on the axis at z = -20 lies well inside.
    void SetUp() override {
        saved_ = *qvViewCurrent();
        qvViewSetScreenFactorValue(1.0f);
        qvViewSetNearFar(1.0f, 1000.0f);
        QvMatrix p;
        qvMtxPerspective(&p, 0x4000, 1.0f, 1.0f, 1000.0f);
        qvViewSetProjection(&p, 0);
        qvMtxStackInit(&stack_, stackBuffer_, 16);
    }
    // Puts the shared view back, so that later tests do not inherit this projection.
    void TearDown() override { *qvViewCurrent() = saved_; }

    // Callers may pass marks for the first nodes; resize fills the rest with zero. The walk reads
    // and updates these words in place, and the result is what it left in them.
    std::vector<uint32_t> Rest(const Rig& rig, uint32_t mode, std::vector<uint32_t> vis = {}) {
        vis.resize(size_t(rig.count()), 0);
        qvNodeTraverseRest(palette_, vis.data(), rig.get(), nullptr, &stack_, mode);
        return vis;
    }

    QvView saved_;
    // Storage behind stack_, 16 matrices deep. The deepest rig here is the chain rig, whose
    // longest path has five nodes.
    QvMatrix stackBuffer_[16];
    QvMatrixStack stack_;
    QvMatrix palette_[16];
};

TEST_F(QvNodeTraverseTest, HiddenFlagsMarkWithoutViewTests) {
    // 1 hides its subtree (2, 3); 4 hides only itself (not 5).
    const Rig rig({Node(-1, 0, 0, -20, 0, 0), Node(0, 0, 0, 0, QV_NODE_SUBTREE_HIDDEN, 1),
                   Node(1, 0, 0, 0, 0, 2), Node(2, 0, 0, 0, 0, 3),
                   Node(0, 0, 0, 0, QV_NODE_HIDDEN, 4), Node(4, 0, 0, 0, 0, 5)});
    ASSERT_NE(rig.get(), nullptr);
    // Mode 0 makes no view test, so a word holds just the hidden mark 1. In the second walk node 4
    // gets 3, its own mark 1 plus the inside bit 2, while nodes 1 to 3 keep 1.
    EXPECT_EQ(Rest(rig, 0), (std::vector<uint32_t>{0, 1, 1, 1, 1, 0}));
    // With view tests the visible nodes are inside; hidden ones stay untested.
    // Flag 0x10 marks and still tests; 0x20 stops.
    EXPECT_EQ(Rest(rig, QV_CULL_MARK_CULLED), (std::vector<uint32_t>{2, 1, 1, 1, 3, 2}));
}

// Depths add up along the chain: node 0 is at -20, node 1 at -20 + 50 = 30 behind the eye, node 2
// at 30 - 50 = -20, in view again. Node 2 therefore shows whether a result was passed down or
// found by its own test.
TEST_F(QvNodeTraverseTest, CullMarksByMode) {
    // Node 0 in view; node 1 behind the eye; node 2 back in view under it.
    // Node 1 has a palette slot in the first rig, none in the second.
    const Rig slotted({Node(-1, 0, 0, -20, 0, 0), Node(0, 0, 0, 50, 0, 1),
                       Node(1, 0, 0, -50, 0, 2)});
    const Rig unslotted({Node(-1, 0, 0, -20, 0, 0), Node(0, 0, 0, 50, 0, -1),
                         Node(1, 0, 0, -50, 0, 2)});
    // Expected words combine bits: 0x2 is inside, 0x10 outside, and the mode adds 0x1 or 0x400 to
    // an outside node, giving 0x11 or 0x410. Mode 0xA is 0x8 with 0x2, so node 2 takes 0x410 from
    // its parent although its own position is in view. The preset is node 1's word before the
    // walk.
    const struct {
        const char* what;
        const Rig* rig;
        uint32_t mode;
        uint32_t preset1;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"culled marks hidden", &slotted, 0x1, 0, {0x2, 0x11, 0x2}},
        {"culled marks 0x400", &slotted, 0x2, 0, {0x2, 0x410, 0x2}},
        {"marked node not tested again", &slotted, 0x2, 0x1, {0x2, 0x1, 0x2}},
        {"0x400 also stops the test", &slotted, 0x2, 0x400, {0x2, 0x400, 0x2}},
        {"mode 0x8 passes outside bits down", &slotted, 0xA, 0, {0x2, 0x410, 0x410}},
        {"no slot: untested", &unslotted, 0x2, 0, {0x2, 0x0, 0x2}},
        {"no slot: tested with 0x8", &unslotted, 0xA, 0, {0x2, 0x410, 0x410}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.rig->get(), nullptr);
        EXPECT_EQ(Rest(*c.rig, c.mode, {0, c.preset1, 0}), c.expected) << c.what;
    }
}

// These passes take no matrix stack: the rigid one places the whole model by one object matrix,
// the palette one takes each node's matrix from its slot. Node 2 has no slot, so it stays 0 unless
// mode bit 0x8 is set.
TEST_F(QvNodeTraverseTest, CullPassesOverPlacedModels) {
    const Rig rig({Node(-1, 0, 0, 0, 0, 0), Node(0, 0, 0, 0, 0, 1), Node(0, 0, 0, 0, 0, -1)});
    ASSERT_NE(rig.get(), nullptr);
    QvMatrix object;
    qvMtxTranslation(&object, 0, 0, -20);
    std::vector<uint32_t> vis(3, 0);
    qvNodeCullRigid(vis.data(), rig.get(), &object, 0x2);
    EXPECT_EQ(vis, (std::vector<uint32_t>{0x2, 0x2, 0x0}));
    qvMtxTranslation(&object, 0, 0, 20);
    vis.assign(3, 0);
    qvNodeCullRigid(vis.data(), rig.get(), &object, 0xA);
    EXPECT_EQ(vis, (std::vector<uint32_t>{0x410, 0x410, 0x410}));

    QvMatrix palette[2];
    qvMtxTranslation(&palette[0], 0, 0, -20);
    qvMtxTranslation(&palette[1], 0, 0, 20);
    // Clears the 0x410 marks of the rigid pass, so the words checked next come from the palette
    // pass alone.
    vis.assign(3, 0);
    qvNodeCullPalette(vis.data(), palette, rig.get(), 0x1);
    EXPECT_EQ(vis, (std::vector<uint32_t>{0x2, 0x11, 0x0}));
}

// Compares element by element with an absolute tolerance and does not stop at the first
// difference, so a failure lists each wrong element.
void ExpectMatrixNear(const QvMatrix& a, const QvMatrix& b, const char* what, float tol = 1e-4f) {
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(a.m[k], b.m[k], tol) << what << " element " << k;
}

// Root, a two-bone chain (1, 2) with its effector 3 and a child of the
// effector 4, and a plain node 5 beside the chain. Every node's palette
// entry is its node matrix (flag 0x8).
std::vector<ModelNodeDesc> ChainRig() {
    auto n = [](int16_t parent, float x, float y, uint32_t flags, int16_t slot) {
        return Node(parent, x, y, 0, flags | QV_NODE_BIND_IS_MATRIX, slot);
    };
    std::vector<ModelNodeDesc> nodes = {
        n(-1, 0, 0, 0, 0),
        n(0, 0, 1, QV_NODE_IK_TWO_ROOT, 1),
        n(1, 3, 0, QV_NODE_IK_MIDDLE, 2),
        n(2, 4, 0, QV_NODE_BASE_TRANSLATION, 3),
        n(3, 0.5f, 0, 0, 4),
        n(0, 0, -2, 0, 5),
    };
    // The x half extents equal the distances to the next joint, 3 from node 1 to 2 and 4 from node
    // 2 to 3, so the chain can span between 1 and 7 units.
    nodes[1].boxHalfExtents[0] = 3;
    nodes[2].boxHalfExtents[0] = 4;
    // Replaces the offset given above: with its base translation flag the effector is placed
    // relative to the base, at (3, 4, 0), the same point as the motion's first key.
    nodes[3].translation[0] = 3, nodes[3].translation[1] = 4;
    return nodes;
}

// Turns the root, moves the effector's target and turns node 5, so both the chain and a plain node
// change with the frame. The caller owns the builder and keeps it while it uses the returned
// motion.
const QvMotion* ChainMotion(MotionBuilder& b) {
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_ROTATE, QV_KEY_LINEAR, 0},
                             {{0, {.i = {0, 0, 0}}}, {10, {.i = {0x800, 0x1000, 0}}}});
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 3},
                             {{0, {.f = {3, 4, 0}}}, {10, {.f = {1, 5, 1}}}});
    b.Add<QvMotionKeyWord>({QV_CHANNEL_ROTATE_Z, QV_KEY_LINEAR, 5},
                           {{0, {.i = 0}}, {10, {.i = 0x2000}}});
    return b.Build();
}

// For each source the stack walk, the array pass and the single-node query must agree. A moved and
// turned base makes a path that drops it fail.
TEST_F(QvNodeTraverseTest, SingleNodeQueriesEqualTheWalk) {
    const Rig rig(ChainRig());
    ASSERT_NE(rig.get(), nullptr);
    MotionBuilder builder(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, 10);
    const QvMotion* motion = ChainMotion(builder);
    ASSERT_NE(motion, nullptr);
    QvMatrix base;
    qvMtxTranslation(&base, 1, 2, -30);
    qvMtxRotateYC(&base, &base, 0x1000);
    QvPose poses[6];
    qvMotionApply(poses, rig.get(), motion, 6.0f);
    QvMatrix arrays[6];

    for (int source = 0; source < 3; ++source) {
        const char* what = source == 0 ? "rest" : source == 1 ? "motion" : "pose";
        if (source == 0) {
            qvNodeTraverseRest(palette_, nullptr, rig.get(), &base, &stack_, 0);
            qvNodeCalcRestMatrices(arrays, rig.get(), &base);
        } else if (source == 1) {
            qvNodeCalcFrame(palette_, nullptr, rig.get(), motion, 6.0f, &base, &stack_, 0);
            qvNodeCalcMotionMatrices(arrays, rig.get(), motion, 6.0f, &base);
        } else {
            qvNodeTraversePose(palette_, nullptr, rig.get(), poses, &base, &stack_, 0);
            qvNodeCalcMatrices(arrays, rig.get(), poses, &base);
        }
        // Pushes and pops must balance, or the next walk would start on a stack that is not empty.
        EXPECT_EQ(stack_.depth, 0u) << what;
        for (int32_t i = 0; i < 6; ++i) {
            QvMatrix single;
            if (source == 0) qvNodeCalcWorldEx(&single, rig.get(), i, &base);
            if (source == 1) qvNodeCalcWorld(&single, rig.get(), i, motion, 6.0f, &base);
            if (source == 2) qvNodeCalcWorldPose(&single, rig.get(), i, poses, &base);
            // Indexing the palette by node number works because each node of this rig has the slot
            // of its own index.
            ExpectMatrixNear(single, palette_[i], what);
            ExpectMatrixNear(arrays[i], palette_[i], what);
        }
    }
    // The effector reached its target: base x (translation at frame 6).
    const QvVector local = {1.8f, 4.6f, 0.6f};
    QvVector target;
    // Frame 6 is 0.6 of the way between the keys: x = 3 + 0.6 * (1 - 3) = 1.8, y = 4.6, z = 0.6.
    // That point is about 4.98 from the origin and the chain's root is 1 from it, so the target is
    // within reach.
    qvPointTransform(&target, &base, &local);
    qvNodeCalcWorld(&palette_[0], rig.get(), 3, motion, 6.0f, &base);
    EXPECT_NEAR(palette_[0].m[12], target.x, 1e-4f);
    EXPECT_NEAR(palette_[0].m[13], target.y, 1e-4f);
    EXPECT_NEAR(palette_[0].m[14], target.z, 1e-4f);
}

// The two motions key different channels, A the root's translation and B the tip's scale, so a
// weight that let the other motion through would show. At frame 12 of 20, for example, B's scale
// is (1.4, 2.6, 1.4), against a rest scale in A.
TEST_F(QvNodeTraverseTest, BlendWeightsZeroAndOneGiveEachMotion) {
    const Rig rig({Node(-1, 0, 0, 0, QV_NODE_BIND_IS_MATRIX, 0),
                   Node(0, 1, 0, 0, QV_NODE_BIND_IS_MATRIX, 1),
                   Node(1, 0, 2, 0, QV_NODE_BIND_IS_MATRIX, 2)});
    ASSERT_NE(rig.get(), nullptr);
    MotionBuilder a(QV_MOTION_NODE | QV_MOTION_PLAY_LOOP, 0, 20);
    a.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {0, 0, 0}}}, {20, {.f = {4, 0, -2}}}});
    a.Add<QvMotionKeyTriple>({QV_CHANNEL_ROTATE, QV_KEY_LINEAR, 1},
                             {{0, {.i = {0, 0x1000, 0}}}, {20, {.i = {0x400, 0x3000, 0}}}});
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_LOOP, 0, 20);
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_ROTATE, QV_KEY_LINEAR, 1},
                             {{0, {.i = {0x2000, 0, 0x800}}}, {20, {.i = {0, 0, 0}}}});
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_SCALE, QV_KEY_LINEAR, 2},
                             {{0, {.f = {2, 2, 2}}}, {20, {.f = {1, 3, 1}}}});
    const QvMotion* ma = a.Build();
    const QvMotion* mb = b.Build();
    ASSERT_TRUE(ma && mb);

    // Each motion alone, sampled into poses (the blend samples quaternions).
    QvMatrix expectA[3], expectB[3];
    QvPose poses[3];
    qvMotionApply(poses, rig.get(), ma, 5.0f);
    qvNodeTraversePose(expectA, nullptr, rig.get(), poses, nullptr, &stack_, 0);
    qvMotionApply(poses, rig.get(), mb, 12.0f);
    qvNodeTraversePose(expectB, nullptr, rig.get(), poses, nullptr, &stack_, 0);
    for (float w : {0.0f, 1.0f}) {
        qvNodeTraverseBlend(palette_, nullptr, rig.get(), ma, 5.0f, mb, 12.0f, w, nullptr, &stack_,
                            0);
        for (int i = 0; i < 3; ++i) {
            ExpectMatrixNear(palette_[i], w == 0.0f ? expectA[i] : expectB[i],
                             w == 0.0f ? "weight 0" : "weight 1");
        }
    }
    // A motion without bit 0 leaves the other one alone.
    MotionBuilder none(QV_MOTION_PLAY_LOOP, 0, 20);
    // Weight 0 would select the first motion, but that one lacks the node bit, so the result has
    // to be B's in spite of the weight.
    qvNodeTraverseBlend(palette_, nullptr, rig.get(), none.Build(), 5.0f, mb, 12.0f, 0.0f, nullptr,
                        &stack_, 0);
    // Only B usable: the motion walk of B (Euler rotations, hence the
    // tolerance against the quaternion form).
    for (int i = 0; i < 3; ++i) ExpectMatrixNear(palette_[i], expectB[i], "only B", 1e-3f);
}

// A nonzero key hides here: the step channel holds 0 until frame 5, so frame 2 leaves node 1
// visible and tested (0x2), while frame 7 reads 1 and gives just the hidden mark 0x1.
TEST_F(QvNodeTraverseTest, VisibilityChannelHidesInTheMotionWalk) {
    const Rig rig({Node(-1, 0, 0, -20, 0, 0), Node(0, 0, 0, 0, 0, 1)});
    ASSERT_NE(rig.get(), nullptr);
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, 10);
    b.Add<QvMotionKeyWord>({QV_CHANNEL_VISIBILITY, QV_KEY_STEP, 1},
                           {{0, {.i = 0}}, {5, {.i = 1}}});
    const QvMotion* motion = b.Build();
    for (float frame : {2.0f, 7.0f}) {
        uint32_t vis[2] = {0, 0};
        qvNodeCalcFrame(palette_, vis, rig.get(), motion, frame, nullptr, &stack_, 0x2);
        EXPECT_EQ(vis[1], frame < 5 ? 0x2u : 0x1u) << frame;
    }
}

}  // namespace
