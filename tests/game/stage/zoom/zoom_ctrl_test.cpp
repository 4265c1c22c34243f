// The zoom controller: what its target selection takes at each range level,
// gimmicks of the own area, the gun and the magazine, the movement window,
// the hold under a moving or sliding target, and the accessors without a controller.
#include <gtest/gtest.h>

#include "board/backup/backup_mgr.h"
#include "engine/maths/project_to_screen.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/zp/zp_action_table.h"
#include "tests/support/test_hide_place.h"
#include "game/stage/camera/camera_vec.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "tests/game/stage/camera/camera_fixture.h"

namespace CameraFixture {
namespace {

// A character whose gun the test points, fires and takes off the screen.
class ZoomChara : public TestChara {
public:
    using TestChara::TestChara;
    void SetGun(int16_t x, int16_t y, bool onScreen = true, bool trigger = false) {
        m_input.x = x;
        m_input.y = y;
        m_input.onScreen = onScreen ? 1 : 0;
        m_input.triggerHeld = trigger ? 1 : 0;
    }
};

int32_t MovingActionState() {
    for (int32_t a = 1; a < 64; ++a) {
        if ((ZpAction::Attributes(a) & ZpAction::kAttrMoving) && !(ZpAction::Attributes(a) & ZpAction::kAttrHiding)) {
            return a;
        }
    }
    return 0;
}

class ZoomCtrlTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(LifeBullet::Create(), 1);
        m_camera = AddCamera(0);
        Frame();
        PlaceCamera(m_camera, CamVec::Make(0, 0, 0), CamVec::Make(0, 0, -100));
        m_own = Add(0, 0, 0, 0, 1);
        m_own->action = ZpAction::BaseAttack;
        m_own->SetExposure(1);
        LifeBullet::SetBullets(0, 6);
        m_zoom = TZoomCtrl::Create(m_zoomRoot, 0);
        m_setUp.zoomCtrls[0] = m_zoom;
        m_setUp.SetStatusWord(m_setUp.GetStatusWord() | ML_TASK_STATUS_READY);  // the scene stands
    }
    void TearDown() override {
        for (int32_t p = 0; p < 3; ++p) SetTestPlayerCameraMode(p, -1);
        m_setUp.zoomCtrls[0] = nullptr;
        m_zoomSystem.KillAll();
        m_zoomSystem.DeleteKilled();
        LifeBullet::Destroy();
        CameraTest::TearDown();
    }
    ZoomChara* Add(int32_t slot, float x, float y, float z, int32_t area) {
        auto* chara = new ZoomChara(m_charaRoot, 0, slot, area);
        chara->Place(x, y, z);
        chara->SetMotionRequest(1);
        return chara;
    }
    // The screen point of a world point through player 0's camera.
    void Project(const QvVector4& p, int32_t* x, int32_t* y) {
        ASSERT_EQ(ProjectToScreen(x, y, m_camera->GetGameCamera(), &p), 1);
    }
    // Runs the controller until it is running (the fix times set).
    void Start() {
        m_zoom->Main();
        ASSERT_EQ(m_zoom->GetState(), TZoomCtrl::kRunning);
    }
    // The gun dx pixels right of the point's screen position.
    void AimBeside(const QvVector4& p, int32_t dx, bool onScreen = true, bool trigger = false) {
        int32_t x = 0, y = 0;
        Project(p, &x, &y);
        m_own->SetGun(int16_t(x + dx), int16_t(y), onScreen, trigger);
    }

    TCamera* m_camera = nullptr;
    ZoomChara* m_own = nullptr;
    TZoomCtrl* m_zoom = nullptr;
    MlTaskSystem m_zoomSystem;
    MlTask* m_zoomRoot = new MlTask(&m_zoomSystem);
};

TEST_F(ZoomCtrlTest, TheAimRadiusShrinksWithTheRangeLevel) {
    struct Case {
        float z;     // the rival straight ahead at this depth
        int32_t dx;  // the gun this far beside it
        int32_t level, status;
    } cases[] = {
        {-100.0f, 99, 0, 1},   // below 175: radius 100
        {-100.0f, 100, 0, 0},  //
        {-200.0f, 49, 1, 1},   // below 250: radius 50
        {-200.0f, 50, 1, 0},   //
        {-300.0f, 33, 2, 1},   // 250 or more: radius 33.3
        {-300.0f, 34, 2, 0},
    };
    ZoomChara* rival = Add(1, 0, 0, -100, 2);
    Start();
    for (const Case& c : cases) {
        rival->Place(0, 0, c.z);
        AimBeside(CamVec::Make(0, 0, c.z), c.dx);
        EXPECT_EQ(m_zoom->SelectTarget(), c.status) << c.z << " " << c.dx;
        EXPECT_EQ(m_zoom->GetLevel(), c.level) << c.z;
        EXPECT_EQ(m_zoom->GetTargetCharaSlot(), 1);
        EXPECT_EQ(TZoomCtrl::IsLocked(0), c.status) << c.z << " " << c.dx;
        m_zoom->SetTestTarget(c.level, 0, {});  // no target held for the next case
    }
}

TEST_F(ZoomCtrlTest, TheZoomEngagesAfterTheFixTimeOfTheLevel) {
    ZoomChara* rival = Add(1, 0, 0, -100, 2);
    (void)rival;
    Start();
    AimBeside(CamVec::Make(0, 0, -100), 10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TZoomCtrl::IsZoomOn(0), 0) << i;
        m_zoom->Main();
    }
    EXPECT_EQ(m_zoom->GetStatus(), 1);
    EXPECT_EQ(TZoomCtrl::IsZoomOn(0), 1);
    EXPECT_EQ(TZoomCtrl::GetTargetChara(0), 1);
    EXPECT_FLOAT_EQ(TZoomCtrl::GetZoom0(), 0.0f);
    // The gun off the screen cancels it.
    AimBeside(CamVec::Make(0, 0, -100), 10, false);
    m_zoom->Main();
    EXPECT_EQ(TZoomCtrl::IsZoomOn(0), 0);
    EXPECT_EQ(TZoomCtrl::GetTargetChara(0), 3);
    EXPECT_FLOAT_EQ(TZoomCtrl::GetZoom0(), kFixFrames);
    EXPECT_FLOAT_EQ(TZoomCtrl::GetRange0(), kFixFrames);
}

TEST_F(ZoomCtrlTest, AGimmickOfTheOwnAreaIsNeverChosen) {
    Add(1, 0, 0, -100, 2);
    const QvVector4 at = CamVec::Make(5, 0, -100);  // about 40 pixels beside the rival
    int token = 0;
    Start();
    for (int32_t area : {1, 0, 2}) {  // the own area, kind 0 (area 2 for area 1), another
        TestHidePlace gimmick(area, 7, 0, at, at);
        gimmick.SetZoomObject(&token);
        AimBeside(at, 0);
        EXPECT_EQ(m_zoom->SelectTarget(), 1) << area;
        const bool own = area == 1;
        EXPECT_EQ(m_zoom->GetTargetType(), own ? 2 : TZoomCtrl::kTargetGimmick) << area;
        EXPECT_EQ(TZoomCtrl::GetTargetObject(0), own ? reinterpret_cast<void*>(intptr_t(1)) : &token);
        EXPECT_EQ(m_zoom->GetZoomGimmickId(), own ? -1 : 7) << area;
        m_zoom->SetTestTarget(0, 0, {});
    }
    // Without a zoom object a gimmick of another area is passed over too.
    TestHidePlace plain(2, 8, 0, at, at);
    AimBeside(at, 0);
    EXPECT_EQ(m_zoom->SelectTarget(), 1);
    EXPECT_EQ(m_zoom->GetTargetType(), 2);
}

TEST_F(ZoomCtrlTest, TheGunOffTheScreenOrAnEmptyMagazineTakesNothing) {
    Add(1, 0, 0, -100, 2);
    Start();
    struct Case {
        bool onScreen;
        int32_t bullets;
        int32_t status;
    } cases[] = {{true, 6, 1}, {false, 6, 0}, {true, 0, 0}};
    for (const Case& c : cases) {
        LifeBullet::SetBullets(0, c.bullets);
        AimBeside(CamVec::Make(0, 0, -100), 5, c.onScreen);
        m_zoom->SetTestTarget(0, 0, {});
        EXPECT_EQ(m_zoom->SelectTarget(), c.status) << c.onScreen << " " << c.bullets;
        EXPECT_EQ(m_zoom->GetTargetType(), c.status == 1 ? 2 : 0);
    }
}

TEST_F(ZoomCtrlTest, MovingTheAimOutOfTheWindowRestartsTheCountdown) {
    if (CBackupMgr::IsNarrowScreen() != 1) GTEST_SKIP() << "the board settings give a wide screen";
    TZoomCtrl narrow(m_zoomRoot, 0);
    EXPECT_EQ(narrow.GetWindowX(), 60);
    Add(1, 0, 0, -100, 2);
    Start();
    AimBeside(CamVec::Make(0, 0, -100), 0);
    for (int i = 0; i < 3; ++i) m_zoom->Main();
    ASSERT_EQ(TZoomCtrl::IsZoomOn(0), 1);
    SetTestPlayerCameraMode(0, 1);  // the zoom view is on its way in
    AimBeside(CamVec::Make(0, 0, -100), 59);
    m_zoom->Main();
    EXPECT_EQ(TZoomCtrl::IsZoomOn(0), 1) << "59 pixels stay inside the window";
    AimBeside(CamVec::Make(0, 0, -100), 60);
    m_zoom->Main();
    EXPECT_EQ(TZoomCtrl::IsZoomOn(0), 0);
    EXPECT_FLOAT_EQ(TZoomCtrl::GetZoom0(), m_zoom->GetFixTime(0));
}

// A target moving (a moving state) or sliding (phase 2 in a state without
// the moving bit, as a leap or the flying boss) alike.
class ZoomHoldTest : public ZoomCtrlTest, public testing::WithParamInterface<bool> {};

TEST_P(ZoomHoldTest, AMovingTargetUnderTheZoomHoldsItFortyFrames) {
    const bool sliding = GetParam();
    const int32_t moving = MovingActionState();
    ASSERT_NE(moving, 0);
    ZoomChara* rival = Add(1, 0, 0, -100, 2);
    rival->action = sliding ? ZpAction::JumpAttack : moving;
    if (sliding) rival->SetStance(2);
    ASSERT_TRUE(sliding ? rival->IsSliding() && !rival->IsMoving() : rival->IsMoving());
    Start();
    SetTestPlayerCameraMode(0, 3);
    AimBeside(CamVec::Make(0, 0, -100), 5);
    m_zoom->Main();
    EXPECT_EQ(m_zoom->GetStatus(), 2);
    EXPECT_FLOAT_EQ(m_zoom->GetHoldCounter(), TZoomCtrl::kHoldFrames);
    int frames = 0;
    while (IsPlayerZoomActive(0) != 0 && frames < 100) {
        m_own->SetGun(5, 5);  // the aim may wander while the zoom holds
        m_zoom->Main();
        ++frames;
    }
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(TZoomCtrl::IsZoomOn(0), 0);
    EXPECT_EQ(m_zoom->GetTargetType(), 0);
}

INSTANTIATE_TEST_SUITE_P(, ZoomHoldTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Sliding" : "Moving"; });

TEST_F(ZoomCtrlTest, ASlotWithoutACharacterStaysInactive) {
    TZoomCtrl* empty = TZoomCtrl::Create(m_zoomRoot, 2);
    for (int i = 0; i < 3; ++i) empty->Main();
    EXPECT_EQ(empty->GetState(), TZoomCtrl::kInactive);
    EXPECT_EQ(empty->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
    Start();
    EXPECT_NE(m_zoom->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
    EXPECT_FLOAT_EQ(m_zoom->GetFixCountdown(), m_zoom->GetFixTime(2)) << "range level 2 at construction";
}

TEST_F(ZoomCtrlTest, AccessorsWithoutAControllerAnswerTheirDefaults) {
    QvVector4 point = CamVec::Make(1, 2, 3);
    m_zoom->SetTestTarget(2, 2, CamVec::Make(9, 9, 9));
    m_zoom->SetTestZoom(1, 10.0f, 4.0f, 6.0f);
    for (int32_t player : {-1, 1, 3}) {  // outside 0..2, or a slot without a controller
        EXPECT_EQ(TZoomCtrl::GetRangeLevel(player), 0) << player;
        TZoomCtrl::GetTargetPoint(player, &point);
        EXPECT_EQ(point.x, 1.0f) << player;
        EXPECT_EQ(TZoomCtrl::IsZoomOn(player), 0) << player;
        EXPECT_EQ(TZoomCtrl::GetTargetObject(player), nullptr) << player;
        EXPECT_EQ(TZoomCtrl::IsLocked(player), 0) << player;
        EXPECT_EQ(TZoomCtrl::GetTargetChara(player), 3) << player;
        EXPECT_EQ(IsPlayerZoomActive(player), 0) << player;
        EXPECT_EQ(GetPlayerCameraMode(player), 0) << player;
    }
    // Player 0's controller answers.
    EXPECT_EQ(TZoomCtrl::GetRangeLevel(0), 2);
    EXPECT_EQ(TZoomCtrl::GetTargetChara(0), 1);
    EXPECT_EQ(TZoomCtrl::IsZooming0(), 1);
    EXPECT_FLOAT_EQ(TZoomCtrl::GetZoom0(), 4.0f);
    EXPECT_FLOAT_EQ(TZoomCtrl::GetRange0(), 6.0f);
    g_CtrlGenerate = nullptr;
    EXPECT_EQ(TZoomCtrl::GetRangeLevel(0), 0);
    EXPECT_FLOAT_EQ(TZoomCtrl::GetRange0(), 0.0f);
    g_CtrlGenerate = &m_setUp;
}

TEST(ZoomRangeLevel, ByDistance) {
    const QvVector4 o{0, 0, 0, 1};
    struct Case {
        float d;
        int32_t level;
    } cases[] = {{0, 0}, {174.9f, 0}, {175, 1}, {249.9f, 1}, {250, 2}, {1000, 2}};
    for (const Case& c : cases) {
        const QvVector4 p{0, c.d, 0, 1};
        EXPECT_EQ(ZoomRangeLevel(&o, &p), c.level) << c.d;
    }
}

}  // namespace
}  // namespace CameraFixture
