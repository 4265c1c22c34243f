/*
 * Builds small keyed motions in memory and checks what comes out when they are evaluated at a
 * frame. Most node tests follow one of two routes: the matrix route, qvNodeCalcMatrixEx, usually
 * through the Local helper, and the pose route, qvMotionApply, which needs a whole model and fills
 * a pose per node. Further tests cover blending and layering of poses, visibility words, morph
 * weights and user events. The event callback and its log are shared static state, so the log is
 * cleared before a check and the callback is taken out again at the end of its test.
 */
#include "graphics/lib/motion/qv_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tests/graphics/lib/math/qv_math_test_util.h"
#include "tests/graphics/lib/model/qv_node_fixture.h"

namespace {

using qvtest::MatrixNear;
using qvtest::MotionBuilder;
using qvtest::Mul;
using qvtest::Node;
using qvtest::QuatNear;
using qvtest::RefRot;
using qvtest::RefTranslation;
using qvtest::SameRotation;
using qvtest::TestModel;
using qvtest::VecNear;

// The node bit is needed for more than labelling: qvMotionApply leaves the poses untouched when a
// motion lacks it.
constexpr uint32_t kClampMotion = QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP;
// Sine and cosine of 45 degrees, so a quaternion with kHalf on one axis and in w is a 90 degree
// turn about that axis. The same turn as an integer angle is 0x4000, a quarter of 0x10000.
const float kHalf = std::sqrt(0.5f);

// Evaluates the node as index 0 with the channel cursor at 0, so a channel must be keyed to node 0
// to show up here. The returned cursor is dropped.
QvMatrix Local(const QvNodeRecord& node, const QvMotion* motion, float frame,
               uint32_t* hidden = nullptr) {
    // Starting from identity lets the tests compare the result directly with a reference matrix; a
    // default node with no effective channel gives identity back.
    QvMatrix m = kQvMtxIdentity;
    qvNodeCalcMatrixEx(&m, hidden, nullptr, &node, 0, motion, 0, frame);
    return m;
}

// The rest translation is 9 on each axis while the key holds 1, 2, 3, so a leak of the rest value
// would be visible in either half of the test. The tolerance is 0 because nothing is interpolated.
TEST(QvMotionChannels, TranslationChannelOverridesNoTranslationFlag) {
    MotionBuilder b(kClampMotion, 0, 10);
    // A step key holds until the next one, so this single key at frame 0 still answers at frame 5.
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_STEP, 0}, {{0, {.f = {1, 2, 3}}}});
    const QvNodeRecord node = Node(-1, {9, 9, 9}, {0, 0, 0}, {1, 1, 1}, QV_NODE_NO_TRANSLATION);
    EXPECT_TRUE(MatrixNear(Local(node, b.Build(), 5), RefTranslation(1, 2, 3), 0));
    // Without a channel the flag holds.
    MotionBuilder none(kClampMotion, 0, 10);
    EXPECT_TRUE(MatrixNear(Local(node, none.Build(), 5), kQvMtxIdentity, 0));
}

// The two channels disagree on purpose: a quarter turn about x from the angle, a quarter turn
// about y from the quaternion. Both routes must give the y turn alone, not a product of the two.
TEST(QvMotionChannels, QuaternionWinsOverAngles) {
    MotionBuilder b(kClampMotion, 0, 10);
    b.Add<QvMotionKeyWord>({QV_CHANNEL_ROTATE_X, QV_KEY_STEP, 0}, {{0, {.i = 0x4000}}});
    b.Add<QvMotionKeyQuat>({QV_CHANNEL_QUATERNION, QV_KEY_STEP, 0}, {{0, {0, kHalf, 0, kHalf}}});
    const QvMotion* motion = b.Build();
    const QvNodeRecord node = Node(-1);
    EXPECT_TRUE(MatrixNear(Local(node, motion, 1), RefRot(1, 0x4000), 1e-5f));

    TestModel model({node});
    QvPose pose;
    qvMotionApply(&pose, model.get(), motion, 1);
    EXPECT_TRUE(SameRotation(pose.rotation, {0, kHalf, 0, kHalf}, 1e-6f));
}

TEST(QvMotionChannels, AngleFormatsAndKeyTypes) {
    const QvNodeRecord node = Node(-1);
    // 16-bit triples are sign-extended.
    MotionBuilder shortKeys(kClampMotion, 0, 10);
    // The format bit is combined with the channel kind, and the key struct has to match it. The
    // value -0x4000 is a quarter turn backwards about x.
    shortKeys.Add<QvMotionKeyShort3>({QV_CHANNEL_ROTATE | QV_CHANNEL_FORMAT_SHORT, QV_KEY_STEP, 0},
                                     {{0, {-0x4000, 0, 0}}});
    EXPECT_TRUE(MatrixNear(Local(node, shortKeys.Build(), 3), RefRot(0, -0x4000), 1e-4f));

    // Euler triples with a quaternion key type: spherical interpolation of
    // the keys' quaternions by the node's order code.
    MotionBuilder slerp(kClampMotion, 0, 10);
    // Frame 5 is halfway between the keys at 0 and 10, so the turn about z is half of 0x4000,
    // which is 0x2000 or 45 degrees.
    slerp.Add<QvMotionKeyTriple>({QV_CHANNEL_ROTATE, QV_KEY_ROT_SLERP, 0},
                                 {{0, {.i = {0, 0, 0}}}, {10, {.i = {0, 0, 0x4000}}}});
    EXPECT_TRUE(MatrixNear(Local(node, slerp.Build(), 5), RefRot(2, 0x2000), 1e-4f));

    // A key type the channel has no sampler for changes nothing.
    MotionBuilder bad(kClampMotion, 0, 10);
    bad.Add<QvMotionKeyWord>({QV_CHANNEL_TRANSLATE_Y, QV_KEY_EVENT, 0}, {{0, {.f = 5}}});
    // Here the key type is an ordinary one and the channel kind is what gets passed over. Frame 0
    // lies exactly on both keys, so a sampled 5 would show in the matrix.
    bad.Add<QvMotionKeyWord>({0x300, QV_KEY_STEP, 0}, {{0, {.f = 5}}});
    EXPECT_TRUE(MatrixNear(Local(node, bad.Build(), 0), kQvMtxIdentity, 0));
}

TEST(QvMotionChannels, ChannelMappingAndActiveRange) {
    // The channel loops over [0, 20] and is active up to frame 20 of a clamp
    // motion; its keys run x from 0 to 8.
    MotionBuilder b(kClampMotion, 0, 20);
    // The first pair of frames is the range the play mode maps into, the second pair is the range
    // in which the channel is active.
    MotionBuilder::ChannelSpec spec{
        QV_CHANNEL_TRANSLATE_X, QV_KEY_LINEAR, 0, QV_MOTION_PLAY_LOOP, 0, 20, 0, 20};
    b.Add<QvMotionKeyWord>(spec, {{0, {.f = 0}}, {20, {.f = 8}}});
    const QvMotion* motion = b.Build();
    const QvNodeRecord node = Node(-1);
    // At the channel's last active frame the matrix evaluation holds it in
    // clamp mode instead of wrapping it back to the start.
    EXPECT_NEAR(Local(node, motion, 20).m[12], 8.0f, 1e-5f);
    // Linear between the keys: 8 * 15 / 20 = 6.
    EXPECT_NEAR(Local(node, motion, 15).m[12], 6.0f, 1e-5f);
    // The pose evaluation keeps the channel's own mode.
    TestModel model({node});
    QvPose pose;
    qvMotionApply(&pose, model.get(), motion, 20);
    // Frame 20 is the end of the loop range, so the loop mode wraps it to frame 0, where the key
    // holds 0. The matrix route gave 8 for the same motion and frame.
    EXPECT_NEAR(pose.translation.x, 0.0f, 1e-5f);

    // Outside its active range a channel is not evaluated.
    MotionBuilder ranged(kClampMotion, 0, 20);
    // The key at frame 0 would hold at frame 5 under step sampling, so it is the active range of
    // 10 to 20 alone that keeps the 3 out.
    MotionBuilder::ChannelSpec late{
        QV_CHANNEL_TRANSLATE_X, QV_KEY_STEP, 0, QV_MOTION_PLAY_CLAMP, 0, 20, 10, 20};
    ranged.Add<QvMotionKeyWord>(late, {{0, {.f = 3}}});
    EXPECT_NEAR(Local(node, ranged.Build(), 5).m[12], 0.0f, 0);
}

// The integer of the key goes into the word indexed by the channel's node: 0 before frame 5 and 1
// from frame 5 on.
TEST(QvMotionChannels, VisibilityChannels) {
    MotionBuilder b(kClampMotion, 0, 10);
    b.Add<QvMotionKeyWord>({QV_CHANNEL_VISIBILITY, QV_KEY_STEP, 1}, {{0, {.i = 0}}, {5, {.i = 1}}});
    b.Add<QvMotionKeyWord>({QV_CHANNEL_VISIBILITY, QV_KEY_STEP, 7}, {{0, {.i = 1}}});
    const QvMotion* motion = b.Build();
    // The step search truncates the frame: 4.99 still reads the first key.
    uint32_t hidden[3] = {0, 0, 0x100};
    qvMotionSampleVisibility(hidden, 3, motion, 4.99f);
    EXPECT_EQ(hidden[1], 0u);
    qvMotionSampleVisibility(hidden, 3, motion, 5.0f);
    EXPECT_EQ(hidden[1], 1u);
    EXPECT_EQ(hidden[2], 0x100u);  // node 7 lies outside the three words

    TestModel model({Node(-1), Node(0)});
    uint32_t h = 99;
    QvMatrix m = kQvMtxIdentity;
    qvNodeCalcMatrixEx(&m, &h, nullptr, &model.node(1), 1, motion, 0, 6);
    EXPECT_EQ(h, 1u);
    // Node 0 has no visibility channel. Unlike qvMotionSampleVisibility, which leaves such a word
    // alone, the matrix evaluation writes 0, replacing the 1 left by the previous call.
    qvNodeCalcMatrixEx(&m, &h, nullptr, &model.node(0), 0, motion, 0, 6);
    EXPECT_EQ(h, 0u);
}

// The channels are added in ascending node order, and the cursor is an index into them. A caller
// walking the nodes in order passes each answer on as the next start, so earlier channels are not
// scanned again.
TEST(QvMotionChannels, CursorSkipsEarlierNodes) {
    MotionBuilder b(kClampMotion, 0, 10);
    b.Add<QvMotionKeyWord>({QV_CHANNEL_TRANSLATE_X, QV_KEY_STEP, 0}, {{0, {.f = 1}}});
    b.Add<QvMotionKeyWord>({QV_CHANNEL_TRANSLATE_X, QV_KEY_STEP, 2}, {{0, {.f = 2}}});
    b.Add<QvMotionKeyWord>({QV_CHANNEL_TRANSLATE_Y, QV_KEY_STEP, 2}, {{0, {.f = 3}}});
    const QvMotion* motion = b.Build();
    const QvNodeRecord node = Node(-1);
    QvMatrix m = kQvMtxIdentity;
    // The index argument picks the channels, not the node record, which is why one record can
    // serve all three calls. Node 0 uses channel 0 and answers 1, the first channel of a later
    // node.
    EXPECT_EQ(qvNodeCalcMatrixEx(&m, nullptr, nullptr, &node, 0, motion, 0, 0), 1);
    // Node 1 has no channel: the scan meets node 2 at once and the cursor stays at 1 for the next
    // node.
    EXPECT_EQ(qvNodeCalcMatrixEx(&m, nullptr, nullptr, &node, 1, motion, 1, 0), 1);
    // The first call put x = 1 into this matrix; clearing it leaves just the two channels of node
    // 2 to compare.
    m = kQvMtxIdentity;
    // Running off the end answers the cursor the scan started from.
    EXPECT_EQ(qvNodeCalcMatrixEx(&m, nullptr, nullptr, &node, 2, motion, 1, 0), 1);
    EXPECT_TRUE(MatrixNear(m, RefTranslation(2, 3, 0), 0));
}

// The callback is a plain function taking the event alone, so the log has to be static to be
// reachable from it. Events are stored by value and can be read after the callback has returned.
struct EventLog {
    static std::vector<QvChannelEvent> events;
    static void Record(const QvChannelEvent* e) { events.push_back(*e); }
};
std::vector<QvChannelEvent> EventLog::events;

// Both channels belong to node 1. The event key sits at frame 10 and still fires at 10.5 but no
// longer at 11.5, while the linear float channel reports at both frames.
TEST(QvMotionChannels, UserChannelsCallTheEventCallback) {
    MotionBuilder b(kClampMotion, 0, 20);
    b.Add<QvMotionKeyWord>({QV_CHANNEL_USER_INT, QV_KEY_EVENT, 1}, {{10, {.i = 42}}});
    b.Add<QvMotionKeyWord>({QV_CHANNEL_USER_FLOAT, QV_KEY_LINEAR, 1},
                           {{0, {.f = 0}}, {20, {.f = 1}}});
    const QvMotion* motion = b.Build();
    TestModel model({Node(-1), Node(0)});
    QvPose poses[2];

    EventLog::events.clear();
    qvMotionApply(poses, model.get(), motion, 10.5f);  // no callback: nothing
    EXPECT_TRUE(EventLog::events.empty());

    qvMotionSetEventCallback(&EventLog::Record);
    qvMotionApply(poses, model.get(), motion, 10.5f);
    ASSERT_EQ(EventLog::events.size(), 2u);
    const QvChannelEvent& e = EventLog::events[0];
    EXPECT_EQ(e.node, 1);
    // The event carries the frame that was asked for, not the key's frame 10.
    EXPECT_EQ(e.frame, 10.5f);
    EXPECT_EQ(e.value.i, 42);
    EXPECT_EQ(e.motion, motion);
    EXPECT_EQ(e.channel, 0);
    EXPECT_EQ(e.kind, uint32_t(QV_CHANNEL_USER_INT));
    // The key type and the channel's play mode share one word.
    EXPECT_EQ(e.type, uint32_t(QV_KEY_EVENT) | uint32_t(QV_MOTION_PLAY_CLAMP));
    EXPECT_EQ(e.model, model.get());
    EXPECT_EQ(EventLog::events[1].channel, 1);
    // 10.5 / 20 = 0.525, interpolated between the keys 0 and 1.
    EXPECT_NEAR(EventLog::events[1].value.f, 0.525f, 1e-6f);

    // Past the event key's tolerance only the float channel fires.
    EventLog::events.clear();
    qvMotionApply(poses, model.get(), motion, 11.5f);
    ASSERT_EQ(EventLog::events.size(), 1u);
    EXPECT_EQ(EventLog::events[0].kind, uint32_t(QV_CHANNEL_USER_FLOAT));
    // The callback outlives the test, so without this reset later evaluations would go on filling
    // the log.
    qvMotionSetEventCallback(nullptr);
    EXPECT_EQ(qvMotionGetEventCallback(), nullptr);
}

// Three outcomes have to stay apart: an active motion writes samples, a once motion past its end
// writes rest poses, and a motion without the node flag writes nothing.
TEST(QvMotionPoses, ApplyInactiveAndDisabledMotions) {
    TestModel model({Node(-1, {1, 2, 3}, {0, 0x4000, 0}, {2, 2, 2}), Node(0, {4, 5, 6})});
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_ONCE, 0, 10);
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_STEP, 1}, {{0, {.f = {7, 8, 9}}}});
    const QvMotion* motion = b.Build();

    QvPose poses[2], rest[2];
    qvPoseSetRest(rest, model.get());
    qvMotionApply(poses, model.get(), motion, 3);
    EXPECT_TRUE(VecNear(poses[1].translation, {7, 8, 9}, 0));
    EXPECT_TRUE(QuatNear(poses[0].rotation, rest[0].rotation, 0));
    EXPECT_TRUE(VecNear(poses[0].scale, {2, 2, 2}, 0));

    QvPose one;
    // The single-node call must agree with the whole-model call at the same frame.
    qvMotionSampleNodePose(&one, model.get(), 1, motion, 3);
    EXPECT_TRUE(VecNear(one.translation, {7, 8, 9}, 0));

    // Frame 12 is beyond the end at 10, so node 1 goes back to its rest translation instead of
    // holding the last key.
    qvMotionApply(poses, model.get(), motion, 12);  // once mode, past the end
    EXPECT_TRUE(VecNear(poses[1].translation, {4, 5, 6}, 0));

    QvMotion off = *motion;
    off.flags = QV_MOTION_PLAY_ONCE;
    // A value found neither in the rest pose nor in the key, so any write would show.
    poses[1].translation = {-1, -1, -1};
    qvMotionApply(poses, model.get(), &off, 3);
    EXPECT_TRUE(VecNear(poses[1].translation, {-1, -1, -1}, 0));
}

// Weight 0 gives the first pose and weight 1 the second. Halfway, translation and scale are plain
// averages, for example (0 + 4) / 2 = 2 for y.
TEST(QvMotionPoses, BlendEndsAndMiddle) {
    const QvPose a[1] = {{{0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}}};
    const QvPose b[1] = {{{2, 4, 6}, {0, 0, kHalf, kHalf}, {3, 3, 3}}};
    QvPose out[1];
    qvMotionBlend(out, a, b, 1, 0);
    EXPECT_TRUE(VecNear(out[0].translation, a[0].translation, 0));
    EXPECT_TRUE(SameRotation(out[0].rotation, a[0].rotation, 1e-6f));
    qvMotionBlend(out, a, b, 1, 1);
    EXPECT_TRUE(SameRotation(out[0].rotation, b[0].rotation, 1e-5f));
    qvMotionBlend(out, a, b, 1, 0.5f);
    EXPECT_TRUE(VecNear(out[0].translation, {1, 2, 3}, 1e-6f));
    EXPECT_TRUE(VecNear(out[0].scale, {2, 2, 2}, 1e-6f));
    // Half of the 90 degree turn is 45 degrees, and a quaternion holds half the angle, hence pi /
    // 8. The tolerance is wider here than at the ends, which leaves room for an approximate
    // interpolation.
    const float s = std::sin(float(M_PI) / 8), c = std::cos(float(M_PI) / 8);
    EXPECT_TRUE(SameRotation(out[0].rotation, {0, 0, s, c}, 2e-3f));
}

// The last argument picks the mode: 0 replaces, 1 adds, 2 layers relative to the rest pose. The
// inputs differ from the rest poses, so a node that passes its input through cannot be confused
// with one falling back to rest.
TEST(QvMotionPoses, LayerModes) {
    // Node 1 rests at (1, 0, 0) with scale 2 and is keyed; node 0 is not.
    TestModel model({Node(-1), Node(0, {1, 0, 0}, {0, 0, 0}, {2, 2, 2})});
    MotionBuilder rotOnly(kClampMotion, 0, 10);
    rotOnly.Add<QvMotionKeyQuat>({QV_CHANNEL_QUATERNION, QV_KEY_STEP, 1},
                                 {{0, {0, 0, kHalf, kHalf}}});
    MotionBuilder full(kClampMotion, 0, 10);
    full.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_STEP, 1}, {{0, {.f = {3, 0, 0}}}});
    full.Add<QvMotionKeyTriple>({QV_CHANNEL_SCALE, QV_KEY_STEP, 1}, {{0, {.f = {4, 4, 4}}}});

    const QvPose in[2] = {{{5, 5, 5}, {kHalf, 0, 0, kHalf}, {1, 1, 1}},
                          {{2, 1, 0}, {kHalf, 0, 0, kHalf}, {1, 1, 1}}};
    QvPose out[2];
    const QvQuaternion zq = {0, 0, kHalf, kHalf};

    // Relative, rotation only: translation and scale stay the input's;
    // rotation = input x rest^-1 x sampled (rest is the identity).
    qvMotionLayerPoses(out, in, model.get(), rotOnly.Build(), 0, 2);
    EXPECT_TRUE(VecNear(out[1].translation, in[1].translation, 0));
    EXPECT_TRUE(VecNear(out[1].scale, in[1].scale, 0));
    QvQuaternion expect;
    // Factor order matters, as the input turns about x and the sample about z. With an identity
    // rest, input x sampled is all that remains of the formula.
    qvQuatMultiplyC(&expect, &in[1].rotation, &zq);
    EXPECT_TRUE(QuatNear(out[1].rotation, expect, 1e-6f));
    EXPECT_TRUE(QuatNear(out[0].rotation, in[0].rotation, 0));

    // Relative translation and scale: sampled + input - rest, input x sampled / rest.
    const QvMotion* fm = full.Build();
    qvMotionLayerPoses(out, in, model.get(), fm, 0, 2);
    // For x, 3 + 2 - 1 = 4; for y, 0 + 1 - 0 = 1. The scale is 1 * 4 / 2 = 2. Rotation has no
    // channel in this motion and stays the input's.
    EXPECT_TRUE(VecNear(out[1].translation, {4, 1, 0}, 1e-6f));
    EXPECT_TRUE(VecNear(out[1].scale, {2, 2, 2}, 1e-6f));
    EXPECT_TRUE(QuatNear(out[1].rotation, in[1].rotation, 0));

    // Replace: keyed nodes take the sample (rest for unkeyed parts), others the input.
    qvMotionLayerPoses(out, in, model.get(), fm, 0, 0);
    EXPECT_TRUE(VecNear(out[1].translation, {3, 0, 0}, 0));
    EXPECT_TRUE(QuatNear(out[1].rotation, {0, 0, 0, 1}, 1e-6f));
    EXPECT_TRUE(VecNear(out[0].translation, {5, 5, 5}, 0));

    // Additive translation.
    qvMotionLayerPoses(out, in, model.get(), fm, 0, 1);
    // The translation matches the relative mode, but the scale does not: here the sampled 4 is
    // taken as it is, where mode 2 gave 2.
    EXPECT_TRUE(VecNear(out[1].translation, {4, 1, 0}, 1e-6f));
    EXPECT_TRUE(VecNear(out[1].scale, {4, 4, 4}, 0));

    // One node, and an inactive motion copying the input.
    QvPose single = {};
    // The input is the node's own pose, not the start of the pose array.
    qvMotionLayerNodePose(&single, &in[1], model.get(), 1, fm, 0, 1);
    EXPECT_TRUE(VecNear(single.translation, {4, 1, 0}, 1e-6f));
    MotionBuilder once(QV_MOTION_NODE | QV_MOTION_PLAY_ONCE, 0, 10);
    // Frame 20 is past the end of a once motion. Even in replace mode the input comes through, and
    // node 1 still held (4, 1, 0) from the previous call, so the copy really has to happen.
    qvMotionLayerPoses(out, in, model.get(), once.Build(), 20, 0);
    EXPECT_TRUE(VecNear(out[0].translation, in[0].translation, 0));
    EXPECT_TRUE(VecNear(out[1].translation, in[1].translation, 0));
}

// For a morph motion the node field of a channel is the target index. Targets without a channel
// are set to 0, so the 9 in words 0 and 2 must vanish.
TEST(QvMotionPoses, MorphWeights) {
    MotionBuilder b(QV_MOTION_MORPH | QV_MOTION_PLAY_CLAMP, 0, 10);
    b.Add<QvMotionKeyWord>({QV_CHANNEL_MORPH_WEIGHT, QV_KEY_LINEAR, 1},
                           {{0, {.f = 0}}, {10, {.f = 1}}});
    b.Add<QvMotionKeyWord>({QV_CHANNEL_MORPH_WEIGHT, QV_KEY_STEP, 5}, {{0, {.f = 1}}});
    const QvMotion* motion = b.Build();
    const int32_t targetSet[2] = {3, 0};  // count, then the target list
    float weights[4] = {9, 9, 9, 9};
    qvMorphMotionSample(weights, targetSet, motion, 2.5f);
    EXPECT_EQ(weights[0], 0.0f);
    // 2.5 / 10 = 0.25.
    EXPECT_NEAR(weights[1], 0.25f, 1e-6f);
    EXPECT_EQ(weights[2], 0.0f);
    EXPECT_EQ(weights[3], 9.0f);  // target 5 does not exist; nothing past the count

    QvMotion nodeOnly = *motion;
    nodeOnly.flags = QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP;
    // Without the morph flag the call returns the array as it was; not even the clearing to 0
    // takes place.
    weights[1] = 7;
    qvMorphMotionSample(weights, targetSet, &nodeOnly, 2.5f);
    EXPECT_EQ(weights[1], 7.0f);
}

// Each result is a * weightA + b * weightB, and the weights need not add up to 1: 1 * 0.5 + 10 *
// 0.25 = 3 and 2 * 0.5 + 20 * 0.25 = 6. The third element lies past the count and keeps its -1.
TEST(QvMotionPoses, BlendFloats) {
    const float a[3] = {1, 2, 3}, b[3] = {10, 20, 30};
    float dst[3] = {0, 0, -1};
    int32_t count = 2;
    qvBlendFloats(dst, a, 0.5f, b, 0.25f, &count);
    EXPECT_FLOAT_EQ(dst[0], 3.0f);
    EXPECT_FLOAT_EQ(dst[1], 6.0f);
    EXPECT_EQ(dst[2], -1.0f);
    count = 0;
    qvBlendFloats(dst, a, 1, b, 1, &count);
    // With a count of 0 nothing is written; a write would have given 1 + 10 = 11.
    EXPECT_FLOAT_EQ(dst[0], 3.0f);
}

}  // namespace
