// The state prompts: prompt 0 while the opponent is exposed and there is
// nothing to aim at, prompt 1 while aiming or zooming; the lamp patterns
// outside the attract cycle; the blink of prompt 0 in its first 20 frames.
#include "game/sprite/prompt/tc_spr_chstate.h"

#include <gtest/gtest.h>

#include "game/flow/attract/advts_ctrl.h"
#include "game/flow/lamp/lamp.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "tests/support/zoom_ctrl_scope.h"
#include "tests/game/sprite/hud_play_fixture.h"

namespace {

class TCSprChstateTest : public HudPlayTest {
protected:
    void SetUp() override {
        HudPlayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        LampReset();
        // The first rival is the character of side 0 (the rival state code).
        m_own = AddChara(0, ZpAction::BaseWait, 0, 1);
        m_rival = AddChara(1, ZpAction::BaseWait, 0, 0);
    }
    void TearDown() override {
        SetAttract(false);
        HudPlayTest::TearDown();
    }
    // An attract controller at its information pages (step 0), or none.
    void SetAttract(bool running) {
        delete m_attract;
        m_attract = nullptr;
        if (!running) return;
        m_attract = new TAdvtsCtrl(&m_attractRoot, ADVTS_START_INFO);
        m_attract->SetState(4);
        ASSERT_NE(TAdvtsCtrl::GetCurrentStep(), 9);
    }
    TCSprChstate* Make(int32_t which) {
        const TCSprInfo info = {320.0f, 300.0f, 3000.0f};
        auto* p = new TCSprChstate(m_root, &info, &which);
        for (int i = 0; i < 5 && p->GetStep() < 3; ++i) Frame();
        EXPECT_EQ(p->GetStep(), 3);
        Frame();  // the first frame that tests the conditions
        return p;
    }
    size_t Draws(TCSprChstate* p) {
        m_recorder->lists.clear();
        p->Draw();
        return m_recorder->lists.size();
    }
    void SetExposed(bool on) { m_rival->state = on ? ZpAction::Vanish : ZpAction::BaseWait; }

    HudPlayZp* m_own = nullptr;
    HudPlayZp* m_rival = nullptr;
    MlTaskSystem m_attractTasks;
    MlTask m_attractRoot{&m_attractTasks};
    TAdvtsCtrl* m_attract = nullptr;
    ZoomCtrlScope m_zoom;
};

TEST_F(TCSprChstateTest, PromptZeroWhileExposedWithoutAimPromptOneWhileAiming) {
    TCSprChstate* shoot = Make(0);
    TCSprChstate* aim = Make(1);
    const struct {
        bool exposed, zooming;
        bool shootOn, aimOn;
    } cases[] = {{false, false, false, false},
                 {true, false, true, false},
                 {true, true, false, true},
                 {false, true, false, true}};
    for (const auto& c : cases) {
        SetExposed(c.exposed);
        m_zoom.SetZoomActive(0, c.zooming);
        Frame();
        EXPECT_EQ(shoot->IsOn(), c.shootOn) << c.exposed << c.zooming;
        EXPECT_EQ(aim->IsOn(), c.aimOn) << c.exposed << c.zooming;
    }
}

TEST_F(TCSprChstateTest, ChangesSelectLampPatternsOutsideTheAttractCycleOnly) {
    TCSprChstate* shoot = Make(0);
    TCSprChstate* aim = Make(1);
    SetExposed(true);
    Frame();
    EXPECT_EQ(LampGetPattern(), SPR_CHSTATE_LAMP_EXPOSED);
    m_zoom.SetZoomActive(0, true);
    Frame();  // prompt 0 goes off (10), then prompt 1 comes on (7)
    EXPECT_EQ(LampGetPattern(), SPR_CHSTATE_LAMP_AIM);
    m_zoom.SetZoomActive(0, false);
    SetExposed(false);
    Frame();
    EXPECT_EQ(LampGetPattern(), SPR_CHSTATE_LAMP_OFF);
    // In the attract cycle the lamps are left alone.
    SetAttract(true);
    LampSetPattern(0);
    SetExposed(true);
    Frame();
    EXPECT_TRUE(shoot->IsOn());
    EXPECT_EQ(LampGetPattern(), 0);
    aim->Kill();
    Frame();
    EXPECT_EQ(LampGetPattern(), 0);
    // Destroyed outside it: pattern 10.
    SetAttract(false);
    shoot->Kill();
    Frame();
    EXPECT_EQ(LampGetPattern(), SPR_CHSTATE_LAMP_OFF);
}

TEST_F(TCSprChstateTest, PromptZeroBlinksInItsFirstTwentyFrames) {
    TCSprChstate* shoot = Make(0);
    SetExposed(true);
    std::vector<int> drawn;
    for (int frame = 1; frame <= 24; ++frame) {
        Frame();
        ASSERT_EQ(shoot->GetShownFrames(), frame);
        if (Draws(shoot) == 1) drawn.push_back(frame);
    }
    const std::vector<int> expected = {1, 2, 3, 7, 8, 9, 13, 14, 15, 19, 20, 21, 22, 23, 24};
    EXPECT_EQ(drawn, expected);
    // Prompt 1 does not blink; neither draws without life.
    m_zoom.SetZoomActive(0, true);
    TCSprChstate* aim = Make(1);
    EXPECT_EQ(aim->GetShownFrames(), 1);
    EXPECT_EQ(Draws(aim), 1u);
    SetLife(0, 0);
    EXPECT_EQ(Draws(aim), 0u);
}

TEST_F(TCSprChstateTest, BothConditionsAreFalseWithoutTheOwnCharacter) {
    SetExposed(true);
    m_zoom.SetZoomActive(0, true);
    EXPECT_TRUE(TCSprChstate::IsExposed());
    EXPECT_TRUE(TCSprChstate::IsAim());
    m_own->Kill();
    m_charas->Root()->GetSystem()->DeleteKilled();
    EXPECT_FALSE(TCSprChstate::IsExposed());
    EXPECT_FALSE(TCSprChstate::IsAim());
}

}  // namespace
