// The game main's camera director: the camera state each character's action
// state asks for, the zoom turning on, and a camera left alone while it is
// in the state already.
#include <memory>

#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp_action_table.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_main/game_main.h"
#include "tests/game/stage/camera/camera_fixture.h"
#include "tests/support/link_peer.h"
#include "tests/support/zoom_ctrl_scope.h"

namespace CameraFixture {
namespace {

class GameMainCameraTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        if (HasFatalFailure()) return;
        m_main = TGameMain::Create(new MlTask(&m_mainTasks), GAME_MAIN_NORMAL, 0);
        m_chara = AddChara(0, 0, 0, 0);
        AddChara(1, 0, 0, -200);
        m_camera = AddCamera(0);
        Frame();
    }
    void TearDown() override {
        m_zoom.reset();
        m_mainTasks.KillAll();
        m_mainTasks.DeleteKilled();
        CameraTest::TearDown();
    }
    // The director for slot 0, then the camera's frame that applies the request.
    int32_t Direct() {
        m_main->DirectCamera(0);
        Frame();
        return m_camera->GetMainKind();
    }

    MlTaskSystem m_mainTasks;
    TGameMain* m_main = nullptr;
    TestChara* m_chara = nullptr;
    TCamera* m_camera = nullptr;
    std::unique_ptr<ZoomCtrlScope> m_zoom;
};

TEST_F(GameMainCameraTest, EachActionStateAsksForItsCameraState) {
    using namespace ZpAction;
    struct Case {
        int32_t action;
        int32_t exposure;
        int32_t state;
    } cases[] = {
        {BaseHide, 1, 4},       {BaseAttack, 1, 1},     {MoveLoop, 0, 9},      {SideStep, 1, 4},
        {JumpAttack, 1, 11},    {CounterAttack, 1, 11}, {SlideStart, 1, 12},   {SlideLoop, 1, 12},
        {SlideEnd, 1, 4},       {QuickZoomLoop, 1, 3},  {BaseDamage, 1, 10},   {LoseTimeOut, 1, 4},
    };
    for (const Case& c : cases) {
        m_camera->RequestState(4, 0, 0);  // from the cover view
        Frame();
        m_chara->action = c.action;
        m_chara->SetExposure(c.exposure);
        EXPECT_EQ(Direct(), c.state) << c.action;
        EXPECT_EQ(m_main->GetLastActionStates()[0], c.action);
    }
}

TEST_F(GameMainCameraTest, TheZoomTurningOnAsksForTheZoomViewFirst) {
    m_zoom = std::make_unique<ZoomCtrlScope>();
    m_chara->action = ZpAction::BaseAttack;
    EXPECT_EQ(Direct(), 1);
    m_zoom->Get(0)->SetTestZoom(1, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Direct(), 2) << "zoom on";
    EXPECT_EQ(Direct(), 2) << "the base action keeps the zoom view while the zoom is on";
    m_zoom->Get(0)->SetTestZoom(0, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Direct(), 1);
}

// The end-camera director examines the slots 1, 0, 2, and in a linked battle
// 1, 0, 2 for link role 0 and 0, 1, 2 for role 1: with slot 1 falling (action
// 18: the score view 7) and slot 0 knocked down (action 15: view 6) in the
// same frame, the first slot examined gets both cameras.
struct EndCameraCase {
    int32_t linked, role, view;
};

class GameMainEndCameraTest : public GameMainCameraTest, public testing::WithParamInterface<EndCameraCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(PlayerSync::Create(), 1);
        GameMainCameraTest::SetUp();
    }
    void TearDown() override {
        GameMainCameraTest::TearDown();
        LinkPeer::Get().SetState(0);
        PlayerSync::Destroy();
    }
};

TEST_P(GameMainEndCameraTest, TheFirstSlotInTheOrderOfTheLinkRoleGetsBothCameras) {
    const EndCameraCase c = GetParam();
    LinkPeer::Get().SetState(6, c.role);  // a manager of the role
    const uint8_t linked = uint8_t(c.linked);
    PlayerSync::WriteStatus(&linked, GAME_STATUS_LINK_BATTLE, 1, 0);
    PlayerSync::Exchange();
    ASSERT_EQ(GameDataGetStatus(GAME_STATUS_LINK_BATTLE), c.linked);
    ASSERT_EQ(CPrivateNetworkMgr::GetRole(), c.role);
    TCamera* camera1 = AddCamera(1);
    Frame();
    auto* chara1 = static_cast<TestChara*>(CCharaMgr::GetPlayerChara(1));
    ASSERT_NE(chara1, nullptr);
    chara1->action = 18;
    m_chara->action = 15;
    EXPECT_TRUE(m_main->DirectEndCameras());
    Frame();
    EXPECT_EQ(m_camera->GetExclusiveKind(), c.view);
    EXPECT_EQ(camera1->GetExclusiveKind(), c.view);
    // Nothing more is asked while one of the two views runs.
    chara1->action = 15;
    m_chara->action = 18;
    EXPECT_FALSE(m_main->DirectEndCameras());
}

INSTANTIATE_TEST_SUITE_P(ByLinkRole, GameMainEndCameraTest,
                         testing::Values(EndCameraCase{0, 0, 7}, EndCameraCase{0, 1, 7},
                                         EndCameraCase{1, 0, 7}, EndCameraCase{1, 1, 6}));

}  // namespace
}  // namespace CameraFixture
