// The camera task: when requests make their states, which holder they go
// to, the exclusive holder's waits and the start signal.
#include "tests/game/stage/camera/camera_fixture.h"

namespace CameraFixture {
namespace {

// The start flag is withheld, so these values come from creation alone. The game camera's angle
// (6006) and the task's own word (6007) are separate values and differ until the task updates the
// camera.
TEST_F(CameraTest, FirstViewAngleAndFarEyeAtCreation) {
    TCamera* camera = AddCamera(0, false);
    HyCamera* game = camera->GetGameCamera();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetFovy(), 6006);
    EXPECT_EQ(camera->GetFovyWord(), 6007);
    EXPECT_FLOAT_EQ(Eye(game).y, 99999.0f);
    EXPECT_FLOAT_EQ(Target(game).z, -1.0f);
    EXPECT_EQ(camera->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
}

// A request made before the start is neither run nor lost. The start frame only moves the run
// state from 0 to 1 and sets the ready bit; the waiting request becomes a state one frame later.
TEST_F(CameraTest, WithoutTheStartFlagNoStateRuns) {
    TCamera* camera = AddCamera(0, false);
    camera->RequestState(1, 0, 0);
    Frames(3);
    EXPECT_EQ(camera->GetRunState(), 0);
    EXPECT_EQ(camera->GetMainState(), nullptr);
    camera->SetStartFlag();
    Frame();  // the start frame does nothing else
    EXPECT_EQ(camera->GetRunState(), 1);
    EXPECT_NE(camera->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
    EXPECT_EQ(camera->GetMainState(), nullptr);
    Frame();
    ASSERT_NE(camera->GetMainState(), nullptr);
    EXPECT_EQ(camera->GetMainKind(), 1);
}

// RequestState only records the request, so callers cannot use the new state in the same frame.
// For the main holder, removing the old state and making the new one share a frame, which leaves
// one live state.
TEST_F(CameraTest, RequestInFrameNMakesItsStateInFrameNPlusOne) {
    TCamera* camera = AddCamera(0);
    Frame();
    camera->RequestState(4, 0, 0);
    EXPECT_EQ(camera->GetMainState(), nullptr);
    Frame();
    ASSERT_NE(camera->GetMainState(), nullptr);
    EXPECT_EQ(camera->GetMainState()->GetKind(), 4);
    camera->RequestState(1, 0, 0);
    Frame();
    EXPECT_EQ(camera->GetMainKind(), 1);
    EXPECT_EQ(camera->GetPreviousMainKind(), 4);
    EXPECT_EQ(LiveStates(camera), 1);
}

// Main and overlay states have separate holders but share a single pending request, so the later
// call overwrites the earlier one. With 1 then 5 the follow view is never made and the main kind
// stays 0. To get both, the requests must be made in different frames.
TEST_F(CameraTest, OneRecordServesBothRequests) {
    struct Case {
        const char* what;
        int32_t first, second;
        int32_t mainKind, overlayKind;
    } cases[] = {
        {"1 then 4: only the cover view", 1, 4, 4, 0},
        {"5 then 1: only the follow view", 5, 1, 1, 0},
        {"1 then 5: only the hit shake", 1, 5, 0, 5},
    };
    for (const Case& c : cases) {
        TCamera* camera = AddCamera(0);
        Frame();
        camera->RequestState(c.first, 0, 0);
        camera->RequestState(c.second, 7, 3);
        Frame();
        EXPECT_EQ(camera->GetMainKind(), c.mainKind) << c.what;
        EXPECT_EQ(camera->GetOverlayKind(), c.overlayKind) << c.what;
        EXPECT_EQ(LiveStates(camera), 1) << c.what;
        Frame();  // a request left pending makes nothing later
        EXPECT_EQ(LiveStates(camera), 1) << c.what;
        // The camera is killed and a frame run so that the next case starts with a fresh camera in
        // slot 0.
        camera->Kill();
        Frame();
    }
}

TEST_F(CameraTest, KindZeroRemovesMainAndOverlay) {
    TCamera* camera = AddCamera(0);
    Frame();
    camera->RequestState(1, 0, 0);
    Frame();
    // The overlay is requested a frame after the main view; in the same frame it would have
    // replaced that request.
    camera->RequestState(5, 10, 2);
    Frame();
    ASSERT_EQ(LiveStates(camera), 2);
    camera->RequestState(0, 0, 0);
    Frame();
    EXPECT_EQ(LiveStates(camera), 0);
    EXPECT_EQ(camera->GetMainKind(), 0);
    EXPECT_EQ(camera->GetOverlayKind(), 0);
    EXPECT_EQ(camera->GetPreviousOverlayKind(), 5);
}

// No request is needed here: the camera notices the finished overlay by itself, removes it and
// sets its kind back to 0.
TEST_F(CameraTest, FinishedOverlayIsRemovedNextFrame) {
    TCamera* camera = AddCamera(0);
    Frame();
    camera->RequestState(5, 10, 2);
    Frame();
    ASSERT_NE(camera->GetOverlayState(), nullptr);
    FinishState(camera->GetOverlayState());
    Frame();
    EXPECT_EQ(camera->GetOverlayState(), nullptr);
    EXPECT_EQ(camera->GetOverlayKind(), 0);
}

// Unlike the main holder, the exclusive holder does not swap in one frame. When it is occupied,
// the first frame only kills the old state and keeps the request pending, and the second makes the
// new one. Code that follows a replacement must accept a frame with no exclusive state.
TEST_F(CameraTest, ExclusiveKindWaitsAFrameForTheOldOne) {
    TCamera* camera = AddCamera(0);
    Frame();
    camera->RequestState(1, 0, 0);
    Frame();
    // The blur is started first so that its stop by the exclusive request can be observed.
    TSceneEffectCtrl::StartDepthBlur(&m_sceneEffect);
    camera->RequestState(6, 0, 0);
    Frame();  // n + 1: made, the view saved
    ASSERT_NE(camera->GetExclusiveState(), nullptr);
    EXPECT_EQ(camera->GetExclusiveKind(), 6);
    EXPECT_EQ(camera->GetExclusiveState()->GetKind(), 6);
    EXPECT_NE(camera->GetCameraFlags() & CAM_FLAG_HOLD_DUEL, 0u);
    EXPECT_EQ(m_sceneEffect.IsActive(), 0) << "the depth blur stopped";
    camera->RequestState(13, 4, 0);
    Frame();  // n + 1: the old one killed, the request pending
    EXPECT_EQ(camera->GetExclusiveState(), nullptr);
    Frame();  // n + 2: made; kind 13 records 14
    ASSERT_NE(camera->GetExclusiveState(), nullptr);
    EXPECT_EQ(camera->GetExclusiveKind(), 14);
    EXPECT_EQ(camera->GetExclusiveState()->GetKind(), 13);
    EXPECT_EQ(camera->GetMainKind(), 1);  // the main state stays
    // The two are the main follow view, kept underneath, and the new exclusive state.
    EXPECT_EQ(LiveStates(camera), 2);
}

// Kind 16 is recorded as main and exclusive kind, but the main state object stays the same cover
// view. The main kind therefore does not tell which state is running.
TEST_F(CameraTest, EndingKeepsTheMainStateButRecordsKind16) {
    TCamera* camera = AddCamera(0);
    Frame();
    camera->RequestState(4, 0, 0);
    Frame();
    TCameraState* cover = camera->GetMainState();
    camera->RequestState(16, 0, 0);
    Frame();
    EXPECT_EQ(camera->GetMainState(), cover);
    EXPECT_EQ(camera->GetMainKind(), 16);
    EXPECT_EQ(camera->GetPreviousMainKind(), 4);
    EXPECT_EQ(camera->GetExclusiveKind(), 16);
}

TEST_F(CameraTest, Bit8KeepsAFinishedExclusiveState) {
    TCamera* camera = AddCamera(0);
    TestChara* own = AddChara(0, 0, 0, 0);
    AddChara(1, 0, 0, 100);
    own->SetExposure(1);
    // The choice for this action is kind 1 while the current view is kind 4, so a choice being
    // made shows as a change of the main kind.
    own->action = ZpAction::BaseAttack;  // base action: follow
    Frame();
    camera->RequestState(4, 0, 0);
    Frame();
    camera->RequestState(7, 0, 0);
    Frame();
    TCameraState* lose = camera->GetExclusiveState();
    ASSERT_NE(lose, nullptr);
    // The full mask keeps the flags the exclusive state already set, such as the duel hold; a mask
    // of 0 would release the duel views too early.
    camera->SetFlags(~0u, CAM_FLAG_KEEP_EXCLUSIVE);
    FinishState(lose);
    Frames(3);
    EXPECT_EQ(camera->GetExclusiveState(), lose);
    EXPECT_EQ(camera->GetMainKind(), 4);
    camera->SetFlags(~CAM_FLAG_KEEP_EXCLUSIVE, 0);
    // Once the bit is gone, one frame does it all: the new duel view does not wait for another
    // frame as a normal request would.
    Frame();  // removed, the view restored and the duel view chosen at once
    EXPECT_EQ(camera->GetExclusiveState(), nullptr);
    EXPECT_EQ(camera->GetExclusiveKind(), 0);
    EXPECT_EQ(camera->GetCameraFlags() & CAM_FLAG_HOLD_DUEL, 0u);
    EXPECT_EQ(camera->GetMainKind(), 1);
}

// Ending an exclusive state normally chooses a duel view again. Two cases leave the main holder as
// it is: the choice equals the current kind (4), or there was no main state to begin with (0).
TEST_F(CameraTest, NoChoiceWhenTheChosenKindIsCurrentOrNoMainState) {
    TCamera* camera = AddCamera(0);
    AddChara(0, 0, 0, 0)->action = ZpAction::BaseHide;  // hiding: cover
    Frame();
    for (int32_t mainKind : {4, 0}) {
        if (mainKind != 0) camera->RequestState(mainKind, 0, 0);
        Frame();
        TCameraState* main = camera->GetMainState();
        camera->RequestState(6, 0, 0);
        Frame();
        FinishState(camera->GetExclusiveState());
        Frame();
        EXPECT_EQ(camera->GetMainState(), main) << mainKind;
        EXPECT_EQ(camera->GetMainKind(), mainKind) << mainKind;
        // This empties the main holder, which gives the second round its start without a main
        // state.
        camera->RequestState(0, 0, 0);
        Frame();
    }
}

// The old main state is removed before the new one turns out not to exist, so the main kind still
// reads 1 with no state behind it. Test the state pointer for null rather than trusting a nonzero
// kind. The queries below answer 0 in this condition.
TEST_F(CameraTest, StateThatCannotBeMadeLeavesTheKindWords) {
    TCamera* camera = AddCamera(0);  // the free camera (21) is no camera state
    Frame();
    camera->RequestState(1, 0, 0);
    Frame();
    camera->RequestState(21, 0, 0);
    Frame();
    EXPECT_EQ(camera->GetMainState(), nullptr);
    EXPECT_EQ(camera->GetMainKind(), 1);
    EXPECT_EQ(camera->GetExclusiveKind(), 0);
    EXPECT_EQ(camera->GetMode(), 0);
    QvVector4 aim{};
    EXPECT_EQ(camera->GetZoomAim(&aim), 0);
    EXPECT_EQ(camera->IsScriptedArrived(), 0);
}

TEST_F(CameraTest, AccessorsAnswerNullWithoutTheirTask) {
    EXPECT_EQ(TCamera::SnapAllToDefault(), 1);
    TCamera* camera = AddCamera(1);
    EXPECT_EQ(GetPlayerCamera1(), camera->GetGameCamera());
    EXPECT_EQ(GetPlayerCamera0(), nullptr);
    EXPECT_EQ(GetPlayerCamera(3), nullptr);
    EXPECT_EQ(GetPlayerCameraView(1), camera->GetGameScreen());
    // The lookups go through this global, so clearing it makes them answer null although the
    // camera task still exists. SnapAllToDefault likewise returns 1 with it set, even before a
    // camera was added, and 0 without it.
    g_CtrlGenerate = nullptr;
    EXPECT_EQ(GetPlayerCamera1(), nullptr);
    EXPECT_EQ(GetPlayer0CameraView(), nullptr);
    EXPECT_EQ(TCamera::SnapAllToDefault(), 0);
}

// The camera serves as the parent here, and the light must hang under exactly the task passed to
// Create.
TEST_F(CameraTest, LightTaskIsMadeUnderItsParent) {
    TCamera* camera = AddCamera(0);
    TLight* light = TLight::Create(camera);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetParent(), camera);
}

}  // namespace
}  // namespace CameraFixture
