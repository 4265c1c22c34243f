/*
 * Checks camera views, projections, edits and motions against values worked out by hand. The view
 * tests read the axes and the translation out of the matrix for each way of describing a camera:
 * up vector, up point, twist and Euler angles. The edit tests change camera data in place, and
 * some steps start from the result of the step before. The motion tests apply channels to a source
 * camera at one frame and compare the output record with an expected copy, so fields that should
 * stay untouched are checked as well.
 */
#include "graphics/lib/camera/qv_camera.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/lib/camera/qv_camera_motion.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/motion_writer.h"

namespace {

// Fills the lens values too, which the projection and motion tests read. For a twist camera the
// caller sets the twist after this call.
QvCameraData LookAt(QvVector eye, QvVector target, QvVector up) {
    QvCameraData d{};
    d.fov = 0x2000;
    d.aspect = 1.5f;
    d.nearDist = 1.0f;
    d.farDist = 100.0f;
    d.eye = eye;
    d.aim.target = target;
    d.aim.up = up;
    return d;
}

// The lens values stay zero, so a test that needs one sets it itself.
QvCameraData Euler(QvVector eye, int32_t order, QvAngle ax, QvAngle ay, QvAngle az) {
    QvCameraData d{};
    d.eye = eye;
    d.euler.order = order;
    d.euler.angles[0] = ax, d.euler.angles[1] = ay, d.euler.angles[2] = az;
    return d;
}

// Matrices are stored by columns, so a row is gathered with a stride of 4. In a view matrix, rows
// 0 to 2 are the camera's axes in world space.
QvVector Row(const QvMatrix& m, int r) { return {m.m[r], m.m[4 + r], m.m[8 + r]}; }
QvVector Translation(const QvMatrix& m) { return {m.m[12], m.m[13], m.m[14]}; }

void ExpectVec(const QvVector& a, const QvVector& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// The z axis points from the target back to the eye, x is up cross z, and the translation is minus
// the eye measured along the axes. In the second case z is (-1, 0, 0), x is (0, 3, 0) cross z =
// (0, 0, 3), normalised to (0, 0, 1), and the eye (2, 0, 0) gives 2 along z.
TEST(QvCameraView, LookAtKindsAgainstHandComputedAxes) {
    QvCameraData twist = LookAt({0, 0, 10}, {0, 0, 0}, {});
    twist.aim.twist = 0x4000;
    // Looking straight down, the view direction is parallel to the world's y axis, so no x axis
    // can be formed. Both x and y come out as zero while z and the translation remain valid.
    QvCameraData down = LookAt({0, 10, 0}, {0, 0, 0}, {});
    down.aim.twist = 0;
    const struct {
        const char* what;
        uint32_t kind;
        QvCameraData data;
        QvVector x, y, z, t;
    } cases[] = {
        {"up vector", QV_CAMERA_UP_VECTOR, LookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0}),
         {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -10}},
        {"up vector not normalised, looking along +x", QV_CAMERA_UP_VECTOR,
         LookAt({2, 0, 0}, {5, 0, 0}, {0, 3, 0}), {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 2}},
        {"target = eye: zero axes", QV_CAMERA_UP_VECTOR, LookAt({1, 2, 3}, {1, 2, 3}, {0, 1, 0}),
         {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"up point", QV_CAMERA_UP_POINT, LookAt({1, 2, 3}, {1, 2, -7}, {1, 7, 3}), {1, 0, 0},
         {0, 1, 0}, {0, 0, 1}, {-1, -2, -3}},
        // Rz(-twist) after the look-at: the x row becomes y, the y row -x.
        {"twist a quarter turn", QV_CAMERA_TWIST, twist, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1},
         {0, 0, -10}},
        {"twist kind looking straight down: zero x", QV_CAMERA_TWIST, down, {0, 0, 0},
         {0, 0, 0}, {0, 1, 0}, {0, 0, -10}},
    };
    for (const auto& c : cases) {
        QvCameraData data = c.data;
        const QvCamera camera = {c.kind, &data};
        QvMatrix m;
        qvCameraViewMatrix(&m, &camera);
        ExpectVec(Row(m, 0), c.x, c.what);
        ExpectVec(Row(m, 1), c.y, c.what);
        ExpectVec(Row(m, 2), c.z, c.what);
        ExpectVec(Translation(m), c.t, c.what);
        // The bottom row must stay affine even in the cases whose axes collapse to zero.
        EXPECT_EQ(m.m[3], 0.0f);
        EXPECT_EQ(m.m[15], 1.0f);
    }
}

// The rightmost factor acts first. For order 0 with y and z at a quarter turn, Rz(-90) takes x to
// (0, -1, 0) and Ry leaves it there. In order 1, Ry(-90) comes first and gives (0, 0, 1), which Rz
// leaves alone.
TEST(QvCameraView, EulerOrdersMapWorldXAsTheirProducts) {
    // View of the world x axis: order 0 = Rx Ry Rz, 1 = Rx Rz Ry, 4 = Rz Rx Ry
    // (negated angles); unknown words behave as 0.
    const struct {
        int32_t order;
        QvAngle ax, ay, az;
        QvVector x;
    } cases[] = {
        {0, 0, 0x4000, 0x4000, {0, -1, 0}}, {1, 0, 0x4000, 0x4000, {0, 0, 1}},
        {4, 0, 0x4000, 0x4000, {0, 0, 1}},  {0, 0x4000, 0, 0x4000, {0, 0, 1}},
        {1, 0x4000, 0, 0x4000, {0, 0, 1}},  {4, 0x4000, 0, 0x4000, {0, -1, 0}},
        {7, 0, 0x4000, 0x4000, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        QvCameraData d = Euler({5, 0, 0}, c.order, c.ax, c.ay, c.az);
        const QvCamera camera = {QV_CAMERA_EULER, &d};
        QvMatrix m;
        qvCameraViewMatrix(&m, &camera);
        // The first column of the matrix is the image of the world x axis.
        ExpectVec({m.m[0], m.m[1], m.m[2]}, c.x, "order");
        // The eye is the origin of eye space.
        QvVector eye;
        qvPointTransform(&eye, &m, &d.eye);
        ExpectVec(eye, {0, 0, 0}, "eye");
    }
    // An unknown kind leaves the matrix as it was. The 7 stands where an identity would have 1, so
    // even a reset to identity would be noticed.
    QvMatrix untouched = kQvMtxIdentity;
    untouched.m[5] = 7;
    QvCameraData d = Euler({}, 0, 0, 0, 0);
    const QvCamera other = {0x123, &d};
    qvCameraViewMatrix(&untouched, &other);
    EXPECT_EQ(untouched.m[5], 7.0f);
}

// An Euler camera has no target, so one is placed a unit ahead of the eye: with zero angles the
// view runs along -z and (1, 2, 3) gives (1, 2, 2). The field of view must come through unchanged.
TEST(QvCameraView, ToLookAtGivesTheViewOfEachKind) {
    QvCameraData euler = Euler({1, 2, 3}, 0, 0, 0, 0);
    euler.fov = 0x1234;
    QvCameraData out;
    std::memset(&out, 0xAB, sizeof out);
    QvCamera camera = {QV_CAMERA_EULER, &euler};
    qvCameraToLookAt(&out, &camera);
    EXPECT_EQ(out.fov, 0x1234);
    ExpectVec(out.aim.target, {1, 2, 2}, "zero-angle Euler target");
    ExpectVec(out.aim.up, {0, 1, 0}, "zero-angle Euler up");

    // The up point lies 3 above the eye, so the converted up vector is (0, 3, 0) normalised to (0,
    // 1, 0).
    QvCameraData point = LookAt({1, 1, 1}, {1, 1, -5}, {1, 4, 1});
    camera = {QV_CAMERA_UP_POINT, &point};
    qvCameraToLookAt(&out, &camera);
    ExpectVec(out.aim.up, {0, 1, 0}, "up point");

    // The converted camera sees as the original does.
    QvCameraData twist = LookAt({0, 0, 10}, {3, 1, 0}, {});
    twist.aim.twist = 0x1800;
    camera = {QV_CAMERA_TWIST, &twist};
    qvCameraToLookAt(&out, &camera);
    QvMatrix a, b;
    qvCameraViewMatrix(&a, &camera);
    const QvCamera converted = {QV_CAMERA_UP_VECTOR, &out};
    qvCameraViewMatrix(&b, &converted);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(a.m[k], b.m[k], 1e-4f) << k;
}

TEST(QvCameraView, SizesAndProjection) {
    EXPECT_EQ(qvCameraDataSize(QV_CAMERA_EULER), 48);
    EXPECT_EQ(qvCameraDataSize(QV_CAMERA_TWIST), 48);
    EXPECT_EQ(qvCameraDataSize(QV_CAMERA_UP_VECTOR), 56);
    EXPECT_EQ(qvCameraDataSize(QV_CAMERA_UP_POINT), 56);
    // An unknown kind counts as the larger size.
    EXPECT_EQ(qvCameraDataSize(7), 56);
    QvCameraData d = LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    QvCamera camera = {QV_CAMERA_UP_VECTOR, &d};
    QvMatrix m, expected;
    qvCameraProjection(&m, &camera);
    qvMtxPerspective(&expected, d.fov, d.aspect, d.nearDist, d.farDist);
    EXPECT_EQ(0, std::memcmp(&m, &expected, sizeof m));
    // For an unknown kind the projection ignores the lens values, although the data still holds
    // them, and is built from zeros.
    camera.kind = 5;
    qvCameraProjection(&m, &camera);
    qvMtxPerspective(&expected, 0, 0, 0, 0);
    EXPECT_EQ(0, std::memcmp(&m, &expected, sizeof m));
}

TEST(QvCameraEdit, OrbitDollyAndMove) {
    QvCameraData d = LookAt({3, 1, 2}, {2, 1, 2}, {0, 1, 0});
    // The eye starts at (1, 0, 0) from the target. A quarter turn about y takes that to (0, 0,
    // -1), giving (2, 1, 1).
    qvCameraOrbitY(&d, 0x4000);
    ExpectVec(d.eye, {2, 1, 1}, "orbit by a quarter turn");

    d = LookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    qvCameraDollyEye(&d, 10);
    ExpectVec(d.eye, {0, 0, 0}, "full dolly");
    // Eye and target now coincide because the dolly before covered the full distance, so there is
    // no direction to move along and the eye stays put.
    qvCameraDollyEye(&d, 3);  // eye on the target: no direction
    ExpectVec(d.eye, {0, 0, 0}, "dolly without direction");

    d = LookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    qvCameraDollyTarget(&d, 4);
    ExpectVec(d.aim.target, {0, 0, 4}, "target dolly");
    // Starts from the target at z = 4 left by the dolly. The step is 1 * (-1, 0, 0) + 2 * (0, 1,
    // 0) + 3 * (0, 0, -1) = (-1, 2, -3), added to eye and target alike, so the view direction is
    // kept.
    qvCameraMove(&d, 1, 2, 3);  // side = up x forward = (-1, 0, 0)
    ExpectVec(d.eye, {-1, 2, 7}, "move eye");
    ExpectVec(d.aim.target, {-1, 2, 1}, "move target");

    d = LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    qvCameraYaw(&d, 0x4000);
    ExpectVec(d.aim.target, {1, 0, 0}, "yaw right");
    d = LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    qvCameraPitch(&d, 0x4000);
    ExpectVec(d.aim.target, {0, 1, 0}, "pitch up");
    d = LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    qvCameraRoll(&d, 0x4000);
    ExpectVec(d.aim.up, {1, 0, 0}, "roll");
    d = LookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    // The up vector turns with the eye. Above the target, looking down, the old up would be
    // parallel to the view.
    qvCameraOrbitPitch(&d, 0x4000);
    ExpectVec(d.eye, {0, 5, 0}, "orbit over the top");
    ExpectVec(d.aim.up, {0, 0, -1}, "orbit turns up");
    // Height is left out of the direction: (3, 4) in x and z has length 5, so a distance of 10
    // adds (6, 8) and y stays 7.
    d = LookAt({1, 7, 0}, {4, 0, 4}, {0, 1, 0});
    qvCameraAdvanceXZ(&d, 10);
    ExpectVec(d.eye, {7, 7, 8}, "advance on the ground plane");
}

// Camera motion.

const QvMotion* Motion(MotionBuilder& b) { return b.Build(); }

// The motion lacks the camera flag, so its eye channel must not be applied. The record still has
// to be complete, with `data` pointing at its own area and not at the source.
TEST(QvCameraMotion, WithoutBitOneTheOutputCopiesTheSource) {
    QvCameraData src = LookAt({1, 2, 3}, {4, 5, 6}, {0, 1, 0});
    const QvCamera camera = {QV_CAMERA_UP_VECTOR, &src};
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, 10);
    b.Add<QvMotionKeyTriple>({0x700, QV_KEY_STEP, 0},
                             {{0, {.f = {9, 9, 9}}}});
    QvCameraRecord out;
    std::memset(&out, 0xCD, sizeof out);
    qvCameraMotionApply(&out, &camera, Motion(b), 5.0f);
    EXPECT_EQ(out.camera.kind, uint32_t(QV_CAMERA_UP_VECTOR));
    EXPECT_EQ(out.camera.data, &out.area);
    EXPECT_EQ(0, std::memcmp(&out.area, &src, 56));
}

TEST(QvCameraMotion, ChannelRules) {
    using Spec = MotionBuilder::ChannelSpec;
    // All of these are read at frame 5, halfway through: the eye gives (5, 10, 15), target x gives
    // -5, up y gives 2 and the near distance gives 3. The field of view takes an integer key,
    // marked by 0x8.
    MotionBuilder b(QV_MOTION_CAMERA | QV_MOTION_PLAY_CLAMP, 0, 10);
    b.Add<QvMotionKeyTriple>({0x700, QV_KEY_LINEAR, 0},
                             {{0, {.f = {0, 0, 0}}}, {10, {.f = {10, 20, 30}}}});
    b.Add<QvMotionKeyWord>({0x40000, QV_KEY_LINEAR, 0}, {{0, {.f = 0}}, {10, {.f = -10}}});
    b.Add<QvMotionKeyWord>({0x4000000, QV_KEY_LINEAR, 0}, {{0, {.f = 0}}, {10, {.f = 4}}});
    b.Add<QvMotionKeyWord>({0x10000000 | 0x8, QV_KEY_STEP, 0}, {{0, {.i = 0x3000}}});
    b.Add<QvMotionKeyWord>({0x20000000, QV_KEY_LINEAR, 0}, {{0, {.f = 2}}, {10, {.f = 4}}});
    // Writes nothing: inactive window, inactive own mapping, triple target
    // with Bezier keys, a twist on an up-vector camera, an up point on an
    // up-vector camera.
    Spec late{0x40000000, QV_KEY_STEP, 0};
    // Active from frame 8, so it is still silent at frame 5.
    late.activeStart = 8;
    b.Add<QvMotionKeyWord>(late, {{0, {.f = 999}}});
    // This channel has its own play mode and range, once over 0 to 2, which replace the clamping
    // of the motion. Frame 5 is past its end.
    Spec once{0x80000000u, QV_KEY_STEP, 0, QV_MOTION_PLAY_ONCE, 0, 2};
    b.Add<QvMotionKeyWord>(once, {{0, {.f = 999}}});
    b.Add<QvMotionKeyBezier>({0x1C0000, QV_KEY_BEZIER, 0}, {{0, {.f = 999}, 0, 0, 0, 0}});
    b.Add<QvMotionKeyWord>({0x200000 | 0x8, QV_KEY_STEP, 0}, {{0, {.i = 999}}});
    b.Add<QvMotionKeyTriple>({0x1C00000, QV_KEY_STEP, 0}, {{0, {.f = {9, 9, 9}}}});
    const QvMotion* motion = Motion(b);
    ASSERT_NE(motion, nullptr);

    QvCameraData src = LookAt({1, 2, 3}, {4, 5, 6}, {0, 1, 0});
    const QvCamera camera = {QV_CAMERA_UP_VECTOR, &src};
    QvCameraRecord out;
    qvCameraMotionApply(&out, &camera, motion, 5.0f);
    // Starting from the source makes the whole-record comparison also catch any channel that
    // should have written nothing.
    QvCameraData expected = src;
    expected.eye = {5, 10, 15};
    expected.aim.target.x = -5;
    expected.aim.up.y = 2;  // up vector y
    expected.fov = 0x3000;
    expected.nearDist = 3;
    EXPECT_EQ(0, std::memcmp(&out.area, &expected, sizeof expected));

    // Kind 0xFF: the twist from sign-extended 16-bit keys; 16-bit keys with
    // the Bezier type leave the field of view.
    MotionBuilder t(QV_MOTION_CAMERA | QV_MOTION_PLAY_CLAMP, 0, 10);
    // Read without its sign, this key would come out as 65236.
    t.Add<QvMotionKeyShort>({0x200000 | 0x10, QV_KEY_STEP, 0}, {{0, -300}});
    t.Add<QvMotionKeyHermiteShort>({0x10000000 | 0x10, QV_KEY_BEZIER, 0}, {{0, 5, 0, 0}});
    QvCameraData twist = src;
    // Differs from the key, so the result shows that the channel was applied.
    twist.aim.twist = 77;
    const QvCamera twistCamera = {QV_CAMERA_TWIST, &twist};
    qvCameraMotionApply(&out, &twistCamera, Motion(t), 1.0f);
    EXPECT_EQ(out.area.aim.twist, -300);
    EXPECT_EQ(out.area.fov, src.fov);

    // Euler camera: an angle triple channel.
    MotionBuilder e(QV_MOTION_CAMERA | QV_MOTION_PLAY_CLAMP, 0, 10);
    // Angle triples hold integers although the kind lacks the 0x8 that marks the integer word
    // channels above. Halfway, 100, 200 and 300 give 50, 100 and 150, and the rotation order stays
    // the source's.
    e.Add<QvMotionKeyTriple>({0x3800, QV_KEY_LINEAR, 0},
                             {{0, {.i = {0, 0, 0}}}, {10, {.i = {100, 200, 300}}}});
    QvCameraData euler = Euler({0, 0, 0}, 4, 1, 2, 3);
    const QvCamera eulerCamera = {QV_CAMERA_EULER, &euler};
    qvCameraMotionApply(&out, &eulerCamera, Motion(e), 5.0f);
    EXPECT_EQ(out.area.euler.order, 4);
    EXPECT_EQ(out.area.euler.angles[0], 50);
    EXPECT_EQ(out.area.euler.angles[1], 100);
    EXPECT_EQ(out.area.euler.angles[2], 150);
}

}  // namespace
