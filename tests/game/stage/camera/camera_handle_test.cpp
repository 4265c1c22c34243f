// The camera handle: default target and its freezing, the scene target of
// flag-2 missions, floor and wall tests, the step toward a goal, area
// conversions and the module reset.
#include "game/chara/player_sync/player_sync.h"
#include "game/stage/camera/camera_vec.h"
#include "game/stage/scene/scene_table.h"
#include "tests/game/stage/camera/camera_fixture.h"
#include "tests/support/bg_ctrl_rig.h"

namespace CameraFixture {
namespace {

// Checks the camera handle by calling its functions directly on cameras the fixture made, without
// running camera frames, so each result follows from one call. Characters are placed by hand to
// serve as eye and target, and floors and walls are single flat squares. Flags, target players and
// the view offset are kept between calls, so the cases set or clear them before each check.
// Creating a second camera task resets that state, so cameras must be made before it is set.
TEST_F(CameraTest, DefaultPointsFromTheCharactersParts) {
    TCamera* camera = AddCamera(0);
    AddChara(0, 1, 2, 3);
    AddChara(1, 10, 0, 40);
    QvVector4 eye, target;
    // The eye comes from the camera's own character and the target from the rival, so a mix-up
    // would show in x and z. The fixture puts all body parts at the character's position, which is
    // why the eye's y is simply 2.
    camera->GetDefaultEyeTarget(&eye, &target, 2, 0);
    EXPECT_FLOAT_EQ(eye.x, 1.0f);
    EXPECT_FLOAT_EQ(eye.y, 2.0f);
    EXPECT_FLOAT_EQ(target.z, 40.0f);
    EXPECT_FLOAT_EQ(target.y, 18.0f);  // part 0: 18 above the ground (no floor: y = 0)
    const QvVector4 offset = CamVec::Make(0, 5, 0);
    TCamera::SetViewParam(nullptr, &offset);
    // The eye pointer may be null when only the target is wanted. The view offset is added to the
    // usual height: 18 + 5 = 23.
    camera->GetDefaultEyeTarget(nullptr, &target, 2, 0);
    EXPECT_FLOAT_EQ(target.y, 23.0f);
}

TEST_F(CameraTest, DefaultTargetFreezesWhileKeepBitsAndNoSnap) {
    TCamera* camera = AddCamera(0);
    AddChara(0, 0, 0, 0);
    TestChara* rival = AddChara(1, 0, 0, 50);
    struct Case {
        uint32_t flags;
        bool follows;
    } cases[] = {{0, true}, {CAM_FLAG_KEEP_TARGET, false}, {CAM_FLAG_NOT_AIMABLE, false},
                 {CAM_FLAG_KEEP_TARGET | CAM_FLAG_SNAP, true}, {CAM_FLAG_NOT_AIMABLE | CAM_FLAG_SNAP, true}};
    float z = 50.0f;
    for (const Case& c : cases) {
        // The flags of the previous case are cleared first, so this call follows the rival and
        // stores a fresh target to freeze. In the second case it stores z = 60, the rival then
        // moves to 70, and the kept target must still read 60. With the snap flag set as well, the
        // target follows again.
        camera->SetFlags(0, 0);
        QvVector4 target;
        camera->GetDefaultTarget(&target, 0, 0, 3);
        camera->SetFlags(0, c.flags);
        z += 10.0f;
        rival->Place(0, 0, z);
        camera->GetDefaultTarget(&target, 0, 0, 3);
        EXPECT_FLOAT_EQ(target.z, c.follows ? z : z - 10.0f) << c.flags;
    }
}

TEST_F(CameraTest, FlagTwoMissionMakesSlotZeroLookAtTheSceneTarget) {
    // Declared before the assertion, so its destructor removes the synchronisation block and
    // resets the scene even if the test returns early.
    StoryMission mission;
    const float point[4] = {7, 8, 9, 1};
    ASSERT_TRUE(LookAtTheScenePoint(point));
    TCamera* camera0 = AddCamera(0);
    TCamera* camera1 = AddCamera(1);
    AddChara(0, 0, 0, 100);
    AddChara(1, 0, 0, -100);
    QvVector4 target;
    // The rival stands at z = -100, so a z of 9 can only come from the scene point. The second
    // camera shows that the mission flag leaves slot 1 on its normal target.
    camera0->GetDefaultTarget(&target, 0, 0, 3);
    EXPECT_FLOAT_EQ(target.x, 7.0f);
    EXPECT_FLOAT_EQ(target.z, 9.0f);
    camera1->GetDefaultTarget(&target, 0, 0, 3);  // slot 1 looks at player 0
    EXPECT_FLOAT_EQ(target.z, 100.0f);
}

TEST_F(CameraTest, FloorTestRaisesOnlyALowerPoint) {
    TCamera* camera = AddCamera(0);
    AddFloor(5);
    struct Case {
        float y;
        uint32_t flags;
        float expected;
    } cases[] = {
        {6, 0, 7},                     // below floor + 2: raised
        {9, 0, 9},                     // above: unchanged
        {6, CAM_FLAG_NO_FLOOR, 6},     // never under 0x80
        {-20, 0, 2},                   // no floor above 10 over it: ground 0
    };
    for (const Case& c : cases) {
        camera->SetFlags(0, c.flags);
        QvVector4 p = CamVec::Make(1, c.y, 1);
        // The second argument is the clearance above the floor. With the floor at 5 a point at 6
        // is raised to 5 + 2 = 7. From -20 the floor is 25 higher, beyond the reach of 10, so the
        // ground at 0 counts and gives 2.
        camera->FloorTest(&p, 2.0f);
        EXPECT_FLOAT_EQ(p.y, c.expected) << c.y << " " << c.flags;
    }
}

TEST_F(CameraTest, FloorSweepStopsAboveTheFloor) {
    TCamera* camera = AddCamera(0);
    AddFloor(0);
    const QvVector4 from = CamVec::Make(0, 10, 0);
    // The sweep rewrites the end point in place, so it has to be set again before the second call.
    // The path from 10 to -10 crosses the floor at 0 and is stopped 2 above it, a clearance the
    // sweep applies by itself.
    QvVector4 to = CamVec::Make(0, -10, 0);
    camera->FloorSweep(&from, &to);
    EXPECT_FLOAT_EQ(to.y, 2.0f);
    camera->SetFlags(0, CAM_FLAG_NO_FLOOR);
    to = CamVec::Make(0, -10, 0);
    camera->FloorSweep(&from, &to);
    EXPECT_FLOAT_EQ(to.y, -10.0f);
}

TEST_F(CameraTest, WallSweepKeepsTheHeight) {
    TCamera* camera = AddCamera(0);
    AddWall(0);
    const QvVector4 from = CamVec::Make(3, 4, 20);
    QvVector4 to = CamVec::Make(3, -7, -20);
    // The path crosses the wall at z = 0 and is stopped 2 short of it, on the side it came from.
    // Only the horizontal part is pulled back: y stays at the wanted -7 even though the path is
    // cut.
    camera->WallSweep(&from, &to);
    EXPECT_FLOAT_EQ(to.y, -7.0f);
    EXPECT_NEAR(to.z, 2.0f, 1e-4f);
    camera->SetFlags(0, CAM_FLAG_NO_WALL);
    to = CamVec::Make(3, -7, -20);
    camera->WallSweep(&from, &to);
    EXPECT_FLOAT_EQ(to.z, -20.0f);
    camera->SetFlags(0, 0);
    to = from;  // no length: nothing
    camera->WallSweep(&from, &to);
    EXPECT_FLOAT_EQ(to.z, 20.0f);
}

TEST_F(CameraTest, StepTowardLandsOnlyWhenNearInDistanceAndDirection) {
    struct Case {
        const char* what;
        QvVector4 current, goal;
        int result;
        float x;
    } cases[] = {
        {"1.5 away within 2 degrees: moves by t", {100, 0, 0, 1}, {101.5f, 0, 0, 1}, 1, 100.375f},
        {"0.5 away within 2 degrees: lands", {100, 0, 0, 1}, {100.5f, 0, 0, 1}, 0, 100.5f},
        {"0.5 away but 28 degrees apart: moves", {1, 0, 0, 1}, {1, 0.5f, 0, 1}, 1, 1.0f},
    };
    for (const Case& c : cases) {
        QvVector4 out;
        // A result of 1 means still moving and 0 means the goal was reached and copied. In the
        // first case a quarter of 1.5 is added, giving 100.375. In the third, x is 1 at both ends,
        // so only the result tells moving from landing; the angle is taken between the two vectors
        // from the origin.
        EXPECT_EQ(TCameraHandle::StepToward(&out, &c.current, &c.goal, 0.25f), c.result) << c.what;
        EXPECT_FLOAT_EQ(out.x, c.x) << c.what;
    }
}

TEST_F(CameraTest, ScreenRateGrowsWithScreenDistanceAndMovingTime) {
    TCamera* camera = AddCamera(0);
    HyCamera* game = camera->GetGameCamera();
    const QvVector4 eye = CamVec::Make(0, 0, 100), centre = CamVec::Make(0, 0, 0);
    game->Set(CamVec::AsVec(eye), CamVec::AsVec(centre), 0);
    const QvVector4 near = CamVec::Make(1, 0, 0), far = CamVec::Make(30, 0, 0), behind = CamVec::Make(0, 0, 200);
    // With both points equal the distance adds nothing and only the time counts: 0 gives 0 and
    // 1000 gives 0.5. The point at z = 200 lies behind the eye at z = 100, has no usable screen
    // position, and gives the full rate of 1.
    const float still = camera->ScreenRate(&centre, &centre, 0.0f);
    EXPECT_FLOAT_EQ(still, 0.0f);
    EXPECT_FLOAT_EQ(camera->ScreenRate(&centre, &centre, 1000.0f), 0.5f);
    EXPECT_GT(camera->ScreenRate(&far, &centre, 0.0f), camera->ScreenRate(&near, &centre, 0.0f));
    EXPECT_FLOAT_EQ(camera->ScreenRate(&behind, &centre, 0.0f), 1.0f);
}

TEST_F(CameraTest, AreaMatrixMovesLocalPointsAndNullControlIsIdentity) {
    // The factory's first platform carries area 1 along -z.
    BGCtrlRig background;
    background.Build(6)->StartSound();
    background.Frames(10);
    const float dz = TBGCtrl::GetMatrix(1)->m[14];
    // Guards the checks below: with a shift near zero they would pass even if no matrix were
    // applied.
    ASSERT_LT(dz, -9.0f);
    TCamera* camera = AddCamera(0);
    // The last argument puts the character in area 1, and the camera uses the matrix of its
    // character's area.
    AddChara(0, 0, 0, 0, 0, 1);
    QvVector4 p = CamVec::Make(1, 2, 3);
    camera->PointToWorld(&p);
    EXPECT_FLOAT_EQ(p.z, 3.0f + dz);
    camera->PointToLocal(&p);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
    QvVector4 v = CamVec::Make(0, 0, 1);
    // A direction takes no shift from the matrix, so z stays 1 where a point would move by dz.
    camera->VectorToWorld(&v);
    EXPECT_FLOAT_EQ(v.z, 1.0f);
    const QvVector4 eye = CamVec::Make(5, 6, 7);
    // The eye is given in area coordinates, but the Game camera holds world ones, hence 7 + dz.
    camera->SetEye(&eye);
    EXPECT_FLOAT_EQ(Eye(camera->GetGameCamera()).z, 7.0f + dz);
    background.Remove();  // no control: the identity
    p = CamVec::Make(1, 2, 3);
    camera->PointToWorld(&p);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
}

TEST_F(CameraTest, SecondCameraTaskResetsTheModule) {
    TCamera* camera0 = AddCamera(0);
    camera0->SetFlags(0, CAM_FLAG_SNAP | CAM_FLAG_NO_WALL);
    TCameraHandle::SetTargetPlayerOf(0, 2);
    EXPECT_EQ(camera0->GetTargetPlayer(), 2);
    EXPECT_EQ(camera0->SetFlags(~0u, 0x40), 0x40u);
    // Making the task for slot 1 clears the flags and target choices of all slots, so slot 0 loses
    // its settings too. Its target goes from 2 back to the default rival, 1.
    AddCamera(1);
    EXPECT_EQ(camera0->GetCameraFlags(), 0u);
    EXPECT_EQ(camera0->GetTargetPlayer(), 1);
    EXPECT_EQ(TCameraHandle::GetTargetPlayerOf(2), 0);
}

}  // namespace
}  // namespace CameraFixture
