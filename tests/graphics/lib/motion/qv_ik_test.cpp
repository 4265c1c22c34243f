/*
 * Checks the inverse kinematics from the bottom up: aiming a matrix at a point, the triangle
 * angles, the one-bone and two-bone solvers, and then whole node passes over a small leg rig. A
 * solver receives the parent's matrix in the root argument and the target in the effector's
 * translation, and overwrites both with its result. The node passes have to reach the same
 * matrices from poses, from a motion and from a direct solver call. Degenerate input must give
 * finite matrices, and a broken chain must be reported and posed without the solver.
 */
#include "graphics/lib/motion/qv_ik.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tests/graphics/lib/math/qv_math_test_util.h"
#include "tests/graphics/lib/model/qv_node_fixture.h"
#include "tests/support/debug_capture.h"

namespace {

using qvtest::MatrixNear;
using qvtest::MotionBuilder;
using qvtest::Mul;
using qvtest::Node;
using qvtest::RefRot;
using qvtest::RefScaling;
using qvtest::RefTranslation;
using qvtest::TestModel;
using qvtest::VecNear;

constexpr float kTol = 1e-4f;

// Matrices are stored column by column, so elements 12 to 14 hold the translation and column k
// starts at element 4 * k.
QvVector Origin(const QvMatrix& m) { return {m.m[12], m.m[13], m.m[14]}; }
QvVector Column(const QvMatrix& m, int k) { return {m.m[4 * k], m.m[4 * k + 1], m.m[4 * k + 2]}; }
float Distance(QvVector a, QvVector b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }
// The vector must not be zero, since its length is the divisor.
QvVector Normalized(QvVector v) {
    const float l = std::hypot(v.x, v.y, v.z);
    return {v.x / l, v.y / l, v.z / l};
}

bool Finite(const QvMatrix& m) {
    for (float e : m.m) {
        if (!std::isfinite(e)) return false;
    }
    return true;
}

// Works on its own copy and replaces only the translation. The solvers read their target from
// there, so this is how an effector with a given rotation is aimed at a point.
QvMatrix WithTarget(QvMatrix m, QvVector t) {
    m.m[12] = t.x, m.m[13] = t.y, m.m[14] = t.z;
    return m;
}

TEST(QvIkAim, XAxisPointsAtThePoint) {
    const QvMatrix frame = Mul(RefTranslation(1, 2, 3), RefRot(1, 0x1234));
    // The axis directions matter because some components are exactly zero: for (0, 0, 2) and (0,
    // 0, -3) both x and y vanish, and (-1, 0, 0) needs a half turn.
    const QvVector points[] = {{1, 0, 0}, {0, 1, 0},  {-1, 0, 0},    {1, 1, 1},
                               {0, 0, 2}, {0, 0, -3}, {-2, 0.5f, -1}};
    for (const QvVector& p : points) {
        QvMatrix m = frame;
        qvMtxAimX(&m, &p);
        SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z);
        // Column 0 in frame space is the direction of p.
        QvMatrix inv;
        // The point is given in the frame's own space. Multiplying by the frame's inverse cancels
        // its placement and leaves just the turn made by the aim, whose X axis can then be
        // compared with p.
        qvMtxInverse(&inv, &frame);
        const QvVector local = Normalized(qvtest::Transformed(Mul(inv, m), {1, 0, 0}));
        EXPECT_TRUE(VecNear(local, Normalized(p), 1e-5f));
        EXPECT_TRUE(VecNear(Origin(m), Origin(frame), 0));
        // Aiming must turn the frame without stretching it, so the Y axis keeps its unit length
        // too.
        EXPECT_NEAR(std::hypot(m.m[4], m.m[5], m.m[6]), 1.0f, 1e-5f);
    }
    // The origin gives no direction: the matrix stays as it was.
    QvMatrix m = frame;
    const QvVector zero = {0, 0, 0};
    qvMtxAimX(&m, &zero);
    EXPECT_TRUE(MatrixNear(m, frame, 0));
}

TEST(QvIkTriangle, LawOfCosinesWithClamps) {
    // Sides a and c are the bones and b is the distance from root to target. For 3, 5, 4: cos A =
    // (9 + 25 - 16) / 30 = 0.6 and cos B = (9 + 16 - 25) / 24 = 0. With b = 10 the formulas give
    // 1.55 and -3.125, which clamp to 1 and -1; with b = 0.5 they give -2.25 and about 1.03, which
    // clamp to -1 and 1.
    const struct {
        float a, b, c;
        float sinA, cosA, sinB, cosB;
    } cases[] = {
        {3, 5, 4, 0.8f, 0.6f, 1.0f, 0.0f},  // right angle at the middle joint
        {3, 10, 4, 0, 1, 0, -1},            // out of reach: straight
        {3, 0.5f, 4, 0, -1, 0, 1},          // too close: folded
        {0, 5, 4, 0, 1, 0, 1},              // a zero side divides by nothing
        {3, 0, 4, 0, 1, 0, 1},              // target at the root
    };
    for (const auto& c : cases) {
        float sA, cA, sB, cB;
        qvIkTriangle(&sA, &cA, &sB, &cB, c.a, c.b, c.c);
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        EXPECT_NEAR(sA, c.sinA, 1e-6f);
        EXPECT_NEAR(cA, c.cosA, 1e-6f);
        EXPECT_NEAR(sB, c.sinB, 1e-6f);
        EXPECT_NEAR(cB, c.cosB, 1e-6f);
        float s1, c1;
        qvIkTriangleOne(&s1, &c1, c.a, c.b, c.c);
        // Compared without tolerance: the version for one angle must return exactly the same
        // values as the full one.
        EXPECT_EQ(s1, sA);
        EXPECT_EQ(c1, cA);
    }
}

TEST(QvIkSolver, OneBone) {
    // Target on the parent's X axis at 5, bone 2: no turn, effector at 2.
    QvMatrix p = kQvMtxIdentity;
    QvMatrix e = WithTarget(RefRot(0, 0x4000), {5, 0, 0});
    qvIkAimOne(&p, &kQvMtxIdentity, &e, 2);
    EXPECT_TRUE(MatrixNear(p, kQvMtxIdentity, 1e-6f));
    EXPECT_TRUE(VecNear(Origin(e), {2, 0, 0}, 1e-6f));
    // The effector keeps its own rotation on top of the bone's.
    EXPECT_TRUE(MatrixNear(WithTarget(e, {0, 0, 0}), RefRot(0, 0x4000), kTol));

    // Target along Y from a placed parent; the root's X scale stretches the bone.
    const QvMatrix parent = RefTranslation(1, 1, 0);
    p = parent;
    e = WithTarget(kQvMtxIdentity, {1, 6, 0});
    // The bone of 1.5 times the X scale of 2 reaches 3 units. From y = 1 the effector therefore
    // ends at y = 4, short of the target at 6, and the scaled X axis (0, 2, 0) shows in both
    // matrices.
    const QvMatrix l1 = RefScaling(2, 1, 1);
    qvIkAimOne(&p, &l1, &e, 1.5f);
    EXPECT_TRUE(VecNear(Column(p, 0), {0, 2, 0}, 1e-6f));
    EXPECT_TRUE(VecNear(Origin(e), {1, 4, 0}, 1e-6f));
    EXPECT_TRUE(VecNear(Column(e, 0), {0, 2, 0}, 1e-6f));
}

// The three joint matrices after a solve, in order from the root down.
struct TwoBoneResult {
    QvMatrix root, middle, effector;
};

TwoBoneResult SolveTwo(const QvMatrix& parent, QvVector target, float l1, float l2, int bend) {
    // The parent's matrix goes in as the root and the target as the effector's translation; the
    // middle matrix is output only. Unit matrices in the two local slots leave the bone lengths
    // unscaled.
    TwoBoneResult r{parent, {}, WithTarget(kQvMtxIdentity, target)};
    qvIkAimTwo(&r.root, &kQvMtxIdentity, &r.middle, &kQvMtxIdentity, &r.effector, l1, l2, bend);
    return r;
}

TEST(QvIkSolver, TwoBoneReachesAndBends) {
    // 3 and 4 to a target at 5: cos A = 0.6, a right angle at the middle.
    const TwoBoneResult clear = SolveTwo(kQvMtxIdentity, {5, 0, 0}, 3, 4, 0);
    // The root's X axis is (cos A, -sin A), which puts the middle joint at 3 * (0.6, -0.8) = (1.8,
    // -2.4). The rest of the way to (5, 0) is (3.2, 2.4), and divided by the bone length 4 that is
    // the middle's axis (0.8, 0.6).
    EXPECT_TRUE(VecNear(Column(clear.root, 0), {0.6f, -0.8f, 0}, 1e-6f));
    EXPECT_TRUE(VecNear(Origin(clear.middle), {1.8f, -2.4f, 0}, 1e-5f));
    EXPECT_TRUE(VecNear(Column(clear.middle, 0), {0.8f, 0.6f, 0}, 1e-5f));
    // A target within reach is met with no tolerance at all, so the effector's position cannot be
    // a sum of rounded bone vectors.
    EXPECT_TRUE(VecNear(Origin(clear.effector), {5, 0, 0}, 0));
    EXPECT_TRUE(VecNear(Column(clear.effector, 0), Column(clear.middle, 0), 1e-6f));

    // The bend flag mirrors the middle joint about the aim line.
    const TwoBoneResult set = SolveTwo(kQvMtxIdentity, {5, 0, 0}, 3, 4, 1);
    EXPECT_TRUE(VecNear(Origin(set.middle), {1.8f, 2.4f, 0}, 1e-5f));
    EXPECT_TRUE(VecNear(Origin(set.effector), {5, 0, 0}, 0));

    // Out of reach: both bones straight toward the target, effector at 7.
    const TwoBoneResult far = SolveTwo(kQvMtxIdentity, {10, 0, 0}, 3, 4, 0);
    EXPECT_TRUE(VecNear(Origin(far.middle), {3, 0, 0}, 1e-5f));
    EXPECT_TRUE(VecNear(Origin(far.effector), {7, 0, 0}, 1e-5f));
    EXPECT_TRUE(VecNear(Column(far.middle, 0), {1, 0, 0}, 1e-6f));
}

TEST(QvIkSolver, TwoBoneKeepsBoneLengthsFromAnyFrame) {
    const QvMatrix parent =
        Mul(RefTranslation(1, -2, 3), Mul(RefRot(1, 0x1800), RefRot(0, 0x0900)));
    // All targets are within reach of the parent at (1, -2, 3). Two of them lie straight along the
    // world's Z axis, 5 units away on either side.
    const QvVector targets[] = {{2, 3, 4}, {-4, 1, 0.5f}, {1, -2, 8}, {1, -2, -2}, {0, 0, 0}};
    for (const QvVector& t : targets) {
        SCOPED_TRACE(testing::Message() << t.x << " " << t.y << " " << t.z);
        for (int bend = 0; bend < 2; ++bend) {
            const TwoBoneResult r = SolveTwo(parent, t, 3, 4, bend);
            EXPECT_TRUE(VecNear(Origin(r.root), Origin(parent), 1e-6f));
            EXPECT_NEAR(Distance(Origin(r.root), Origin(r.middle)), 3.0f, kTol);
            const float f = Distance(Origin(parent), t);
            // The bones 3 and 4 reach distances from 4 - 3 = 1 to 3 + 4 = 7. Only in that range
            // can the effector sit on the target with both lengths kept.
            if (f <= 7.0f && f >= 1.0f) {
                EXPECT_TRUE(VecNear(Origin(r.effector), t, 0));
                EXPECT_NEAR(Distance(Origin(r.middle), t), 4.0f, 1e-3f);
            }
            EXPECT_TRUE(Finite(r.root) && Finite(r.middle) && Finite(r.effector));
        }
    }
}

TEST(QvIkSolver, DegenerateChainsStayFinite) {
    // Target at the root, zero-length bones, a zero X scale, a singular parent.
    const TwoBoneResult atRoot = SolveTwo(kQvMtxIdentity, {0, 0, 0}, 3, 4, 0);
    EXPECT_TRUE(Finite(atRoot.root) && Finite(atRoot.middle) && Finite(atRoot.effector));
    const TwoBoneResult noBones = SolveTwo(kQvMtxIdentity, {9, 0, 0}, 0, 0, 1);
    EXPECT_TRUE(Finite(noBones.root) && Finite(noBones.middle) && Finite(noBones.effector));

    // An all-zero matrix has no inverse, so the target cannot be brought into the parent's space;
    // the result only has to be finite.
    QvMatrix zero;
    qvMtxFill(&zero, 0.0f);
    const TwoBoneResult singular = SolveTwo(zero, {1, 2, 3}, 3, 4, 0);
    EXPECT_TRUE(Finite(singular.root) && Finite(singular.middle) && Finite(singular.effector));

    // A zero X scale shrinks bones of 3 and 4 to no length, which would leave a zero divisor in
    // the triangle formulas.
    const QvMatrix flat = RefScaling(0, 1, 1);
    QvMatrix p = kQvMtxIdentity, mid, e = WithTarget(kQvMtxIdentity, {9, 0, 0});
    qvIkAimTwo(&p, &flat, &mid, &flat, &e, 3, 4, 0);
    EXPECT_TRUE(Finite(p) && Finite(mid) && Finite(e));
    p = kQvMtxIdentity;
    e = WithTarget(kQvMtxIdentity, {0, 0, 0});
    qvIkAimOne(&p, &flat, &e, 2);
    EXPECT_TRUE(Finite(p) && Finite(e));
}

// Body, a two-bone leg (root, knee, foot), a toe under the foot and an arm
// beside the leg.
TestModel LegRig(uint32_t footFlags = 0) {
    QvNodeRecord hip = Node(0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, QV_NODE_IK_TWO_ROOT);
    hip.boxHalfExtents.x = 3;
    QvNodeRecord knee = Node(1, {3, 0, 0}, {0, 0, 0}, {1, 1, 1}, QV_NODE_IK_MIDDLE);
    // The solver takes the bone length from the box's X half extent. The 4 stands nowhere else in
    // the rig, and the knee position expected from the pose pass depends on it.
    knee.boxHalfExtents.x = 4;
    // The first argument of Node is the parent's index. The nodes are body 0, hip 1, knee 2, foot
    // 3, toe 4 and arm 5, and the tests address the matrices by these numbers. The foot's
    // translation is the target in base space, not an offset from the knee.
    return TestModel(
        {Node(-1, {0, 1, 0}), hip, knee,
         Node(2, {5, 1, 0}, {0, 0, 0}, {1, 1, 1}, QV_NODE_BASE_TRANSLATION | footFlags),
         Node(3, {1, 0, 0}), Node(0, {0, 0, 2})});
}

TEST(QvIkPasses, PosePassSolvesTheChainAndContinuesBelowIt) {
    TestModel rig = LegRig();
    QvPose poses[6];
    qvPoseSetRest(poses, rig.get());
    QvMatrix m[6];
    qvNodeCalcMatrices(m, rig.get(), poses, nullptr);
    EXPECT_TRUE(VecNear(Origin(m[1]), {0, 1, 0}, 0));
    // The hip at (0, 1, 0) is 5 from the foot's target (5, 1, 0), so this is the 3-4-5 triangle
    // again: the knee is at (1.8, 1 - 2.4, 0).
    EXPECT_TRUE(VecNear(Origin(m[2]), {1.8f, -1.4f, 0}, 1e-5f));
    EXPECT_TRUE(VecNear(Origin(m[3]), {5, 1, 0}, 0));
    // The toe must hang from the solved foot, and the arm after it must go back to the body's
    // matrix, not continue from the leg.
    EXPECT_TRUE(MatrixNear(m[4], Mul(m[3], RefTranslation(1, 0, 0)), 1e-6f));
    EXPECT_TRUE(MatrixNear(m[5], RefTranslation(0, 1, 2), 0));

    // The same chain solved on its own.
    QvMatrix root = m[0], mid, foot;
    qvIkSolveTwo(&root, &mid, &foot, rig.get(), poses, nullptr, 1);
    EXPECT_TRUE(MatrixNear(root, m[1], 0));
    EXPECT_TRUE(MatrixNear(mid, m[2], 0));
    EXPECT_TRUE(MatrixNear(foot, m[3], 0));

    // The target is taken in base space.
    const QvMatrix base = RefTranslation(0, 0, 10);
    qvNodeCalcMatrices(m, rig.get(), poses, &base);
    EXPECT_TRUE(VecNear(Origin(m[3]), {5, 1, 10}, 0));
    EXPECT_NEAR(Distance(Origin(m[1]), Origin(m[2])), 3.0f, kTol);
}

TEST(QvIkPasses, EffectorWithBaseRotationTakesTheBaseOrientation) {
    TestModel rig = LegRig(QV_NODE_BASE_ROTATION);
    QvPose poses[6];
    qvPoseSetRest(poses, rig.get());
    const QvMatrix base = RefRot(1, 0x1000);
    QvMatrix m[6];
    qvNodeCalcMatrices(m, rig.get(), poses, &base);
    // Eleven elements with every fourth skipped are the three axis columns. The translation is
    // left out because the foot's position comes from its target.
    for (int i = 0; i < 11; ++i) {
        if (i % 4 != 3) {
            EXPECT_NEAR(m[3].m[i], base.m[i], 1e-6f) << i;
        }
    }
}

TEST(QvIkPasses, MotionPassSolvesTheChainLikeThePosePass) {
    TestModel rig = LegRig();
    // The third number of each track is its node. The body slides along Z, the foot's target
    // moves, and the toe turns, so the chain's parent, its target and a node below it are all
    // animated. At frame 4 the body is at z = 0.8 and the target at (4.2, 1, 1.6).
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, 10);
    b.Add<QvMotionKeyWord>({QV_CHANNEL_TRANSLATE_Z, QV_KEY_LINEAR, 0},
                           {{0, {.f = 0}}, {10, {.f = 2}}});
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 3},
                             {{0, {.f = {5, 1, 0}}}, {10, {.f = {3, 1, 4}}}});
    b.Add<QvMotionKeyWord>({QV_CHANNEL_ROTATE_Y, QV_KEY_STEP, 4}, {{0, {.i = 0x2000}}});
    const QvMotion* motion = b.Build();
    for (float frame : {0.0f, 4.0f, 10.0f}) {
        QvMatrix fromMotion[6], fromPoses[6];
        // One path goes straight from motion to matrices, the other through stored poses. Both
        // have to recognise the chain and solve it alike at the first key, between keys and at the
        // last key.
        qvNodeCalcMotionMatrices(fromMotion, rig.get(), motion, frame, nullptr);
        QvPose poses[6];
        qvMotionApply(poses, rig.get(), motion, frame);
        qvNodeCalcMatrices(fromPoses, rig.get(), poses, nullptr);
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(MatrixNear(fromMotion[i], fromPoses[i], kTol))
                << "frame " << frame << " node " << i;
        }
    }
}

TEST(QvIkPasses, BrokenChainIsReportedAndPosedNodeByNode) {
    DebugCapture capture;
    TestModel rig = LegRig();
    // The rig has six nodes, so index 40 is out of range. The report names node 1, the hip whose
    // link is broken.
    rig.node(1).firstChild = 40;  // the knee link leaves the array
    QvPose poses[6];
    qvPoseSetRest(poses, rig.get());
    QvMatrix m[6];
    qvNodeCalcMatrices(m, rig.get(), poses, nullptr);
    EXPECT_TRUE(capture.Contains("qvNodeCalcMatrices: node 1"));
    // Without the solver the knee simply adds its own translation to its parents: (0, 1, 0) plus
    // (3, 0, 0).
    EXPECT_TRUE(MatrixNear(m[2], RefTranslation(3, 1, 0), 0));
    for (const QvMatrix& x : m) EXPECT_TRUE(Finite(x));

    // The solver called on its own leaves its outputs alone.
    QvMatrix root = kQvMtxIdentity, mid = RefTranslation(7, 7, 7), foot = mid;
    qvIkSolveTwo(&root, &mid, &foot, rig.get(), poses, nullptr, 1);
    qvIkSolveOne(&root, &foot, rig.get(), poses, nullptr, 99);
    EXPECT_TRUE(MatrixNear(root, kQvMtxIdentity, 0));
    EXPECT_TRUE(MatrixNear(mid, RefTranslation(7, 7, 7), 0));
    EXPECT_TRUE(MatrixNear(foot, RefTranslation(7, 7, 7), 0));
}

}  // namespace
