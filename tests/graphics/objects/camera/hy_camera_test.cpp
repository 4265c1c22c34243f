// Cameras: defaults, the lazy view matrix and what marks it dirty, moves,
// turns and orbits, mirror views, projection and visibility tests.
#include "graphics/objects/camera/hy_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "graphics/lib/view/qv_view.h"
#include "graphics/objects/screen/hy_screen.h"
#include "tests/graphics/objects/camera/object_manager_scope.h"

namespace {

// Gives each test an object manager and a 640 by 480 screen centred on (320, 240). The screen
// factor is process-wide, so it is set to 1 both before and after a test. TearDown frees the
// screen while m_scope, and with it the manager, is still in place.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok());
        m_screen = std::make_unique<HyScreen>();
        m_screen->SetViewport(0.0f, 0.0f, 640.0f, 480.0f);
        m_screen->SetCenter(320.0f, 240.0f);
        qvViewSetScreenFactorValue(1.0f);
    }
    void TearDown() override {
        qvViewSetScreenFactorValue(1.0f);
        m_screen.reset();
    }

    // Focal length in pixels of the default view angle on the 480-high screen.
    static float Focal() { return 480.0f / (2.0f * std::tan(float(8191 / 2) * 2.0f * float(M_PI) / 65536.0f)); }

    ObjectManagerScope m_scope;
    std::unique_ptr<HyScreen> m_screen;
};

// The coordinates are compared with a tolerance, but w must be exactly 1: the camera's getters
// fill it in even where the setter took three components.
void ExpectVec(const QvVector4& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
    EXPECT_EQ(v.w, 1.0f);
}

bool SameMatrix(const QvMatrix& a, const QvMatrix& b) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.m[i] - b.m[i]) > 1e-5f) return false;
    }
    return true;
}

// The view angle 8191 is just under 45 degrees, as 65536 makes a full turn. The dirty flag starts
// at 1 because no view matrix has been built yet; the first read builds it.
TEST_F(CameraTest, ANewCameraHasTheDefaults) {
    HyCamera camera;
    QvVector4 v;
    camera.GetPosition(&v);
    ExpectVec(v, 0, 0, 0);
    camera.GetTarget(&v);
    ExpectVec(v, 0, 0, 1);
    camera.GetUpVector(&v);
    ExpectVec(v, 0, 1, 0);
    EXPECT_EQ(camera.GetFovy(), 8191);
    EXPECT_EQ(camera.GetAspect(), 1.3333334f);
    EXPECT_EQ(camera.GetNear(), 1.0f);
    EXPECT_EQ(camera.GetFar(), 10000.0f);
    EXPECT_EQ(camera.GetKind(), 383u);
    EXPECT_EQ(camera.GetHolder()->dirty, 1);
    EXPECT_TRUE(camera.OwnsInner());
}

// With the manager gone the constructor cannot get a holder. The camera then reports failure, and
// the calls tried here answer null or 0 instead of reaching through the null holder.
TEST_F(CameraTest, WithoutAnObjectManagerTheCameraFailsAndAnswersZero) {
    HyObjectManager_Destroy();
    HyCamera orphan;
    EXPECT_TRUE(orphan.IsFailed());
    EXPECT_EQ(orphan.GetHolder(), nullptr);
    EXPECT_EQ(orphan.GetViewMatrixPtr(), nullptr);
    EXPECT_EQ(orphan.Invalidate(), 0);
    EXPECT_EQ(orphan.SetReflection(0, 1, 0, 0), 0);
    EXPECT_EQ(orphan.Copy(&orphan), 0);
}

// The lens setters leave a view matrix that no record gave (here a mirror
// view) in place; a setter of the eye makes the next read rebuild it.
TEST_F(CameraTest, LensSettersKeepTheCachedViewAndPoseSettersRebuildIt) {
    HyCamera camera;
    // Copied by value, since the pointer leads to the cached matrix, which SetReflection replaces.
    // The ASSERT_FALSE below makes sure the two views differ, as otherwise the later comparisons
    // would prove nothing.
    const QvMatrix plain = *camera.GetViewMatrixPtr();
    ASSERT_EQ(camera.SetReflection(0.0f, 1.0f, 0.0f, 0.0f), 1);
    const QvMatrix mirrored = *camera.GetViewMatrixPtr();
    ASSERT_FALSE(SameMatrix(plain, mirrored));
    camera.SetFovy(4000);
    camera.SetAspect(1.0f);
    camera.SetNear(2.0f);
    camera.SetFar(50.0f);
    EXPECT_TRUE(SameMatrix(*camera.GetViewMatrixPtr(), mirrored));
    // The position is the one the camera already has, so the rebuilt view equals the plain one.
    // Writing an unchanged value is still enough to drop the mirror view.
    camera.SetPositionXYZ(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(SameMatrix(*camera.GetViewMatrixPtr(), plain));
}

TEST_F(CameraTest, EverySetterOfThePoseMarksTheViewDirty) {
    HyCamera camera;
    const QvVector v{1.0f, 2.0f, 3.0f};
    const QvAngle angles[3] = {100, 200, 0};
    QvMatrix m = kQvMtxIdentity;
    // The lambdas capture nothing, so they convert to plain function pointers of one signature and
    // can share a table; each uses only the arguments it needs. A new setter of the pose belongs
    // here as well.
    void (*const setters[])(HyCamera&, const QvVector&, const QvAngle*, const QvMatrix&) = {
        [](HyCamera& c, const QvVector& p, const QvAngle*, const QvMatrix&) { c.SetTarget(&p); },
        [](HyCamera& c, const QvVector& p, const QvAngle*, const QvMatrix&) { c.SetUpVector(&p); },
        [](HyCamera& c, const QvVector&, const QvAngle*, const QvMatrix&) { c.SetRoll(300); },
        [](HyCamera& c, const QvVector&, const QvAngle*, const QvMatrix&) { c.AddRoll(300); },
        [](HyCamera& c, const QvVector&, const QvAngle* a, const QvMatrix&) { c.SetTargetByAngles(a, 5.0f); },
        [](HyCamera& c, const QvVector&, const QvAngle*, const QvMatrix& mt) { c.LookAlongMatrix(&mt, 3.0f); },
        [](HyCamera& c, const QvVector&, const QvAngle*, const QvMatrix&) { c.MoveLocalEye(1, 0, 0); },
        [](HyCamera& c, const QvVector&, const QvAngle*, const QvMatrix&) { c.TurnY(500); },
        [](HyCamera& c, const QvVector&, const QvAngle*, const QvMatrix&) { c.OrbitX(500); },
    };
    for (auto* set : setters) {
        // Reading the view clears the flag, so a 1 afterwards can come only from the setter under
        // test. The camera is not reset between rounds and its pose builds up, which is why only
        // the flag is checked and not the matrix.
        camera.GetViewMatrixPtr();
        ASSERT_EQ(camera.GetHolder()->dirty, 0);
        set(camera, v, angles, m);
        EXPECT_EQ(camera.GetHolder()->dirty, 1);
    }
}

// The view runs along -z, so a roll turns the up vector within the xy plane: a quarter turn takes
// it from y onto x. The checks use absolute values because they leave the sense of the turn open.
TEST_F(CameraTest, RollSetsTheUpVectorAndIsKeptBesideTheRecord) {
    HyCamera camera;
    camera.SetPositionXYZ(0, 0, 0);
    camera.SetTargetXYZ(0, 0, -10);
    camera.SetRoll(0x4000);
    EXPECT_EQ(camera.GetRoll(), 0x4000);
    QvVector4 up;
    camera.GetUpVector(&up);
    EXPECT_NEAR(std::fabs(up.x), 1.0f, 1e-4f);
    EXPECT_NEAR(up.y, 0.0f, 1e-4f);
    // The library's roll of the record and its twist form turn in opposite
    // senses; the holder's roll only adds up.
    camera.AddRoll(-0x4000);
    EXPECT_EQ(camera.GetRoll(), 0);
    camera.GetUpVector(&up);
    EXPECT_NEAR(std::fabs(up.y), 1.0f, 1e-4f);
}

TEST_F(CameraTest, MovesTurnsAndOrbitsKeepWhatTheyShould) {
    HyCamera camera;
    camera.SetPositionXYZ(0, 0, 10);
    camera.SetTargetXYZ(0, 0, 0);
    camera.SetUpVectorXYZ(0, 1, 0);
    QvVector4 eye, target;

    camera.MoveLocalEye(0.0f, 0.0f, 4.0f);  // forward, toward the target
    camera.GetPosition(&eye);
    camera.GetTarget(&target);
    ExpectVec(eye, 0, 0, 6);
    ExpectVec(target, 0, 0, 0);

    // The last two arguments choose what moves: 0 keeps the eye, 1 shifts the target. Looking down
    // -z with y up, the camera's own x is world x, so the target goes to (1, 0, 0).
    camera.MoveEx(1.0f, 0.0f, 0.0f, 0, 1);
    camera.GetPosition(&eye);
    camera.GetTarget(&target);
    ExpectVec(eye, 0, 0, 6);
    ExpectVec(target, 1, 0, 0);

    // Undoes the shift of the target, so the eye is again exactly 6 away and straight in front of
    // it. The turn must keep that distance, which the hypot check measures.
    camera.SetTargetXYZ(0, 0, 0);
    camera.TurnY(0x4000);  // a quarter turn about the eye
    camera.GetPosition(&eye);
    camera.GetTarget(&target);
    ExpectVec(eye, 0, 0, 6);
    EXPECT_NEAR(std::hypot(target.x - eye.x, target.z - eye.z), 6.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(target.x), 6.0f, 1e-4f);

    camera.SetTargetXYZ(0, 0, 0);
    // The counterpart of TurnY: the target stays and the eye moves round it at distance 6, from
    // (0, 0, 6) to x = 6 or -6 with z = 0.
    camera.OrbitY(0x4000);  // a quarter turn about the target
    camera.GetPosition(&eye);
    camera.GetTarget(&target);
    ExpectVec(target, 0, 0, 0);
    EXPECT_NEAR(std::fabs(eye.x), 6.0f, 1e-4f);
    EXPECT_NEAR(eye.z, 0.0f, 1e-4f);
}

TEST_F(CameraTest, CopyTakesTheWholeHolderButKeepsItsOwnRecord) {
    HyCamera a, b;
    a.SetPositionXYZ(1, 2, 3);
    a.SetRoll(77);
    a.SetFovy(5000);
    ASSERT_EQ(b.Copy(&a), 1);
    // The holder refers to the record inside itself. A plain copy of its bytes would leave b
    // pointing at a's record, so that changes to a would show in b and the pointer would outlive
    // a.
    EXPECT_EQ(b.GetRecord(), &b.GetHolder()->data);
    QvVector4 eye;
    b.GetPosition(&eye);
    ExpectVec(eye, 1, 2, 3);
    EXPECT_EQ(b.GetRoll(), 77);
    EXPECT_EQ(b.GetFovy(), 5000);
    EXPECT_EQ(b.Copy(nullptr), 0);
    HyCamera c(&a);
    c.GetPosition(&eye);
    ExpectVec(eye, 1, 2, 3);
}

// In the twist form the roll comes from aim.twist. An unknown form must leave the camera
// untouched, so the view angle of 1 put into the record before the second call must not arrive.
TEST_F(CameraTest, SetFromRecordTakesKnownFormsOnly) {
    HyCamera camera;
    QvCameraData data{};
    data.fov = 6000;
    data.aspect = 2.0f;
    data.nearDist = 0.5f;
    data.farDist = 100.0f;
    data.eye = {0, 0, 5};
    data.aim.target = {0, 0, 0};
    data.aim.twist = 123;
    camera.SetFromRecord(QV_CAMERA_TWIST, &data);
    EXPECT_EQ(camera.GetRoll(), 123);
    EXPECT_EQ(camera.GetFovy(), 6000);
    EXPECT_EQ(camera.GetAspect(), 2.0f);
    data.fov = 1;
    camera.SetFromRecord(12345, &data);
    EXPECT_EQ(camera.GetFovy(), 6000);
}

// The camera stores the vertical angle, so a horizontal one is converted on entry as 2 *
// atan(tan(h / 2) / aspect), and the aspect has to be set first. For 90 degrees and aspect 2 that
// is 2 * atan(0.5) = 53.13 degrees, about 9672 units. The tolerance of 2 covers rounding to whole
// units.
TEST_F(CameraTest, HorizontalViewAngleWithAspectOneIsTheVerticalOne) {
    HyCamera camera;
    camera.SetAspect(1.0f);
    for (QvAngle angle : {2000, 8191, 12000}) {
        camera.SetHorizontalFov(angle);
        EXPECT_NEAR(camera.GetFovy(), angle, 2) << angle;
    }
    camera.SetAspect(2.0f);
    camera.SetHorizontalFov(0x4000);  // tan 45 / 2 = 0.5
    EXPECT_NEAR(camera.GetFovy(), 2 * 65536.0 * std::atan(0.5) / (2 * M_PI), 2);
}

// The near limit is inclusive: depth 2.0 projects and 1.999 does not. A point on the view axis
// lands on the screen centre. The outputs are set back to -1 before the second call so that a
// stray write would show.
TEST_F(CameraTest, APointAtNearProjectsAndOneNearerDoesNot) {
    HyCamera camera;
    camera.SetNear(2.0f);
    float x = -1.0f, y = -1.0f;
    const QvVector atNear{0.0f, 0.0f, 2.0f};
    EXPECT_EQ(camera.ProjectPoint(&atNear, &x, &y, m_screen.get()), 1);
    EXPECT_NEAR(x, 320.0f, 1e-3f);
    EXPECT_NEAR(y, 240.0f, 1e-3f);
    x = y = -1.0f;
    const QvVector nearer{0.0f, 0.0f, 1.999f};
    EXPECT_EQ(camera.ProjectPoint(&nearer, &x, &y, m_screen.get()), 0);
    EXPECT_EQ(x, -1.0f);  // nothing written
    const QvVector beyondFar{0.0f, 0.0f, 10001.0f};
    EXPECT_EQ(camera.IsPointVisible(&beyondFar, m_screen.get()), 0);
}

// The default camera looks along +z, so world +x is the screen's left.
TEST_F(CameraTest, ProjectionFollowsTheViewAngleAndTheScreenFactor) {
    HyCamera camera;
    const QvVector p{1.0f, 1.0f, 10.0f};
    // About 579.6 pixels, so at depth 10 an offset of 1 covers 57.96 pixels and the point lands
    // near (262, 182) with factor 1.
    const float f = Focal();
    struct Case {
        float factor;
        // The scale is the inverse of the screen factor, so 2 halves the offset from the centre. A
        // factor of zero or very near it counts as 1, which avoids dividing by it.
        float scale;
    } cases[] = {{1.0f, 1.0f}, {2.0f, 0.5f}, {0.0f, 1.0f}, {0.0000001f, 1.0f}};
    for (const Case& c : cases) {
        qvViewSetScreenFactorValue(c.factor);
        QvVector4 out{};
        EXPECT_EQ(camera.ProjectPointVec(&p, &out, m_screen.get()), 1) << c.factor;
        EXPECT_NEAR(out.x, 320.0f - c.scale * f / 10.0f, 1e-2f) << c.factor;
        EXPECT_NEAR(out.y, 240.0f - c.scale * f / 10.0f, 1e-2f) << c.factor;
        EXPECT_EQ(out.w, 1.0f);
    }
    qvViewSetScreenFactorValue(1.0f);
    // Lands at about 320 - 5796 = -5476, far left of the viewport. The call returns 0 but still
    // writes x, unlike a point nearer than near, and it accepts null for the y output.
    const QvVector outside{100.0f, 0.0f, 10.0f};
    float x = 0.0f;
    EXPECT_EQ(camera.ProjectPoint(&outside, &x, nullptr, m_screen.get()), 0);
    EXPECT_LT(x, 0.0f);  // written although outside the viewport
    EXPECT_EQ(camera.ProjectPoint(&p, &x, nullptr, nullptr), 0);  // no screen anywhere
}

// At depth 10 the view reaches about 4.1 up and 5.5 to the side. A centre at y = 30 is therefore
// some 24 from the top plane, out of reach for radius 1 but not for radius 30. The answer is only
// yes or no: touching a limit counts as visible.
TEST_F(CameraTest, SphereTestIsConservative) {
    HyCamera camera;
    struct Case {
        QvVector centre;
        float radius;
        int visible;
    } cases[] = {
        {{0, 0, 10}, 1.0f, 1},
        {{0, 0, 0.5f}, 1.0f, 1},     // reaches past near
        {{0, 0, -5}, 1.0f, 0},       // behind the eye
        {{0, 0, 10002}, 1.0f, 0},    // beyond far
        {{0, 0, 10000.5f}, 1.0f, 1}, // straddles far
        {{0, 30, 10}, 1.0f, 0},      // far above
        {{0, 30, 10}, 30.0f, 1},     // large enough to reach in
        {{40, 0, 10}, 1.0f, 0},      // far to the side
    };
    for (const Case& c : cases) {
        EXPECT_EQ(camera.IsSphereVisible(&c.centre, c.radius, m_screen.get()), c.visible)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z << " r " << c.radius;
    }
}

TEST_F(CameraTest, AReflectionMirrorsAPointThroughAUnitNormalPlane) {
    HyCamera camera;
    camera.SetPositionXYZ(0, 5, 10);
    camera.SetTargetXYZ(0, 5, 0);
    // Taken by value before SetReflection overwrites the cached matrix. The test then compares p
    // through the mirror view with its mirror image through this plain view; y = 7 reflected in y
    // = 2 is 2 * 2 - 7 = -3.
    const QvMatrix view = *camera.GetViewMatrixPtr();
    ASSERT_EQ(camera.SetReflection(0.0f, 1.0f, 0.0f, -2.0f), 1);  // the plane y = 2
    const QvVector p{1.0f, 7.0f, 3.0f}, mirrored{1.0f, -3.0f, 3.0f};
    QvVector a, b;
    qvPointTransform(&a, camera.GetViewMatrixPtr(), &p);
    qvPointTransform(&b, &view, &mirrored);
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
    // The mirror view is stored as an up-to-date cache. If the flag were set, the next read would
    // rebuild the plain view from the pose and lose the reflection.
    EXPECT_EQ(camera.GetHolder()->dirty, 0);

    // A plane given with a longer normal mirrors the same way.
    QvMatrix unit, scaled;
    ASSERT_EQ(HyReflectionMatrix(&unit, 0, 1, 0, -2), 1);
    // Both the normal and the distance are divided by the normal's length: (0, 3, 0, -6) over 3 is
    // (0, 1, 0, -2).
    ASSERT_EQ(HyReflectionMatrix(&scaled, 0, 3, 0, -6), 1);
    EXPECT_TRUE(SameMatrix(unit, scaled));
    // A zero normal describes no plane and has no length to divide by, so the function answers 0.
    EXPECT_EQ(HyReflectionMatrix(&unit, 0, 0, 0, 1), 0);
}

}  // namespace
