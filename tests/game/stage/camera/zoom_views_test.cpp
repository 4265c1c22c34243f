// The zoom views over the camera task: the narrow angle of zoom mode 2, the
// aimed pixel kept through the zoom move, the sway's amplitude, the quick
// zoom's aim (the rival's point, a box edge or the screen centre), which
// slot plays the sounds and drives the blur, and the locked character kept
// on its window pixel in display modes 1 and 7 and in the story missions
// whose view looks at the scene's point.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/maths/project_to_screen.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "graphics/lib/view/qv_view.h"
#include "graphics/objects/screen/hy_screen.h"

#include "game/collision/hit_shape/screen_ray.h"
#include "game/stage/camera/camera_vec.h"
#include "game/stage/camera/zoom/zoom_views.h"
#include "sound/manager/sound_state.h"
#include "tests/game/stage/camera/camera_fixture.h"
#include "graphics/lib/math/qv_angle.h"
#include "tests/support/sound_test_manager.h"
#include "tests/support/zoom_ctrl_scope.h"

namespace CameraFixture {
namespace {

class ZoomTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        m_zoom = std::make_unique<ZoomCtrlScope>();
        m_charas[0] = AddChara(0, 0, 0, 0);
        m_charas[1] = AddChara(1, 0, 0, -100);
    }
    void TearDown() override {
        m_zoom.reset();
        CameraTest::TearDown();
    }
    // A camera of the slot at the origin looking down -z at 100, its own
    // character aiming at (x, y); player 0 at the origin, player 1 100 ahead.
    TCamera* MakeCamera(int32_t slot, int16_t x, int16_t y) {
        TCamera* camera = AddCamera(slot);
        if (slot < 2) m_charas[slot]->SetAim(x, y);
        Frame();
        PlaceCamera(camera, CamVec::Make(0, 0, 0), CamVec::Make(0, 0, -100));
        return camera;
    }
    // The window pixel of a world point through the camera's Game camera,
    // as the gun aims and the zoom move's ray takes it; false behind the eye.
    static bool WindowPixel(TCamera* camera, QvVector4 point, float* x, float* y) {
        point.w = 1.0f;
        int32_t px = 0, py = 0;
        if (ProjectToScreen(&px, &py, camera->GetGameCamera(), &point) == 0) return false;
        *x = float(px);
        *y = float(py);
        return true;
    }
    TestChara* m_charas[2] = {};
    std::unique_ptr<ZoomCtrlScope> m_zoom;
    static TCamStateZoomBase* Zoom(TCamera* camera) {
        return dynamic_cast<TCamStateZoomBase*>(camera->GetMainState());
    }
    // Frames until the zoom phase is reached; false after 200.
    bool RunToPhase(TCamera* camera, int32_t phase) {
        for (int i = 0; i < 200; ++i) {
            if (Zoom(camera) != nullptr && Zoom(camera)->GetZoomPhase() >= phase) return true;
            Frame();
        }
        return false;
    }
};

TEST_F(ZoomTest, ZoomModeTwoEndsAtExactlyTheNarrowAngleAndTheModeFollowsThePhases) {
    TCamera* camera = MakeCamera(0, 320, 240);
    m_zoom->SetTarget(0, 2, 0, CamVec::Make(0, 0, -400));
    camera->RequestState(2, 0, 0);
    Frame();
    ASSERT_NE(Zoom(camera), nullptr);
    EXPECT_EQ(Zoom(camera)->GetTargetAngle(), TCamStateZoom::kNarrowAngle);
    Frame();
    EXPECT_EQ(camera->GetMode(), 1);  // fading in
    EXPECT_NE(camera->GetCameraFlags() & CAM_FLAG_NO_FOVY, 0u);
    ASSERT_TRUE(RunToPhase(camera, 2));
    EXPECT_EQ(camera->GetMode(), 2);
    Frame();
    EXPECT_LT(camera->GetGameCamera()->GetFovy(), TCamera::kStandardFovy);
    EXPECT_GT(camera->GetGameCamera()->GetFovy(), TCamStateZoom::kNarrowAngle);
    ASSERT_TRUE(RunToPhase(camera, 3));
    EXPECT_EQ(camera->GetGameCamera()->GetFovy(), TCamStateZoom::kNarrowAngle);
    EXPECT_EQ(camera->GetMode(), 3);
    ASSERT_TRUE(RunToPhase(camera, 4));
    Frames(3);  // the view holds
    EXPECT_EQ(camera->GetGameCamera()->GetFovy(), TCamStateZoom::kNarrowAngle);

    camera->RequestState(1, 0, 0);  // the destructor: the standard angle back
    Frame();
    EXPECT_EQ(camera->GetCameraFlags() & CAM_FLAG_NO_FOVY, 0u);
    EXPECT_EQ(camera->GetGameCamera()->GetFovy(), TCamera::kStandardFovy);
}

TEST_F(ZoomTest, TargetAngleComesFromTheTargetDistanceAndAZoomTimeOfZeroNarrowsAtOnce) {
    TCamera* camera = MakeCamera(0, 320, 240);
    m_zoom->SetTarget(0, 1, 0, CamVec::Make(0, 0, -250));
    camera->RequestState(2, 0, 0);
    Frame();
    const int32_t expected = qvAtan(25.0f / 250.0f);
    EXPECT_EQ(Zoom(camera)->GetTargetAngle(), expected);
    ASSERT_TRUE(RunToPhase(camera, 3));
    EXPECT_EQ(camera->GetGameCamera()->GetFovy(), expected);

    // Without its own character the zoom has no timings: it narrows at once
    // from the game's aim record.
    camera->RequestState(0, 0, 0);
    Frame();
    TCamera* other = AddCamera(2);
    Frame();
    PlaceCamera(other, CamVec::Make(0, 0, 0), CamVec::Make(0, 0, -100));
    m_zoom->SetTarget(2, 2, 0, CamVec::Make(0, 0, -400));
    other->RequestState(2, 0, 0);
    Frames(4);
    EXPECT_GE(Zoom(other)->GetZoomPhase(), 3);
    EXPECT_EQ(other->GetGameCamera()->GetFovy(), TCamStateZoom::kNarrowAngle);
}

TEST_F(ZoomTest, ThePointUnderTheAimPixelStaysOnThatPixelThroughTheZoomMove) {
    struct Case {
        int16_t x, y;
    } cases[] = {{320, 240}, {420, 300}, {200, 150}, {560, 400}};
    for (const Case& c : cases) {
        TCamera* camera = MakeCamera(0, c.x, c.y);
        m_zoom->SetTarget(0, 2, 0, CamVec::Make(0, 0, -400));
        camera->RequestState(2, 0, 0);
        ASSERT_TRUE(RunToPhase(camera, 2));
        HyCamera* game = camera->GetGameCamera();
        QvVector4 point, direction;
        Camera::ScreenRay(&point, &direction, c.x, c.y, camera->GetGameScreen(), game);
        const QvVector4 world = CamVec::Scale(direction, 100.0f);  // the eye is at the origin
        while (Zoom(camera)->GetZoomPhase() == 2) {
            Frame();
            float x = 0, y = 0;
            ASSERT_EQ(game->ProjectPoint(CamVec::AsVec(world), &x, &y, camera->GetGameScreen()), 1);
            EXPECT_NEAR(x, c.x, 1.0f) << c.x << "," << c.y << " at " << game->GetFovy();
            EXPECT_NEAR(y, c.y, 1.0f) << c.x << "," << c.y << " at " << game->GetFovy();
        }
        camera->Kill();
        Frame();
    }
}

TEST_F(ZoomTest, SwayStartsAtItsFullAmplitudeAndNeverFallsBelowItsFloor) {
    TCamera* camera = MakeCamera(0, 320, 240);
    m_zoom->SetTarget(0, 2, 0, CamVec::Make(0, 0, -400));
    camera->RequestState(2, 0, 0);
    ASSERT_TRUE(RunToPhase(camera, 3));
    EXPECT_FLOAT_EQ(Zoom(camera)->SwayAmplitude(), TCamStateZoomBase::kSwayStart);
    const QvVector4 before = Eye(camera->GetGameCamera());
    Frame();
    const QvVector4 after = Eye(camera->GetGameCamera());
    EXPECT_GT(CamVec::Distance(before, after), 0.0f);  // it moves
    float lowest = 1.0f;
    while (Zoom(camera)->GetZoomPhase() == 3) {
        lowest = std::min(lowest, Zoom(camera)->SwayAmplitude());
        Frame();
    }
    EXPECT_FLOAT_EQ(lowest, TCamStateZoomBase::kSwayFloor);
}

TEST_F(ZoomTest, OnlySlotZeroPlaysTheSoundsAndDrivesTheBlur) {
    SoundTestManager sound;
    sound.LoadCommonSheet({TCamStateZoomBase::kHoldCue, TCamStateZoomBase::kStartCue});
    for (int32_t slot : {1, 0}) {
        TCamera* camera = MakeCamera(slot, 480, 120);
        m_zoom->SetTarget(slot, 2, 0, CamVec::Make(0, 0, -400));
        camera->RequestState(2, 0, 0);
        Frame();
        EXPECT_EQ(m_sceneEffect.IsActive(), slot == 0 ? 1 : 0) << slot;
        ASSERT_TRUE(RunToPhase(camera, 2));
        const std::vector<uint32_t> cues = sound.TakeCues(SoundStateGet().effectPlayer);
        if (slot == 0) {
            EXPECT_EQ(cues, (std::vector<uint32_t>{TCamStateZoomBase::kHoldCue, TCamStateZoomBase::kStartCue}));
            EXPECT_FLOAT_EQ(m_sceneEffect.GetRecord().x, 480.0f / 640.0f);
            EXPECT_FLOAT_EQ(m_sceneEffect.GetRecord().y, 1.0f - 120.0f / 480.0f);
            EXPECT_FLOAT_EQ(m_sceneEffect.GetRecord().r, 0.2f);  // strength 1 at the end of the fade-in
            EXPECT_EQ(m_sceneEffect.IsFading(), 1);
        } else {
            EXPECT_TRUE(cues.empty());
            EXPECT_EQ(m_sceneEffect.IsFading(), 0);
        }
        camera->Kill();
        Frame();
    }
}

TEST_F(ZoomTest, ALockedTargetIsLookedAtWhileZoomingAndTheOldOneComesBack) {
    TCamera* camera = MakeCamera(0, 100, 200);
    m_charas[0]->action = ZpAction::BaseAttack;  // may be aimed at: the default target follows
    m_charas[0]->SetExposure(1);
    AddChara(2, 100, 0, -300);
    m_zoom->SetTarget(0, 1, 3, CamVec::Make(100, 0, -300));  // character slot 2
    ASSERT_EQ(camera->GetTargetPlayer(), 1);
    camera->RequestState(2, 0, 0);
    Frame();
    EXPECT_EQ(camera->GetTargetPlayer(), 2);
    Frames(2);
    // The aim x follows the locked character's projection; y stays.
    float x = 0, y = 0;
    QvVector4 target;
    camera->GetDefaultTarget(&target, 0, 1, 2);
    ASSERT_TRUE(WindowPixel(camera, target, &x, &y));
    EXPECT_EQ(Zoom(camera)->GetScreenAimX(), int32_t(x));
    EXPECT_EQ(Zoom(camera)->GetScreenAimY(), 200);
    camera->RequestState(1, 0, 0);
    Frame();
    EXPECT_EQ(camera->GetTargetPlayer(), 1);
}

// The quick zoom: aim chosen after the first ten frames.
TEST_F(ZoomTest, QuickZoomAimsAtTheRivalABoxEdgeOrTheScreenCentre) {
    struct Case {
        const char* what;
        float rivalX, rivalZ;
        int16_t gunX, gunY;
        bool centre;
    } cases[] = {
        {"rival ahead, gun near: its projection", 0, -100, 330, 250, false},
        {"rival ahead, gun far left: the box's left edge", 0, -100, 20, 240, false},
        {"rival behind: the screen centre", 0, 100, 100, 100, true},
    };
    for (const Case& c : cases) {
        TCamera* camera = AddCamera(0);
        m_charas[0]->SetAim(c.gunX, c.gunY);
        m_charas[1]->Place(c.rivalX, 0, c.rivalZ);
        Frame();
        camera->RequestState(3, 0, 0);
        Frame();
        TCamStateZoomBase* zoom = Zoom(camera);
        ASSERT_NE(zoom, nullptr);
        QvVector4 aim;
        EXPECT_EQ(camera->GetZoomAim(&aim), 0) << c.what;  // no aim before the first step
        for (int i = 0; i < 10 && zoom->GetZoomPhase() == 1; ++i) {
            PlaceCamera(camera, CamVec::Make(0, 0, 30), CamVec::Make(0, 0, -70));
            Frame();
        }
        ASSERT_EQ(zoom->GetZoomPhase(), 2) << c.what;
        ASSERT_EQ(camera->GetZoomAim(&aim), 1) << c.what;
        if (c.centre) {
            EXPECT_EQ(zoom->GetScreenAimX(), 320) << c.what;
            EXPECT_EQ(zoom->GetScreenAimY(), 240) << c.what;
            EXPECT_NEAR(CamVec::Distance(aim, Eye(camera->GetGameCamera())), 150.0f, 1.0f) << c.what;
        } else {
            EXPECT_NEAR(aim.z, c.rivalZ, 1e-3f) << c.what;
            float px = 0, py = 0;
            QvVector4 rival = CamVec::Make(c.rivalX, 0, c.rivalZ);
            ASSERT_TRUE(WindowPixel(camera, rival, &px, &py)) << c.what;
            const bool near = std::fabs(c.gunX - px) < 640 / 16.0f && std::fabs(c.gunY - py) < 480 / 8.0f;
            const float expectX = near ? px : px - 640 / 32.0f;
            EXPECT_NEAR(zoom->GetScreenAimX(), expectX, 1.0f) << c.what;
            EXPECT_NEAR(zoom->GetScreenAimY(), near ? py : c.gunY + (py - c.gunY) * (expectX - c.gunX) / (px - c.gunX), 1.0f) << c.what;
        }
        camera->Kill();
        Frame();
    }
}

TEST_F(ZoomTest, QuickZoomFollowsThePoseAndEndsWhenSteppingBack) {
    TCamera* camera = MakeCamera(0, 320, 240);
    TestChara* own = m_charas[0];
    camera->RequestState(3, 0, 0);
    Frames(12);
    TCamStateZoomBase* zoom = Zoom(camera);
    ASSERT_EQ(zoom->GetZoomPhase(), 2);
    own->SetPose(2);  // holding: the blur starts, the fade-in completes at once
    Frame();
    EXPECT_EQ(zoom->GetZoomPhase(), 3);
    EXPECT_EQ(m_sceneEffect.IsActive(), 1);
    Frame();
    EXPECT_EQ(zoom->GetZoomPhase(), 4);
    Frames(3);
    EXPECT_LT(camera->GetGameCamera()->GetFovy(), TCamera::kStandardFovy);
    own->SetPose(3);  // stepping back mid-zoom
    Frame();
    EXPECT_EQ(zoom->GetZoomPhase(), 6);
    EXPECT_EQ(m_sceneEffect.IsActive(), 0);
    EXPECT_EQ(camera->GetGameCamera()->GetFovy(), TCamera::kStandardFovy);
    EXPECT_EQ(camera->GetCameraFlags() & CAM_FLAG_NO_FOVY, 0u);
}

// The Game pass draws into a target of the layout's size (640 x 480 in
// display mode 1, 800 x 480 in the 1280 x 768 window of mode 7), while the
// gun aims in window pixels: the zoom onto a locked character off the
// window's middle keeps him on the window pixel where the gun took him, and
// the quick zoom aims at the rival's window pixel, in both modes. (In mode 7
// the zoom narrowed about his pixel in the pass's target and pushed him out
// of the window, where no shot reaches: the tutorial's Zoom lesson waited
// for a head shot until its whole time ran out.)
TEST_F(ZoomTest, TheLockedCharacterStaysOnItsWindowPixelInDisplayModesOneAndSeven) {
    struct Mode {
        int32_t mode, layoutWidth;
    } modes[] = {{1, 640}, {7, 800}};
    // Mode 1 and the factor 1 back, as the fixture and the other tests have them.
    struct ModeOneAfter {
        ~ModeOneAfter() {
            qvViewSetScreenFactorValue(1.0f);
            ScreenModeInit(0, nullptr, 1, 640);
        }
    } modeOneAfter;
    m_charas[0]->action = ZpAction::BaseAttack;  // may be aimed at: the default target follows
    m_charas[0]->SetExposure(1);
    AddChara(2, 40, 0, -300);
    for (const Mode& m : modes) {
        // The display mode as the game sets it up: window, pass target and
        // screen factor.
        ScreenModeInit(0, nullptr, m.mode, m.layoutWidth);
        int32_t w = 0, h = 0, gw = 0, gh = 0;
        ScreenModeGetSize(&w, &h);
        RenderPassMgr_GetGameSize(&gw, &gh);
        qvViewSetScreenFactorValue(float(h) / 480.0f * 640.0f / float(w));
        const auto useMode = [&](TCamera* camera) {
            camera->GetGameScreen()->SetViewport(0.0f, 0.0f, float(gw), float(gh));
            camera->GetGameScreen()->SetCenter(float(gw) / 2, float(gh) / 2);
        };

        // The zoom view onto character slot 2, locked.
        TCamera* camera = MakeCamera(0, 0, 0);
        useMode(camera);
        QvVector4 target;
        camera->GetDefaultTarget(&target, 0, 1, 2);
        float x0 = 0, y0 = 0;
        ASSERT_TRUE(WindowPixel(camera, target, &x0, &y0)) << "mode " << m.mode;
        ASSERT_GT(x0, float(w) / 2 + 50) << "mode " << m.mode << ": right of the middle";
        m_charas[0]->SetAim(int16_t(x0), int16_t(y0));
        m_zoom->SetTarget(0, 1, 3, target);
        camera->RequestState(2, 0, 0);
        ASSERT_TRUE(RunToPhase(camera, 3)) << "mode " << m.mode;
        EXPECT_LT(camera->GetGameCamera()->GetFovy(), TCamera::kStandardFovy / 4) << "mode " << m.mode;
        EXPECT_NEAR(Zoom(camera)->GetScreenAimX(), x0, 1.0f) << "mode " << m.mode;
        camera->GetDefaultTarget(&target, 0, 1, 2);
        float x = 0, y = 0;
        ASSERT_TRUE(WindowPixel(camera, target, &x, &y)) << "mode " << m.mode;
        // Within the pixel he stood in, as the zoom magnifies it.
        const float near = qvTan(TCamera::kStandardFovy / 2) / qvTan(camera->GetGameCamera()->GetFovy() / 2) + 1.0f;
        EXPECT_NEAR(x, x0, near) << "mode " << m.mode << ": zoomed in, he stands at " << x << "," << y;
        EXPECT_NEAR(y, y0, near) << "mode " << m.mode << ": zoomed in, he stands at " << x << "," << y;
        camera->Kill();
        Frame();

        // The quick zoom onto him (still locked), the gun a few pixels beside him.
        camera = AddCamera(0);
        Frame();
        useMode(camera);
        PlaceCamera(camera, CamVec::Make(0, 0, 30), CamVec::Make(0, 0, -70));
        float rx = 0, ry = 0;
        ASSERT_TRUE(WindowPixel(camera, CamVec::Make(40, 0, -300), &rx, &ry)) << "mode " << m.mode;
        m_charas[0]->SetAim(int16_t(rx + 6), int16_t(ry - 6));
        camera->RequestState(3, 0, 0);
        Frame();
        TCamStateZoomBase* zoom = Zoom(camera);
        ASSERT_NE(zoom, nullptr);
        for (int i = 0; i < 10 && zoom->GetZoomPhase() == 1; ++i) {
            PlaceCamera(camera, CamVec::Make(0, 0, 30), CamVec::Make(0, 0, -70));
            Frame();
        }
        ASSERT_EQ(zoom->GetZoomPhase(), 2) << "mode " << m.mode;
        // Where he stands from the eye the first step has moved.
        const float gunX = rx + 6, gunY = ry - 6;
        ASSERT_TRUE(WindowPixel(camera, CamVec::Make(40, 0, -300), &rx, &ry)) << "mode " << m.mode;
        ASSERT_LT(std::fabs(gunX - rx), float(w) / 16) << "mode " << m.mode << ": the gun near him";
        ASSERT_LT(std::fabs(gunY - ry), float(h) / 8) << "mode " << m.mode << ": the gun near him";
        EXPECT_NEAR(zoom->GetScreenAimX(), rx, 1.0f) << "mode " << m.mode;
        EXPECT_NEAR(zoom->GetScreenAimY(), ry, 1.0f) << "mode " << m.mode;
        camera->Kill();
        Frame();
    }
}

// A story mission whose view looks at the scene's point (flag 2), which the
// handle's default target then answers for slot 0: the zoom onto a locked
// character right of the window's middle keeps him on his pixel. (The aim
// followed that point, in the window's middle: the view narrowed onto it and
// he left the view; outside, a held gun zoomed onto a dark wall for 3.5 s.)
TEST_F(ZoomTest, InAMissionThatLooksAtTheScenePointTheLockedCharacterStaysOnHisPixel) {
    StoryMission mission;
    const float lookPoint[4] = {0, 0, -100, 1};  // where the camera looks
    ASSERT_TRUE(LookAtTheScenePoint(lookPoint));
    m_charas[0]->action = ZpAction::BaseAttack;
    m_charas[0]->SetExposure(1);
    AddChara(2, 40, 0, -300);
    TCamera* camera = MakeCamera(0, 0, 0);
    ASSERT_TRUE(camera->TargetsTheScenePoint());
    QvVector4 target;
    camera->GetPlayerTarget(&target, 0, 1, 2);
    float x0 = 0, y0 = 0;
    ASSERT_TRUE(WindowPixel(camera, target, &x0, &y0));
    ASSERT_GT(x0, 320.0f + 50.0f) << "right of the middle";
    m_charas[0]->SetAim(int16_t(x0), int16_t(y0));
    m_zoom->SetTarget(0, 1, 3, target);
    camera->RequestState(2, 0, 0);
    ASSERT_TRUE(RunToPhase(camera, 3));
    EXPECT_LT(camera->GetGameCamera()->GetFovy(), TCamera::kStandardFovy / 4);
    EXPECT_NEAR(Zoom(camera)->GetScreenAimX(), x0, 1.0f);
    camera->GetPlayerTarget(&target, 0, 1, 2);
    float x = 0, y = 0;
    ASSERT_TRUE(WindowPixel(camera, target, &x, &y));
    const float near = qvTan(TCamera::kStandardFovy / 2) / qvTan(camera->GetGameCamera()->GetFovy() / 2) + 1.0f;
    EXPECT_NEAR(x, x0, near) << "zoomed in, he stands at " << x << "," << y;
    EXPECT_NEAR(y, y0, near) << "zoomed in, he stands at " << x << "," << y;
}

}  // namespace
}  // namespace CameraFixture
