#include "graphics/lib/model/qv_node.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/lib/model/qv_node_matrix.h"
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

// The polynomial sine and cosine are good to about 4e-5; node matrices
// compound a few of them.
constexpr float kNodeTol = 2e-4f;

// A matrix from its three axis columns and its translation.
QvMatrix Axes(QvVector x, QvVector y, QvVector z, QvVector t) {
    return {{x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1}};
}

// Three bones: a root turned a quarter about Z, a child turned a quarter
// about X, and a scaled tip.
TestModel ThreeBoneRig() {
    return TestModel({Node(-1, {1, 0, 0}, {0, 0, 0x4000}), Node(0, {2, 0, 0}, {0x4000, 0, 0}),
                      Node(1, {0, 3, 0}, {0, 0, 0}, {2, 2, 2}, 0, 2)});
}

TEST(QvNodePass, RestMatricesOfThreeBoneRigMatchHandValues) {
    TestModel rig = ThreeBoneRig();
    QvMatrix m[3];
    qvNodeCalcRestMatrices(m, rig.get(), nullptr);
    // Rz(90) maps x to y and y to -x; Rx(90) maps y to z and z to -y.
    EXPECT_TRUE(MatrixNear(m[0], Axes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}), kNodeTol));
    EXPECT_TRUE(MatrixNear(m[1], Axes({0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 2, 0}), kNodeTol));
    EXPECT_TRUE(MatrixNear(m[2], Axes({0, 2, 0}, {0, 0, 2}, {2, 0, 0}, {1, 2, 3}), kNodeTol));

    const QvMatrix base = RefTranslation(0, 0, 10);
    qvNodeCalcRestMatrices(m, rig.get(), &base);
    EXPECT_TRUE(MatrixNear(m[2], Axes({0, 2, 0}, {0, 0, 2}, {2, 0, 0}, {1, 2, 13}), kNodeTol));
}

// Root translation x, the middle bone's X angle and the tip's scale keyed
// from frame 0 to 10.
struct RigMotion {
    MotionBuilder builder{QV_MOTION_NODE | QV_MOTION_PLAY_ONCE, 0, 10};
    const QvMotion* motion;
    RigMotion() {
        builder.Add<QvMotionKeyWord>({QV_CHANNEL_TRANSLATE_X, QV_KEY_LINEAR, 0},
                                     {{0, {.f = 0}}, {10, {.f = 4}}});
        builder.Add<QvMotionKeyWord>({QV_CHANNEL_ROTATE_X, QV_KEY_LINEAR, 1},
                                     {{0, {.i = 0}}, {10, {.i = 0x8000}}});
        builder.Add<QvMotionKeyTriple>({QV_CHANNEL_SCALE, QV_KEY_LINEAR, 2},
                                       {{0, {.f = {1, 1, 1}}}, {10, {.f = {3, 3, 3}}}});
        motion = builder.Build();
    }
};

TEST(QvNodePass, MotionMatricesBetweenKeysMatchHandValues) {
    TestModel rig = ThreeBoneRig();
    RigMotion rm;
    const struct {
        float frame;
        QvMatrix tip;
    } cases[] = {
        // Halfway: x 2, a quarter turn, scale 2.
        {5, Axes({0, 2, 0}, {0, 0, 2}, {2, 0, 0}, {2, 2, 3})},
        // First key: x 0, no turn, scale 1.
        {0, Axes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {-3, 2, 0})},
    };
    for (const auto& c : cases) {
        QvMatrix m[3];
        qvNodeCalcMotionMatrices(m, rig.get(), rm.motion, c.frame, nullptr);
        EXPECT_TRUE(MatrixNear(m[2], c.tip, kNodeTol)) << "frame " << c.frame;

        // The same frame sampled into poses gives the same matrices.
        QvPose poses[3];
        QvMatrix fromPoses[3];
        qvMotionApply(poses, rig.get(), rm.motion, c.frame);
        qvNodeCalcMatrices(fromPoses, rig.get(), poses, nullptr);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(MatrixNear(fromPoses[i], m[i], kNodeTol));
    }
}

TEST(QvNodePass, MotionPassWithoutNodeBitWritesNothingAndInactiveGivesRest) {
    TestModel rig = ThreeBoneRig();
    RigMotion rm;
    QvMatrix m[3], rest[3];
    qvNodeCalcRestMatrices(rest, rig.get(), nullptr);

    // Once mode: frame 10 (the end) is inactive.
    qvNodeCalcMotionMatrices(m, rig.get(), rm.motion, 10, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(MatrixNear(m[i], rest[i], 0));

    QvMotion off = *rm.motion;
    off.flags &= ~uint32_t(QV_MOTION_NODE);
    QvMatrix sevens;
    qvMtxFill(&sevens, 7.0f);
    QvMatrix untouched[3] = {sevens, sevens, sevens};
    qvNodeCalcMotionMatrices(untouched, rig.get(), &off, 5, nullptr);
    for (const auto& x : untouched) EXPECT_TRUE(MatrixNear(x, sevens, 0));
}

TEST(QvNodePass, PoseMatricesMatchHandValues) {
    TestModel rig = ThreeBoneRig();
    const float h = std::sqrt(0.5f);
    const QvPose poses[3] = {
        {{0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}},
        {{1, 0, 0}, {0, 0, h, h}, {1, 1, 1}},  // a quarter turn about Z
        {{1, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}},
    };
    QvMatrix m[3];
    qvNodeCalcMatrices(m, rig.get(), poses, nullptr);
    EXPECT_TRUE(MatrixNear(m[1], Axes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}), 1e-5f));
    EXPECT_TRUE(MatrixNear(m[2], Axes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 1, 0}), 1e-5f));
}

TEST(QvNodePass, LocalTransformFlags) {
    const QvMatrix base = Mul(RefTranslation(5, 6, 7), RefRot(1, 0x2000));
    const QvMatrix parent =
        Mul(Mul(RefTranslation(1, 2, 3), RefRot(2, 0x1234)), RefScaling(2, 3, 4));
    auto child = [&](uint32_t flags, QvVector t, QvAngleVector a = {0, 0, 0}) {
        QvMatrix m = parent;
        const QvNodeRecord n = Node(0, t, a, {1, 1, 1}, flags);
        qvNodeApplyRestTransform(&m, &n, &base);
        return m;
    };

    // No rotation, no scale, zero translation: exactly the parent.
    EXPECT_TRUE(MatrixNear(child(QV_NODE_NO_ROTATION | QV_NODE_NO_SCALE, {0, 0, 0}), parent, 0));

    // 0x1000: the axes are the base's whatever the parent did.
    const QvMatrix fromBase = child(QV_NODE_BASE_ROTATION | QV_NODE_NO_ROTATION, {1, 0, 0});
    for (int i = 0; i < 11; ++i) {
        if (i % 4 != 3) {
            EXPECT_NEAR(fromBase.m[i], base.m[i], 1e-6f) << i;
        }
    }
    EXPECT_TRUE(qvtest::VecNear({fromBase.m[12], fromBase.m[13], fromBase.m[14]},
                                qvtest::Transformed(parent, {1, 0, 0}), 1e-5f));

    // 0x2000: placed at base * t; the parent's rotation and scale stay on the axes.
    const QvMatrix absolute = child(QV_NODE_BASE_TRANSLATION, {1, 2, 3});
    EXPECT_TRUE(qvtest::VecNear({absolute.m[12], absolute.m[13], absolute.m[14]},
                                qvtest::Transformed(base, {1, 2, 3}), 1e-5f));
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(absolute.m[i], parent.m[i], 1e-6f) << i;

    // Normalising Y drops the parent's scale on that axis only.
    const QvMatrix norm = child(QV_NODE_NORMALIZE_Y, {0, 0, 0});
    EXPECT_NEAR(std::hypot(norm.m[4], norm.m[5], norm.m[6]), 1.0f, 1e-6f);
    EXPECT_NEAR(std::hypot(norm.m[0], norm.m[1], norm.m[2]), 2.0f, 1e-5f);

    // Order codes: 0x300 behaves as the default, 0x100 and 0x400 as their products.
    const QvAngleVector a = {0x1000, 0x2000, 0x3000};
    const QvMatrix rx = RefRot(0, 0x1000), ry = RefRot(1, 0x2000), rz = RefRot(2, 0x3000);
    const struct {
        uint32_t order;
        QvMatrix product;
    } orders[] = {
        {0x000, Mul(Mul(rz, ry), rx)},
        {0x300, Mul(Mul(rz, ry), rx)},
        {0x100, Mul(Mul(ry, rz), rx)},
        {0x400, Mul(Mul(ry, rx), rz)},
    };
    for (const auto& o : orders) {
        EXPECT_TRUE(MatrixNear(child(o.order, {0, 0, 0}, a), Mul(parent, o.product), 1e-3f))
            << std::hex << o.order;
    }
}

TEST(QvNodePass, OneNodeWithoutBaseIsItsLocalTransform) {
    TestModel model({Node(-1, {1, 2, 3}, {0, 0x4000, 0}, {2, 1, 1})});
    QvMatrix m;
    qvNodeCalcRestMatrices(&m, model.get(), nullptr);
    EXPECT_TRUE(MatrixNear(
        m, Mul(Mul(RefTranslation(1, 2, 3), RefRot(1, 0x4000)), RefScaling(2, 1, 1)), kNodeTol));
}

TEST(QvNodePass, PalettePass) {
    TestModel rig = ThreeBoneRig();
    rig.node(0).paletteSlot = 0;
    rig.node(0).flags |= QV_NODE_BIND_IS_MATRIX;
    rig.node(2).inverseBind = RefTranslation(-1, -2, -3);
    QvMatrix m[3];
    qvNodeCalcRestMatrices(m, rig.get(), nullptr);

    QvMatrix sentinel;
    qvMtxFill(&sentinel, 9.0f);
    QvMatrix palette[8];
    for (auto& p : palette) p = sentinel;
    qvNodeCalcBindMatrices(palette, rig.get(), m, nullptr);
    EXPECT_TRUE(MatrixNear(palette[0], m[0], 0));
    EXPECT_TRUE(MatrixNear(palette[2], Mul(m[2], RefTranslation(-1, -2, -3)), 1e-5f));
    EXPECT_TRUE(MatrixNear(palette[1], sentinel, 0));  // node 1 has no slot

    const QvMatrix v = Mul(RefTranslation(0, 0, -5), RefRot(1, 0x1000));
    qvNodeCalcBindMatrices(palette, rig.get(), m, &v);
    EXPECT_TRUE(MatrixNear(palette[0], Mul(v, m[0]), 1e-5f));
    EXPECT_TRUE(MatrixNear(palette[2], Mul(Mul(v, m[2]), RefTranslation(-1, -2, -3)), 1e-4f));
}

TEST(QvNodePass, MatrixMulWithAndWithoutSource) {
    const QvMatrix m = Mul(RefTranslation(1, 2, 3), RefRot(0, 0x1000));
    QvMatrix src[2] = {RefTranslation(1, 0, 0), RefRot(2, 0x2000)};
    QvMatrix dst[3];
    qvMtxFill(&dst[2], 5.0f);
    qvNodeMatrixMul(dst, &m, src, 2);
    EXPECT_TRUE(MatrixNear(dst[0], Mul(m, src[0]), 1e-5f));
    EXPECT_TRUE(MatrixNear(dst[1], Mul(m, src[1]), 1e-5f));
    EXPECT_EQ(dst[2].m[0], 5.0f);
    qvNodeMatrixMul(dst, &m, nullptr, 3);
    for (const auto& d : dst) EXPECT_TRUE(MatrixNear(d, m, 0));
}

TEST(QvNodePass, RestPoseKeepsOnlyTheXAngleOnChainJoints) {
    TestModel model({Node(-1, {1, 2, 3}, {0x1000, 0x2000, 0x3000}, {1, 2, 3}),
                     Node(0, {0, 0, 0}, {0x1000, 0x2000, 0x3000}, {1, 1, 1}, QV_NODE_IK_TWO_ROOT),
                     Node(0, {0, 0, 0}, {0x1000, 0x2000, 0x3000}, {1, 1, 1},
                          QV_NODE_NO_ROTATION | QV_NODE_ORDER_YXZ)});
    QvPose poses[3];
    qvPoseSetRest(poses, model.get());
    QvQuaternion q;
    qvEulerToQuat(&q, 0x1000, 0x2000, 0x3000, 0);
    EXPECT_TRUE(qvtest::QuatNear(poses[0].rotation, q, 1e-6f));
    EXPECT_TRUE(qvtest::VecNear(poses[0].translation, {1, 2, 3}, 0));
    EXPECT_TRUE(qvtest::VecNear(poses[0].scale, {1, 2, 3}, 0));
    qvEulerToQuat(&q, 0x1000, 0, 0, 0);
    EXPECT_TRUE(qvtest::QuatNear(poses[1].rotation, q, 1e-6f));
    EXPECT_TRUE(qvtest::QuatNear(poses[2].rotation, {0, 0, 0, 1}, 0));

    QvPose one{};
    qvPoseSetRestNode(&one, model.get(), 1);
    EXPECT_TRUE(qvtest::QuatNear(one.rotation, poses[1].rotation, 0));
}

TEST(QvNodePass, BadLinksAreReportedAndNeverFollowed) {
    DebugCapture capture;
    // Node 1 names a parent after itself, node 2 one outside the array, node
    // 3 a palette slot past the model's eight.
    TestModel model({Node(-1, {1, 0, 0}), Node(2, {0, 1, 0}), Node(40, {0, 0, 1}),
                     Node(0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 0, 9)});
    const QvMatrix base = RefTranslation(0, 0, 10);
    QvMatrix m[4];
    qvNodeCalcRestMatrices(m, model.get(), &base);
    // Unusable parents make roots on the base.
    EXPECT_TRUE(MatrixNear(m[1], RefTranslation(0, 1, 10), 0));
    EXPECT_TRUE(MatrixNear(m[2], RefTranslation(0, 0, 11), 0));
    EXPECT_TRUE(capture.Contains("qvNodeCalcRestMatrices: node 1"));

    capture.Clear();
    QvMatrix palette[8];
    qvNodeCalcBindMatrices(palette, model.get(), m, nullptr);
    EXPECT_TRUE(capture.Contains("qvNodeCalcBindMatrices: node 3: palette slot out of range"));

    // No nodes: nothing written, nothing read.
    TestModel empty({});
    QvMatrix untouched = base;
    qvNodeCalcRestMatrices(&untouched, empty.get(), nullptr);
    EXPECT_TRUE(MatrixNear(untouched, base, 0));
}

}  // namespace
