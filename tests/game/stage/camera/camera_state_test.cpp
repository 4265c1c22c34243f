// The states' base and the camera task's services: blending, the look-at
// guard, holding, view angle easing and floors, the choice of the duel view,
// the display of the own character and saving the view.
#include "game/stage/camera/camera_vec.h"
#include "game/stage/camera/duel_views.h"
#include "tests/game/stage/camera/camera_fixture.h"

namespace CameraFixture {
namespace {

// A state that blends toward goals the test gives.
class BlendState : public TCameraState {
public:
    // Passing the owner to the base is all it takes to attach a state: the tests below never
    // request it, yet Frame runs its Update.
    explicit BlendState(TCamera* owner) : TCameraState(owner, 1) {}
    // Both rates are 0.5, so each run covers half of the way that is left, unless CAM_FLAG_SNAP
    // makes it land at once.
    void Update() override { Blend(&eye, &target, 1, 0.5f, 1, 0.5f, 0.0f); }
    QvVector4 eye{0, 0, 0, 1}, target{0, 0, 0, 1};
};

TEST_F(CameraTest, BlendUnderSnapLandsAndSetsArrived) {
    TCamera* camera = AddCamera(0);
    // This frame is used up by the camera's start, in which no state runs. The state is added
    // afterwards so that the next frame is its first.
    Frame();
    auto* state = new BlendState(camera);
    state->eye = CamVec::Make(10, 20, 30);
    state->target = CamVec::Make(10, 20, 0);
    // The first argument masks the bits to keep and the second gives the bits to set, so 0 here
    // drops every other flag and leaves only the snap.
    camera->SetFlags(0, CAM_FLAG_SNAP);
    Frame();
    EXPECT_FLOAT_EQ(Eye(camera->GetGameCamera()).z, 30.0f);
    EXPECT_FLOAT_EQ(Target(camera->GetGameCamera()).z, 0.0f);
    EXPECT_NE(camera->GetCameraFlags() & CAM_FLAG_ARRIVED, 0u);
}

// No snap flag is set, so after one frame half the way remains and the arrived bit must not
// appear.
TEST_F(CameraTest, BlendStillMovingLeavesArrivedAsItWas) {
    TCamera* camera = AddCamera(0);
    Frame();
    auto* state = new BlendState(camera);
    state->eye = CamVec::Make(10, 20, 300);
    state->target = CamVec::Make(10, 20, 0);
    Frame();
    EXPECT_EQ(camera->GetCameraFlags() & CAM_FLAG_ARRIVED, 0u);
    // The eye starts at y 99999; sixty halvings shrink that distance far below what a float near
    // 20 can resolve, which is why the end position can be compared as equal.
    Frames(60);  // halving the way each frame: arrives exactly
    EXPECT_FLOAT_EQ(Eye(camera->GetGameCamera()).z, 300.0f);
    EXPECT_NE(camera->GetCameraFlags() & CAM_FLAG_ARRIVED, 0u);
}

// With the eye at (5, 0, 5) and the target at (5, 40, 5) the line of sight is parallel to the up
// vector, which leaves a look-at without a sideways direction. The guard shifts the target from x
// 5 to 5.01. A target at x 6 is already off the vertical and must stay untouched.
TEST_F(CameraTest, TargetStraightAboveTheEyeMovesAHundredthInX) {
    TCamera* camera = AddCamera(0);
    Frame();
    camera->GetGameCamera()->SetUpVectorXYZ(0, 1, 0);
    auto* state = new BlendState(camera);
    state->eye = CamVec::Make(5, 0, 5);
    state->target = CamVec::Make(5, 40, 5);
    camera->SetFlags(0, CAM_FLAG_SNAP);
    // Main is called directly so that exactly one run of this state is measured, without the rest
    // of a camera frame.
    state->Main();
    EXPECT_FLOAT_EQ(Target(camera->GetGameCamera()).x, 5.01f);
    state->target = CamVec::Make(6, 40, 5);
    state->Main();
    EXPECT_FLOAT_EQ(Target(camera->GetGameCamera()).x, 6.0f);
}

// Main decides whether Update runs. Kind 4 is a duel view and stops under either hold flag; kind 6
// goes on under the duel hold, because an exclusive view plays while the duel views are held, and
// stops only when everything is held.
TEST_F(CameraTest, DuelKindsHoldUnder0x100AndAllUnder0x200) {
    TCamera* camera = AddCamera(0);
    Frame();
    ProbeState* duel = new ProbeState(camera, 4);
    ProbeState* motion = new ProbeState(camera, 6);
    struct Case {
        uint32_t flags;
        int duelUpdates, motionUpdates;
    } cases[] = {{0, 1, 1}, {CAM_FLAG_HOLD_DUEL, 0, 1}, {CAM_FLAG_HOLD_ALL, 0, 0}};
    for (const Case& c : cases) {
        duel->updates = motion->updates = 0;
        camera->SetFlags(0, c.flags);
        duel->Main();
        motion->Main();
        EXPECT_EQ(duel->updates, c.duelUpdates) << c.flags;
        EXPECT_EQ(motion->updates, c.motionUpdates) << c.flags;
    }
}

// The flags depend on the action, the exposure and the motion request together: BaseAppear gives
// no flag while the motion request is 1, but holds all cameras once it is 0.
TEST_F(CameraTest, FlagsFollowTheOwnCharacter) {
    TCamera* camera = AddCamera(0);
    TestChara* own = AddChara(0, 0, 0, 0);
    struct Case {
        int32_t action, exposure, motionRequest;
        uint32_t flags;  // of 0x1, 0x40 and 0x200
    } cases[] = {
        {ZpAction::BaseAppear, 0, 1, 0},
        {ZpAction::BaseWait, 0, 1, CAM_FLAG_NOT_AIMABLE},
        {ZpAction::Vanish, 0, 1, CAM_FLAG_KEEP_TARGET | CAM_FLAG_NOT_AIMABLE},
        {ZpAction::BaseAppear, 0, 0, CAM_FLAG_HOLD_ALL},
    };
    for (const Case& c : cases) {
        own->action = c.action;
        own->SetExposure(c.exposure);
        own->SetMotionRequest(c.motionRequest);
        // This clears what the previous case left behind, and the snap bit, which UpdateFlags does
        // not manage, shows that foreign bits survive the update.
        camera->SetFlags(0, CAM_FLAG_SNAP);
        camera->UpdateFlags();
        EXPECT_EQ(camera->GetCameraFlags(), c.flags | CAM_FLAG_SNAP) << c.action << " " << c.motionRequest;
    }
}

TEST_F(CameraTest, ViewAngleReturnsToExactly6007FromEitherSide) {
    TCamera* camera = AddCamera(0);
    for (int32_t start : {5000, 7000}) {
        camera->SetFovyWord(start);
        int32_t last = start;
        for (int i = 0; i < 10; ++i) {
            camera->UpdateFovy();
            const int32_t now = camera->GetGameCamera()->GetFovy();
            // The angle must approach 6007 from its own side without stepping back or
            // overshooting.
            EXPECT_TRUE(start < 6007 ? now >= last && now <= 6007 : now <= last && now >= 6007) << start;
            last = now;
        }
        EXPECT_EQ(last, 6007) << start;
    }
    // Under this flag UpdateFovy leaves the word alone, so a view such as the slide view can drive
    // the angle itself.
    camera->SetFlags(0, CAM_FLAG_NO_FOVY);
    camera->SetFovyWord(5000);
    camera->UpdateFovy();
    EXPECT_EQ(camera->GetFovyWord(), 5000);
}

// The floor falls as the remain count rises. Counts 0 and 1 share 4187, 2 gives 3277, 3 gives
// 2367, and 4 or more stay at 1456. A value of 0.5 makes 1.5, which counts as 1 and so still reads
// 4187.
TEST_F(CameraTest, DamagedRivalNarrowsTheViewToItsRemainFloor) {
    TCamera* camera = AddCamera(0);
    TestChara* own = AddChara(0, 0, 0, 0);
    TestChara* rival = AddChara(1, 0, 0, 50);
    own->action = ZpAction::JumpAttack;  // aimable
    rival->action = ZpAction::BaseDamage;
    struct Case {
        float remainValue;  // remain count = 1 + value (0 when not positive)
        int32_t floor;
    } cases[] = {{0, 4187}, {0.5f, 4187}, {1, 3277}, {2, 2367}, {3, 1456}, {9, 1456}};
    for (const Case& c : cases) {
        rival->SetRemain(c.remainValue);
        camera->SetFovyWord(6007);
        for (int i = 0; i < 30; ++i) camera->UpdateFovy();
        EXPECT_EQ(camera->GetFovyWord(), c.floor) << c.remainValue;
        // Narrowing down to the floor is gradual, but a word already under it is raised in a
        // single update.
        camera->SetFovyWord(1000);  // below the floor: jumps up to it
        camera->UpdateFovy();
        EXPECT_EQ(camera->GetFovyWord(), c.floor) << c.remainValue;
    }
    // The last case left the word at 1456, so any larger value shows that the widening has begun.
    own->action = ZpAction::BaseWait;  // not aimable: back toward 6007
    camera->UpdateFovy();
    EXPECT_GT(camera->GetFovyWord(), 1456);
}

// The action alone does not settle the kind. MoveCurrent gives 1 or 9 depending on the exposure,
// and MoveRecover gives 15 only when the scripted-view player is this camera's own player 0; with
// player 1 it falls back to 4.
TEST_F(CameraTest, ChooseKindByTheOwnActionState) {
    TCamera* camera = AddCamera(0);
    TestChara* own = AddChara(0, 0, 0, 0);
    struct Case {
        int32_t action;
        int32_t exposure, stance;
        int32_t scriptedPlayer;
        int32_t kind;
    } cases[] = {
        {ZpAction::BaseWait, 0, 4, 0, 4},        // waiting
        {ZpAction::BaseHide, 0, 4, 0, 4},        // hiding
        {ZpAction::GoOffRecover, 0, 4, 0, 4},
        {ZpAction::MoveRecover, 0, 4, 0, 15},    // the scripted-view player
        {ZpAction::MoveRecover, 0, 4, 1, 4},
        {16, 0, 4, 0, 15},                       // down
        {ZpAction::BaseAttack, 0, 4, 0, 1},      // base action
        {ZpAction::MoveCurrent, 1, 4, 0, 1},     // moving, aimable
        {ZpAction::MoveCurrent, 0, 4, 0, 9},     // moving, not aimable
        {ZpAction::SlideLoop, 0, 2, 0, 11},      // sliding, may shoot
        {ZpAction::QuickZoomStart, 0, 4, 0, 3},
        {ZpAction::QuickZoomLoop, 0, 4, 0, 3},
        {ZpAction::BaseDamage, 0, 4, 0, 10},
        {ZpAction::Zoom, 0, 4, 0, 1},
        {ZpAction::JumpAttack, 0, 4, 0, 1},
    };
    for (const Case& c : cases) {
        own->action = c.action;
        own->SetExposure(c.exposure);
        own->SetStance(c.stance);
        camera->SetScriptedView(0, c.scriptedPlayer);
        EXPECT_EQ(camera->ChooseKind(), c.kind) << c.action;
    }
}

// The state's kind and the camera's recorded kind may differ: request 10 builds a state of kind 4
// while the camera records 10. Compare requests with the recorded word, not with the state.
TEST_F(CameraTest, CoverKind10ReadsKind4) {
    TCamera* camera = AddCamera(0);
    Frame();
    camera->RequestState(10, 0, 0);
    Frame();
    ASSERT_NE(camera->GetMainState(), nullptr);
    EXPECT_EQ(camera->GetMainState()->GetKind(), 4);
    EXPECT_EQ(camera->GetMainKind(), 10);
}

TEST_F(CameraTest, OwnCharacterHiddenWhenTheEyeComesClose) {
    TCamera* camera = AddCamera(0);
    TestChara* own = AddChara(0, 0, 0, 0);
    Frame();
    struct Case {
        float eyeZ;
        int32_t mainKind;
        int32_t stance;
        int32_t scripted;
        int32_t display;
    } cases[] = {
        {3, 1, 4, 0, 0},   // closer than 5
        {8, 1, 4, 0, 1},
        {8, 11, 2, 0, 0},  // slide view while sliding
        {8, 11, 4, 0, 1},
        {3, 1, 4, 1, 1},   // the scripted-view player is shown
    };
    for (const Case& c : cases) {
        camera->GetGameCamera()->SetPositionXYZ(0, 0, c.eyeZ);
        // A new request is made only when the view changes, since the frame needed to build it
        // also lets the state move the camera.
        if (camera->GetMainKind() != c.mainKind) {
            camera->RequestState(c.mainKind, 0, 0);
            Frame();
        }
        own->SetStance(c.stance);
        camera->SetScriptedView(c.scripted, 0);
        // The position is set again because the frame above may have moved the eye, and the
        // display depends on its distance to the character at this moment.
        camera->GetGameCamera()->SetPositionXYZ(0, 0, c.eyeZ);
        camera->UpdateDisplay();
        EXPECT_EQ(own->GetDisp(), c.display) << c.eyeZ << " " << c.mainKind;
    }
}

TEST_F(CameraTest, ExclusiveStateSavesAndRestoresTheView) {
    TCamera* camera = AddCamera(0);
    // A hiding character makes the cover view the chosen kind, which is already current, so no
    // other duel view replaces it when the exclusive state ends.
    AddChara(0, 0, 0, 0)->action = ZpAction::BaseHide;
    AddChara(1, 0, 0, 100);
    Frame();
    camera->RequestState(4, 0, 0);
    Frames(3);
    const QvVector4 before = Eye(camera->GetGameCamera());
    for (int32_t kind : {6, 7}) {
        camera->RequestState(kind, 0, 0);
        Frame();
        // The eye is thrown far from the saved view, so a restore that did not happen cannot pass
        // unnoticed.
        camera->GetGameCamera()->SetPositionXYZ(500, 500, 500);  // the motion moves the camera
        camera->Finish();
        Frame();
        FinishState(camera->GetExclusiveState());
        Frame();
        const QvVector4 after = Eye(camera->GetGameCamera());
        if (kind == 7) {  // lose view of the scripted-view player: not restored
            EXPECT_GT(after.x, 300.0f);
        } else {
            EXPECT_NEAR(after.x, before.x, 1e-3f);
            EXPECT_NEAR(after.z, before.z, 1e-3f);
        }
        // The cover view is requested anew so that the next kind also starts from it.
        camera->RequestState(4, 0, 0);
        Frames(3);
    }
}

}  // namespace
}  // namespace CameraFixture
