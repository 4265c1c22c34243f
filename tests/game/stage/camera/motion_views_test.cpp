// The camera motion player and the exclusive views over the sample camera
// motions: cuts, the endless flag, the attached placement, the lose view's
// return of the view angle, the win view's slow motion, the ending's beats,
// the tutorial's focus point, the paired and game-main views and the
// scripted view.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/frame_timer.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/camera/camera_vec.h"
#include "game/stage/camera/motion/free_camera.h"
#include "game/stage/camera/motion/motion_views.h"
#include "tests/support/event_actor_calls.h"
#include "graphics/objects/camera/hy_camera_motion.h"
#include "tests/game/stage/camera/motion_fixture.h"

namespace CameraFixture {
namespace {

// A character whose type asks for the win slow motion, or not.
class WinnerChara : public TestChara {
public:
    WinnerChara(MlTask* parent, int32_t slot, int32_t slow) : TestChara(parent, 0, slot, 0) {
        m_record.winSlowMotion = slow;
    }
    const ZpHeadShotRecord* GetHeadShotRecord() const override { return &m_record; }
    void SetSlow(int32_t slow) { m_record.winSlowMotion = slow; }

private:
    ZpHeadShotRecord m_record{};
};

// The sample motion's eye x at a frame.
float EyeXAt(float frame) {
    return -SAMPLE_CAMERA_MOTION_SLIDE + 2.0f * SAMPLE_CAMERA_MOTION_SLIDE * frame / SAMPLE_CAMERA_MOTION_END;
}

class MotionViewTest : public MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        CFrameTimer::Create(FrameTimerConfig{{1, 0, 0, 16'667, 0}});  // step 1, speed scale settable
        m_gimMgr = GimMgrCreate(nullptr);
        GimMgrSetFocus(0);
        EventActorCalls::Clear();
        m_bytes = SampleCameraMotion();
        m_motion = std::make_unique<HyCameraMotion>(m_bytes.data(), m_bytes.size());
    }
    void TearDown() override {
        MotionTest::TearDown();
        CFrameTimer::Destroy();
        delete m_gimMgr;
    }
    void ReleaseResources() override {
        m_motion.reset();
        MotionTest::ReleaseResources();
    }
    CGimmickMgr* m_gimMgr = nullptr;
    EventActorCalls m_eventActor;
    // A player of the sample motion given directly under the camera task.
    TCameraMotionPlayer* Play(TCamera* camera, CameraMotionParam param) {
        param.motionNo = -1;
        param.motion = m_motion.get();
        return new TCameraMotionPlayer(camera, camera, param);
    }
    static TCamStateMotion* Exclusive(TCamera* camera) {
        return dynamic_cast<TCamStateMotion*>(camera->GetExclusiveState());
    }
    // Frames until the exclusive state is gone; false after 600 (the
    // sample views last up to 450: the boss missions' end view).
    bool RunExclusive(TCamera* camera) {
        for (int i = 0; i < 600; ++i) {
            if (camera->GetExclusiveState() == nullptr) return true;
            Frame();
        }
        return false;
    }
    std::vector<uint8_t> m_bytes;
    std::unique_ptr<HyCameraMotion> m_motion;
};

TEST_F(MotionViewTest, CutsShowTheirFramesOverTime) {
    TCamera* camera = AddCamera(0);
    Frame();
    CameraMotionParam param;
    param.cutCount = 2;
    param.cutFrames[0] = 0;
    param.cutFrames[1] = 17;
    param.cutFrames[2] = 32;
    TCameraMotionPlayer* player = Play(camera, param);
    for (int frame = 0; frame < 58; ++frame) {
        const float time = player->GetTime();
        const float shown = time < 17.0f ? 0.0f : (time < 32.0f ? 17.0f : 32.0f);
        Frame();
        EXPECT_NEAR(Eye(camera->GetGameCamera()).x, EyeXAt(shown), 1e-3f) << "time " << time;
        EXPECT_EQ(camera->GetGameCamera()->GetFovy(), SAMPLE_CAMERA_MOTION_FOV);
    }
    EXPECT_EQ(player->IsFinished(), 0);
    Frame();  // time 59: the end frame less one
    EXPECT_EQ(player->IsEnded(), 1);
    EXPECT_EQ(player->IsFinished(), 1);
}

TEST_F(MotionViewTest, AnEndlessPlayerEndsAtTheLastFrameButNeverFinishes) {
    TCamera* camera = AddCamera(0);
    Frame();
    CameraMotionParam param;
    param.flags = CameraMotionParam::kKeepRunning;
    TCameraMotionPlayer* player = Play(camera, param);
    Frames(59);
    EXPECT_EQ(player->IsEnded(), 1);
    const float last = player->GetTime();
    Frames(30);
    EXPECT_EQ(player->IsFinished(), 0);
    EXPECT_EQ(player->GetTime(), last);
    EXPECT_NEAR(Eye(camera->GetGameCamera()).x, EyeXAt(last), 1e-3f);
}

TEST_F(MotionViewTest, TheCutCountIsLimitedToTheNineTheRecordHolds) {
    TCamera* camera = AddCamera(0);
    Frame();
    CameraMotionParam param;
    param.cutCount = 40;
    for (int32_t i = 0; i <= CameraMotionParam::kMaxCuts; ++i) param.cutFrames[i] = i * 5;
    TCameraMotionPlayer* player = Play(camera, param);
    EXPECT_EQ(player->GetParam().cutCount, CameraMotionParam::kMaxCuts);
    Frames(70);
    EXPECT_EQ(player->GetCutIndex(), CameraMotionParam::kMaxCuts);
    EXPECT_EQ(player->IsFinished(), 1);
}

TEST_F(MotionViewTest, AnAttachedMotionFollowsThePartsPosition) {
    TCamera* camera = AddCamera(0);
    TestChara* own = AddChara(0, 10, 0, 20);
    Frame();
    CameraMotionParam param = CameraMotionParam::Attached(0, 0, 2, 1);
    param.flags |= CameraMotionParam::kKeepRunning;
    param.cutCount = 1;  // frame 0 held
    param.cutFrames[1] = 1000;
    Play(camera, param);
    Frame();
    const QvVector4 first = Eye(camera->GetGameCamera());
    const QvVector4 part = CamVec::Make(10, 0, 20);
    const float d = SAMPLE_CAMERA_MOTION_DISTANCE, h = SAMPLE_CAMERA_MOTION_HEIGHT, s = SAMPLE_CAMERA_MOTION_SLIDE;
    EXPECT_NEAR(CamVec::Distance(first, part), std::sqrt(d * d + h * h + s * s), 1e-2f);
    // Looking back at the part.
    const QvVector4 view = CamVec::Normalize(CamVec::Sub(Target(camera->GetGameCamera()), first));
    const QvVector4 toPart = CamVec::Normalize(CamVec::Sub(part, first));
    EXPECT_NEAR(view.x * toPart.x + view.y * toPart.y + view.z * toPart.z, 1.0f, 1e-4f);
    own->Place(60, 0, 20);
    Frame();
    const QvVector4 moved = Eye(camera->GetGameCamera());
    EXPECT_NEAR(moved.x - first.x, 50.0f, 1e-2f);
    EXPECT_NEAR(moved.y, first.y, 1e-3f);
    EXPECT_NEAR(moved.z, first.z, 1e-3f);
}

TEST_F(MotionViewTest, TheLoseViewReturnsTheViewAngleInFixedStepsToExactlyTheStandard) {
    TCamera* camera = AddCamera(0);
    AddChara(0, 0, 0, 0);
    Frame();
    camera->RequestState(7, 0, 1);
    Frame();
    ASSERT_NE(Exclusive(camera), nullptr);
    std::vector<int32_t> angles;
    for (int i = 0; i < 200 && camera->GetExclusiveState() != nullptr; ++i) {
        Frame();
        angles.push_back(camera->GetGameCamera()->GetFovy());
    }
    ASSERT_EQ(camera->GetExclusiveState(), nullptr);
    // The shot keeps the motion's angle, then steps of 182, the last one short.
    auto first = std::find(angles.begin(), angles.end(), SAMPLE_CAMERA_MOTION_FOV + 182);
    ASSERT_NE(first, angles.end());
    const std::vector<int32_t> tail(first, angles.end());
    const std::vector<int32_t> expected = {5182, 5364, 5546, 5728, 5910, 6007, 6007};
    ASSERT_GE(tail.size(), 6u);
    EXPECT_EQ(std::vector<int32_t>(tail.begin(), tail.begin() + 6),
              std::vector<int32_t>(expected.begin(), expected.begin() + 6));
    EXPECT_EQ(camera->GetCameraFlags() & (CAM_FLAG_NO_WALL | CAM_FLAG_NO_FOVY), 0u);
}

TEST_F(MotionViewTest, TheWinViewSlowsOnlyBetweenTimes21And27AndOnlyForATypeThatAsks) {
    auto* winner = new WinnerChara(m_charaRoot, 1, 0);
    winner->SetMotionRequest(1);
    winner->Place(0, 0, -50);
    AddChara(0, 0, 0, 0);
    for (int32_t slow : {1, 0}) {
        winner->SetSlow(slow);
        TCamera* camera = AddCamera(0);
        Frame();
        camera->RequestState(6, 1, 0);
        Frame();
        ASSERT_NE(Exclusive(camera), nullptr);
        EXPECT_EQ(GimMgrGetFocus(), 1);  // the winner is the looked-at player
        EXPECT_EQ(camera->GetScriptedFlag(), 1);
        int slowFrames = 0;
        while (Exclusive(camera) != nullptr && Exclusive(camera)->GetPlayer() != nullptr) {
            const float time = Exclusive(camera)->GetPlayer()->GetTime();
            Frame();
            const bool inside = slow != 0 && time >= 21.0f && time <= 27.0f;
            EXPECT_FLOAT_EQ(CFrameTimer::GetSpeedScale(), inside ? 7.0f / 59.0f : 1.0f) << time;
            slowFrames += inside ? 1 : 0;
        }
        EXPECT_EQ(slowFrames > 40, slow != 0);
        ASSERT_TRUE(RunExclusive(camera));
        EXPECT_EQ(CFrameTimer::GetSpeedScale(), 1.0f);
        EXPECT_EQ(GimMgrGetFocus(), 0);
        EXPECT_EQ(camera->GetScriptedFlag(), 0);
        EXPECT_EQ(camera->GetCameraFlags() & 0x94u, 0u);
        camera->Kill();
        Frame();
    }
}

TEST_F(MotionViewTest, TheEndingSoundsThreeBeatsAShotOnTheFirstSlotOnly) {
    AddChara(0, 0, 0, 0);
    AddChara(1, 0, 0, -50);
    for (int32_t slot : {0, 1}) {
        TCamera* camera = AddCamera(slot);
        Frame();
        camera->RequestState(16, 0, 0);
        Frame();
        std::vector<std::pair<int32_t, float>> beats;  // phase, player time
        for (int i = 0; i < 400 && camera->GetExclusiveState() != nullptr; ++i) {
            auto* ending = dynamic_cast<TCamStateEnding*>(camera->GetExclusiveState());
            ASSERT_NE(ending, nullptr);
            const float time = ending->GetPlayer() != nullptr ? ending->GetPlayer()->GetTime() : -1;
            const int32_t phase = ending->GetPhase(), count = ending->GetBeatCount();
            Frame();
            if (camera->GetExclusiveState() == ending && ending->GetPhase() == phase && ending->GetBeatCount() > count) {
                beats.push_back({phase, time});
            }
        }
        ASSERT_EQ(camera->GetExclusiveState(), nullptr) << slot;
        if (slot == 0) {
            // One frame step ahead of frames 15 and 30, the first on the shot's first frame seen.
            const std::vector<std::pair<int32_t, float>> expected = {{3, 1}, {3, 14}, {3, 29}, {2, 1}, {2, 14}, {2, 29}};
            EXPECT_EQ(beats, expected);
            const auto& calls = EventActorCalls::Get();
            std::vector<int32_t> ops;
            for (const TEventActorCall& c : calls) ops.push_back(c.op);
            EXPECT_EQ(ops, (std::vector<int32_t>{TEventActorCall::LoadTypeSprites, TEventActorCall::SetTarget,
                                                 TEventActorCall::SetTarget, TEventActorCall::Release}));
            ASSERT_EQ(calls.size(), 4u);
            EXPECT_EQ(calls[1].a, 200);
            EXPECT_EQ(calls[2].a, 100);
        } else {
            EXPECT_TRUE(beats.empty());
        }
        EventActorCalls::Clear();
        camera->Kill();
        Frame();
    }
}

TEST_F(MotionViewTest, WithTheTutorialWordSetTheTutorialViewLooksAtTheFocusPoint) {
    TCamera* camera = AddCamera(0);
    Frame();
    camera->RequestState(17, 0, 0);
    Frames(3);
    ASSERT_NE(Exclusive(camera), nullptr);
    EXPECT_NE(camera->GetCameraFlags() & CAM_FLAG_NO_FOVY, 0u);
    const QvVector4 eye = Eye(camera->GetGameCamera());
    EXPECT_NEAR(eye.z, SAMPLE_CAMERA_MOTION_DISTANCE, 1e-3f);  // the motion, played absolutely
    const QvVector4 free = CamVec::Normalize(CamVec::Sub(Target(camera->GetGameCamera()), eye));
    EXPECT_LT(free.z, -0.9f);  // toward the origin
    camera->SetFocusPoint(CamVec::Make(30, 5, -80));
    camera->SetTutorialWord(1);
    Frame();
    const QvVector4 target = Target(camera->GetGameCamera());
    EXPECT_NEAR(target.x, 30.0f, 1e-4f);
    EXPECT_NEAR(target.y, 5.0f, 1e-4f);
    EXPECT_NEAR(target.z, -80.0f, 1e-4f);
    Frames(80);  // it holds the last frame and never ends by itself
    EXPECT_NE(camera->GetExclusiveState(), nullptr);
    camera->RequestState(20, 0, 0);  // the next exclusive request removes it
    Frame();
    EXPECT_EQ(camera->GetCameraFlags() & CAM_FLAG_NO_FOVY, 0u);
}

TEST_F(MotionViewTest, ThePairedViewSlowsTheGameUntilItsShotEndsAndStays) {
    TCamera* camera = AddCamera(0);
    AddChara(0, 0, 0, 0);
    AddChara(1, 0, 0, -50);
    Frame();
    camera->RequestState(13, 0, 0);
    Frame();
    auto* pair = dynamic_cast<TCamStatePair*>(camera->GetExclusiveState());
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(camera->GetExclusiveKind(), 14);
    EXPECT_EQ(GimMgrGetFocus(), 1);
    EXPECT_EQ(camera->GetPostExtraRequest(), 1);
    Frame();
    EXPECT_FLOAT_EQ(CFrameTimer::GetSpeedScale(), 0.3f);
    for (int i = 0; i < 400 && pair->GetPhase() != 4; ++i) Frame();
    EXPECT_EQ(pair->GetPhase(), 4);
    EXPECT_EQ(CFrameTimer::GetSpeedScale(), 1.0f);
    EXPECT_EQ(camera->GetPostExtraRequest(), 0);
    Frames(5);
    EXPECT_EQ(camera->GetExclusiveState(), pair);
}

// The paired view at a round's end starts on a fighter standing, aiming
// down, or falling (the loser's fall has begun when the round is judged, or
// he already lies): the shot keeps the start orientation of his chest, whose
// +z points away from his rival and tips up as he falls. A shot placed
// along the chest's -z stood under the floor once he tipped over, and the
// floor test left the eye on the floor beneath him, looking up past his
// body. On every start the eye stays well above the floor and off the body,
// looking at him; over a standing fighter it stands only a short way behind
// him, where the stages' walls stand.
TEST_F(MotionViewTest, ThePairedViewKeepsClearOfTheFloorAndTheBodyHoweverItsFighterLies) {
    struct Start {
        const char* what;
        float tipBack;  // degrees his chest's +z has tipped up
        float chestY;   // height of his chest (part 0) over the floor at 0
    };
    static constexpr Start kStarts[] = {
        {"standing", 0.0f, 13.0f},  {"aiming down", -22.5f, 13.0f}, {"falling", 40.0f, 9.0f},
        {"nearly down", 70.0f, 4.0f}, {"lying", 89.0f, 2.0f},
    };
    AddFloor(0.0f);
    TCamera* camera = AddCamera(0);
    TestChara* fighter = AddChara(0, 10, 0, 20);
    AddChara(1, 10, 0, -380);
    Frame();
    for (const Start& start : kStarts) {
        for (int32_t kind : {13, 14}) {
            SCOPED_TRACE(std::string(start.what) + " kind " + std::to_string(kind));
            const float a = start.tipBack * 3.14159265f / 180.0f;
            QvMatrix world = kQvMtxIdentity;  // his +z tips up, his spine toward the rival
            world.m[5] = std::cos(a), world.m[6] = -std::sin(a);
            world.m[9] = std::sin(a), world.m[10] = std::cos(a);
            world.m[12] = 10.0f, world.m[13] = start.chestY, world.m[14] = 20.0f;
            fighter->SetWorldTransform(&world);
            camera->RequestState(kind, 0, 0);  // ends the last shot, starts this one a frame later
            Frames(2);
            ASSERT_NE(dynamic_cast<TCamStatePair*>(camera->GetExclusiveState()), nullptr);
            const QvVector4 part = CamVec::Make(10, start.chestY, 20);
            float lowest = 1e9f, nearest = 1e9f, worstAim = 1.0f;
            const QvVector4 first = Eye(camera->GetGameCamera());
            for (int frame = 0; frame < 240; ++frame) {  // the whole shot at the slowed speed
                const QvVector4 eye = Eye(camera->GetGameCamera());
                lowest = std::min(lowest, eye.y);
                nearest = std::min(nearest, CamVec::Distance(eye, part));
                const QvVector4 view = CamVec::Normalize(CamVec::Sub(Target(camera->GetGameCamera()), eye));
                const QvVector4 toPart = CamVec::Normalize(CamVec::Sub(part, eye));
                worstAim = std::min(worstAim, view.x * toPart.x + view.y * toPart.y + view.z * toPart.z);
                Frame();
            }
            EXPECT_GT(lowest, start.chestY + 5.0f) << "above the floor and the body";
            EXPECT_GT(nearest, 25.0f) << "off the body";
            EXPECT_GT(worstAim, 0.999f) << "looking at him";
            if (start.tipBack == 0.0f) {
                EXPECT_GT(first.y - start.chestY, 25.0f) << "over him";
                EXPECT_LT(std::hypot(first.x - 10.0f, first.z - 20.0f), 15.0f) << "a short way behind him";
            }
        }
    }
}

TEST_F(MotionViewTest, TheGameMainViewsEndByThemselvesAndClearTheFocus) {
    TCamera* camera = AddCamera(0);
    AddChara(0, 0, 0, 0);
    AddChara(1, 0, 0, -50);
    Frame();
    for (int32_t kind : {18, 19}) {
        camera->RequestState(kind, 0, 0);
        Frame();
        ASSERT_NE(Exclusive(camera), nullptr) << kind;
        EXPECT_EQ(camera->GetScriptedPlayer(), 1) << kind;
        EXPECT_EQ(GimMgrGetFocus(), 1) << kind;
        ASSERT_TRUE(RunExclusive(camera)) << kind;
        EXPECT_EQ(GimMgrGetFocus(), 0) << kind;
        EXPECT_EQ(camera->GetScriptedFlag(), 0) << kind;
    }
}

TEST_F(MotionViewTest, TheScriptedViewStepsAQuarterOfTheWayAndReportsItsArrival) {
    TCamera* camera = AddCamera(0);
    Frame();
    PlaceCamera(camera, CamVec::Make(0, 10, 0), CamVec::Make(0, 10, -100));
    const QvVector4 eyeGoal = CamVec::Make(40, 10, 0), targetGoal = CamVec::Make(40, 10, -100);
    camera->SetEyeTarget(&eyeGoal, &targetGoal);
    camera->RequestState(20, 0, 0);
    Frame();
    EXPECT_NEAR(Eye(camera->GetGameCamera()).x, 10.0f, 1e-3f);
    EXPECT_EQ(camera->IsScriptedArrived(), 0);
    EXPECT_EQ(camera->GetScriptedFlag(), 1);
    Frames(60);
    EXPECT_EQ(camera->IsScriptedArrived(), 1);
    EXPECT_NEAR(Eye(camera->GetGameCamera()).x, 40.0f, 1e-3f);
    EXPECT_NEAR(Target(camera->GetGameCamera()).x, 40.0f, 1e-3f);
    EXPECT_NE(camera->GetExclusiveState(), nullptr);  // it never ends by itself
}

TEST_F(MotionViewTest, TheFreeCameraKeepsAPadReaderFromItsFirstFrame) {
    auto* free = new TCamFreeCamera(AddCamera(0));
    EXPECT_EQ(free->GetPad(), nullptr);
    Frame();
    EXPECT_NE(free->GetPad(), nullptr);
    EXPECT_EQ(free->GetSlot(), 0);
}

}  // namespace
}  // namespace CameraFixture
