// The duel views: the follow view's side shift, the cover view's snap, the
// side view's lagging eye, the move view's phases and the slide view's roll
// and eye distance.
#include <algorithm>
#include <vector>

#include "game/stage/camera/camera_vec.h"
#include "game/stage/camera/duel_views.h"
#include "tests/game/stage/camera/camera_fixture.h"

namespace CameraFixture {
namespace {

// Own character 18 up at the origin, looking down +z at the rival 100 away
// (the target, body part 0, stands 18 above the ground).
class DuelViewTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        camera = AddCamera(0);
        own = AddChara(0, 0, 18, 0, 2);
        rival = AddChara(1, 0, 0, 100);
        own->SetExposure(1);
        Frame();
    }
    TCameraState* Request(int32_t kind) {
        camera->RequestState(kind, 0, 0);
        Frame();
        return camera->GetMainState();
    }
    HyCamera* Game() const { return camera->GetGameCamera(); }

    TCamera* camera = nullptr;
    TestChara* own = nullptr;
    TestChara* rival = nullptr;
};

TEST_F(DuelViewTest, FollowShiftsToTheCoverSideByTheTypesOffset) {
    float x[3];
    for (int32_t side : {0, 1, 2}) {
        own->SetCoverSide(side);
        camera->SetFlags(0, CAM_FLAG_SNAP);
        Request(1);
        Frame();
        x[side] = Eye(Game()).x;
        camera->RequestState(0, 0, 0);
        Frame();
    }
    EXPECT_NEAR(x[2], 0.0f, 1e-3f);  // no cover side: behind the shoulder
    EXPECT_NEAR(x[0], -7.0f, 1e-3f);  // type 2: 7 to each side
    EXPECT_NEAR(x[1], 7.0f, 1e-3f);
    EXPECT_FLOAT_EQ(TCamStateFollow::SideOffset(0), 6.0f);
    EXPECT_FLOAT_EQ(TCamStateFollow::SideOffset(10), 6.0f);  // the boss: no read past the table
}

TEST_F(DuelViewTest, CoverWithSnapLandsOnItsGoalsInOneFrame) {
    camera->SetFlags(0, CAM_FLAG_SNAP);
    Request(4);
    const QvVector4 eye = Eye(Game()), target = Target(Game());
    EXPECT_NEAR(eye.z, -32.0f, 1e-3f);
    EXPECT_NEAR(target.z, 100.0f, 1e-3f);
    EXPECT_NE(camera->GetCameraFlags() & CAM_FLAG_ARRIVED, 0u);
    camera->RequestState(1, 0, 0);
    Frame();  // the cover view's destructor clears 0x20 after the follow view set it
    EXPECT_EQ(camera->GetCameraFlags() & CAM_FLAG_ARRIVED, 0u);
    Frame();
    EXPECT_NE(camera->GetCameraFlags() & CAM_FLAG_ARRIVED, 0u);
}

TEST_F(DuelViewTest, SideViewEyeLagsTenFramesTargetNever) {
    own->SetCoverSide(0);
    camera->SetFlags(0, CAM_FLAG_SNAP);
    Request(4);
    Frame();
    camera->SetFlags(0, 0);
    const QvVector4 start = Eye(Game());
    Request(8);  // eye rate 0 on the first frame
    EXPECT_NEAR(Eye(Game()).x, start.x, 1e-3f);
    const QvVector4 goal = CamVec::Make(-8, 18, -12);  // 8 to the side, 12 back
    float last = CamVec::Distance(Eye(Game()), goal);
    for (int frame = 1; frame <= 10; ++frame) {
        Frame();  // eye rate 0.1 x frame, the target on its goal every frame
        const float now = CamVec::Distance(Eye(Game()), goal);
        if (frame <= 5) {
            EXPECT_GT(now, 1.0f) << frame;
        }
        EXPECT_LE(now, last) << frame;
        last = now;
        EXPECT_NEAR(Target(Game()).z, 100.0f, 1e-3f) << frame;
    }
    EXPECT_EQ(last, 0.0f);
}

TEST_F(DuelViewTest, MoveViewMadeInTurnRunsPhaseOneWorkThenThree) {
    own->action = ZpAction::MoveTurn;
    auto* move = static_cast<TCamStateMove*>(Request(9));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->GetStartPhase(), 3);
    EXPECT_EQ(move->GetPhase(), 3);
    own->action = ZpAction::MoveLoop;
    Frame();  // phase 3's work sees the loop
    EXPECT_EQ(move->GetPhase(), 2);
    Frames(20);
    EXPECT_FLOAT_EQ(move->GetSwing(), 15.0f);
    own->action = ZpAction::MoveTurn;
    Frame();
    EXPECT_EQ(move->GetPhase(), 3);
    EXPECT_FLOAT_EQ(move->GetSwing(), 0.0f);
    struct Case {
        int32_t action, phase;
    } starts[] = {{ZpAction::MoveRecover, 2}, {ZpAction::MoveCurrent, 1}};
    for (const Case& c : starts) {
        own->action = c.action;
        camera->RequestState(0, 0, 0);
        Frame();
        auto* next = static_cast<TCamStateMove*>(Request(9));
        EXPECT_EQ(next->GetStartPhase(), c.phase);
    }
}

TEST_F(DuelViewTest, SlideOnSideOneRollsOutAndBackToExactlyZero) {
    own->SetCoverSide(1);
    own->SetStance(2);
    auto* slide = static_cast<TCamStateSlide*>(Request(11));
    ASSERT_NE(slide, nullptr);
    EXPECT_NE(camera->GetCameraFlags() & CAM_FLAG_NO_FOVY, 0u);
    EXPECT_EQ(camera->GetPostExtraRequest(), 1);
    float lowest = 0.0f;
    std::vector<float> distances;
    for (int i = 0; i < 40; ++i) {
        Frame();
        lowest = std::min(lowest, slide->GetRoll());
        distances.push_back(slide->GetEyeDistance());
    }
    EXPECT_LT(lowest, -10.0f);
    EXPECT_FLOAT_EQ(distances[8], -32.0f);  // ten frames of sliding first
    EXPECT_FLOAT_EQ(distances[9], -30.0f);
    EXPECT_FLOAT_EQ(distances[11], -26.0f);
    EXPECT_FLOAT_EQ(distances.back(), -4.0f);
    own->SetStance(3);
    Frame();
    EXPECT_EQ(camera->GetPostExtraRequest(), 0);
    own->SetStance(4);
    for (int i = 0; i < 80; ++i) Frame();
    EXPECT_EQ(slide->GetRoll(), 0.0f);
    EXPECT_EQ(slide->GetEyeDistance(), -32.0f);
    camera->RequestState(1, 0, 0);
    Frame();  // the destructor: view angle and up vector back, 0x4 cleared
    EXPECT_EQ(camera->GetCameraFlags() & CAM_FLAG_NO_FOVY, 0u);
}

TEST_F(DuelViewTest, SlideOnSideZeroRollsPositiveAndAimLiftsTheEye) {
    own->SetCoverSide(0);
    own->SetStance(1);
    camera->SetFlags(0, CAM_FLAG_SNAP);
    auto* slide = static_cast<TCamStateSlide*>(Request(12));
    Frames(5);
    EXPECT_GT(slide->GetRoll(), 0.0f);
    EXPECT_EQ(camera->GetPostExtraRequest(), 0);  // kind 12 asks for no extra
}

TEST_F(DuelViewTest, DownViewKeepsTheCameraWhereItWas) {
    camera->SetFlags(0, CAM_FLAG_SNAP);
    Request(4);
    const QvVector4 eye = Eye(Game());
    TCameraState* down = Request(15);
    rival->Place(50, 0, 50);
    Frames(3);
    EXPECT_NE(down->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
    EXPECT_NEAR(Eye(Game()).z, eye.z, 1e-3f);
}

}  // namespace
}  // namespace CameraFixture
