// The sprite holder and the gun sight: one holder, the switches reaching the
// sight only once it exists, the elements drawn by shape and zoom switch at
// the scripted gun position of player slot 0's input this frame, nothing off
// screen, and arc A's frame by the zoom ratio.
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "framework/app/screen_mode.h"
#include "game/chara/player_sync/player_input.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "game/sprite/sight/spr_holder.h"
#include "game/sprite/sight/tc_spr_sight.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "tests/support/zoom_ctrl_scope.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tests/game/sprite/sprite_chara.h"
#include "tests/support/sim_cabinet.h"

namespace {

constexpr int kScreenW = 640, kScreenH = 480;

class SightTest : public HudTaskTest {
protected:
    void SetUp() override {
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ScreenModeInit(0, nullptr, 1, kScreenW);
        m_cabinet.Start(kScreenW, kScreenH);
        ASSERT_FALSE(HasFatalFailure());
        PlayerInput::ResetState();
        SprHolderCreate(m_root);
        ASSERT_NE(SprHolderGet(), nullptr);
        DataBank_RequestLoad("SightTest", SPR_HUD_BANK);  // as power-on does
        CJobQue::DoAllJobs();
        ASSERT_EQ(SprHolderCreateSight(), 1);
        m_sight = SprHolderGet()->GetSight();
        ASSERT_NE(m_sight, nullptr);
        for (int i = 0; i < 3; ++i) Frame();
        ASSERT_EQ(m_sight->GetStep(), 3);
    }
    void TearDown() override {
        SetTestPlayerCameraMode(0, -1);
        m_system.reset();  // the holder and its sight first
        PlayerInput::ResetState();
        m_cabinet.Stop();
        HudTaskTest::TearDown();
    }
    // The gun at the pixel (x < 0: off the screen) for the next sample; the
    // point is smoothed over three samples, so it is held for four.
    void Aim(int x, int y) {
        JvsInputState jvs;
        jvs.offScreen = x < 0;
        jvs.gunX = x < 0 ? 0x8000 : JvsGunReading(x, kScreenW);
        jvs.gunY = x < 0 ? 0x8000 : JvsGunReading(y, kScreenH);
        // Each frame's exchange samples slot 0 into the block the sight reads.
        for (int i = 0; i < 4; ++i) {
            m_cabinet.Poll(jvs);
            PlayerSync::Exchange();
        }
        InputFrame f{};
        ASSERT_EQ(PlayerSync::GetInput(&f, 0), 1);
        m_aim[0] = float(f.x);
        m_aim[1] = float(f.y);
        if (x >= 0) {  // the calibration maps the reading within a pixel
            EXPECT_NEAR(f.x, x, 1);
            EXPECT_NEAR(f.y, y, 1);
        }
    }
    // The colours of the first vertex of each list drawn.
    std::vector<uint32_t> DrawnColours() {
        DrawnLists();
        std::vector<uint32_t> out;
        for (const SprRecordedList& l : m_recorder->lists) out.push_back(l.batches.at(0).vertices.at(0).colour);
        return out;
    }

    SimCabinet m_cabinet{1000};
    TCSprSight* m_sight = nullptr;
    float m_aim[2] = {};  // the gun position sampled
    ZoomCtrlScope m_zoom;
};

TEST_F(SightTest, OneHolderAndTheSwitchesReachOnlyAnExistingSight) {
    SprHolderCreate(m_root);
    int holders = 0;
    for (MlTask* t = m_root->GetFirstChild(); t != nullptr; t = t->GetNext()) holders += dynamic_cast<TSprHolder*>(t) != nullptr;
    EXPECT_EQ(holders, 1);
    EXPECT_EQ(m_sight->GetVariant(), 1);
    EXPECT_EQ(m_sight->GetPriority(), 1900);
    SprHolderSetTarget(0);
    SprHolderSetMode(0);
    SprHolderSetVisible(0);
    EXPECT_EQ(m_sight->GetShape(), 0);
    EXPECT_EQ(m_sight->GetZoomSwitch(), 0);
    EXPECT_EQ(m_sight->IsVisible(), 0);

    // The holder gone: nothing to reach, nothing made.
    SprHolderGet()->Kill();
    Frame();
    EXPECT_EQ(SprHolderGet(), nullptr);
    SprHolderSetVisible(1);
    SprHolderSetTarget(1);
    SprHolderSetMode(1);
    EXPECT_EQ(SprHolderCreateSight(), 0);
    // A holder without its sight yet.
    SprHolderCreate(m_root);
    ASSERT_NE(SprHolderGet(), nullptr);
    EXPECT_EQ(SprHolderGet()->GetSight(), nullptr);
    SprHolderSetVisible(0);
    EXPECT_EQ(SprHolderGet()->GetSight(), nullptr);
}

TEST_F(SightTest, ElementsByShapeAndZoomSwitchAtTheGunPosition) {
    const uint32_t cross = SprTestColour(HUD_SIGHT_CROSS_COLOUR), markE = SprTestColour(HUD_SIGHT_MARK_COLOUR);
    Aim(200, 150);
    // No zoom controller: zoom and range 0, camera mode 0: the cross and
    // marks C and D, not the arcs.
    std::vector<uint32_t> drawn = DrawnColours();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], cross);
    EXPECT_EQ(m_sight->GetPosition()[0], m_aim[0]);
    EXPECT_EQ(m_sight->GetPosition()[1], m_aim[1]);
    // The cross's first quad starts half its length left of the gun.
    EXPECT_FLOAT_EQ(m_recorder->lists[0].batches[0].vertices[0].x, m_aim[0] - HUD_SIGHT_CROSS_HALF);

    SprHolderSetMode(0);
    EXPECT_EQ(DrawnColours(), std::vector<uint32_t>{cross});
    SprHolderSetTarget(0);
    EXPECT_EQ(DrawnColours(), std::vector<uint32_t>{markE}) << "shape 0: mark E only";

    // Hide-all leaves the sight drawing; its own switch does not.
    TCSpr::HideAll();
    EXPECT_EQ(DrawnColours().size(), 1u);
    TCSpr::ShowAll();
    SprHolderSetVisible(0);
    EXPECT_TRUE(DrawnColours().empty());
}

TEST_F(SightTest, OffTheScreenNothingIsDrawnAndThePositionStays) {
    Aim(300, 200);
    EXPECT_EQ(DrawnColours().size(), 3u);
    const float x = m_aim[0], y = m_aim[1];
    Aim(-1, 0);
    EXPECT_TRUE(DrawnColours().empty());
    EXPECT_EQ(m_sight->GetPosition()[0], x);
    EXPECT_EQ(m_sight->GetPosition()[1], y);
}

TEST_F(SightTest, WithoutACharacterTheZoomMarksHoldTheirLastFrame) {
    Frame();
    EXPECT_EQ(m_sight->GetMarkC().player.GetFrame(), float(HUD_SIGHT_MARK_FRAMES - 1));
    EXPECT_EQ(m_sight->GetMarkD().player.GetFrame(), float(HUD_SIGHT_MARK_FRAMES - 1));
    EXPECT_EQ(m_sight->GetArcA().angle, 0) << "both arcs upright from the first frame";
    EXPECT_EQ(m_sight->GetArcB().angle, 0);
}

TEST_F(SightTest, ArcAFollowsTheZoomRatioAndShowsWhileTheRangeLasts) {
    SpriteCharas charas;
    SpriteZp* player = charas.Add(0);
    Aim(320, 240);
    const float len = float(HUD_SIGHT_ARC_FRAMES[1]);
    const struct {
        float zoom, range;
        float frame;  // arc A, animation 1
        size_t drawn;  // cross, C, D and the two arcs
    } cases[] = {
        {0.0f, 50.0f, len, 5},          // ratio 1
        {20.0f, 50.0f, 0.75f * len, 5},  // ratio 0.5
        {40.0f, 50.0f, 0.5f * len, 5},   // range not above zoom + 10: ratio 0
        {45.0f, 50.0f, 0.5f * len, 3},   // range - 9 - zoom below 0
        {50.0f, 50.0f, 0.5f * len, 3},   // zoom at the range, camera mode 0
    };
    for (const auto& c : cases) {
        m_zoom.SetZoom0(c.zoom, c.range);
        Frame();
        EXPECT_EQ(m_sight->GetArcA().player.GetAnimation(), 1) << c.zoom;
        EXPECT_FLOAT_EQ(m_sight->GetArcA().player.GetFrame(), c.frame) << c.zoom;
        EXPECT_EQ(m_sight->GetMarkC().player.GetFrame(), 0.0f) << c.zoom;
        EXPECT_EQ(DrawnColours().size(), c.drawn) << c.zoom;
    }
    // Zoom at the range in another camera mode: the arcs' own test decides.
    SetTestPlayerCameraMode(0, 1);
    m_zoom.SetZoom0(45.0f, 45.0f);
    EXPECT_EQ(DrawnColours().size(), 3u);
    m_zoom.SetZoom0(30.0f, 40.0f);
    EXPECT_EQ(DrawnColours().size(), 5u);

    // A quick zoom: the marks at their ends, arc A on animation 0 at C's frame.
    player->state = ZpAction::QuickZoomLoop;
    Frame();
    EXPECT_EQ(m_sight->GetMarkC().player.GetFrame(), float(HUD_SIGHT_MARK_FRAMES - 1));
    EXPECT_EQ(m_sight->GetArcA().player.GetAnimation(), 0);
    EXPECT_EQ(m_sight->GetArcA().player.GetFrame(), float(HUD_SIGHT_MARK_FRAMES - 1));

    // Attacking with no zoom: the marks run on by the frame step.
    SetFrameStep(2.0f);
    m_zoom.SetZoom0(0.0f, 50.0f);
    player->state = ZpAction::BaseAttack;
    ASSERT_TRUE(player->IsAttacking());
    Frame();  // C from its last frame on to its end
    Frame();
    EXPECT_EQ(m_sight->GetMarkC().player.GetFrame(), float(HUD_SIGHT_MARK_FRAMES)) << "held at len";
    EXPECT_EQ(m_sight->GetArcA().player.GetAnimation(), 0);
}

}  // namespace
