// Single rules of the teaching lessons on characters whose states the test
// scripts: lesson 17's game speed (its Exit, and the tutorial's end while it
// runs) and CounterShot's end of the opponent's zoom.
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/zp/zp_action_table.h"
#include "tests/game/bosses/tutorial/tutorial_fixture.h"

namespace {

class TutorialLessonTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        m_ownsLife = LifeBullet::Create() != 0;
        m_charaRoot = new MlTask(&m_charaSystem);
        CCharaMgr::Create(m_charaRoot);
        m_player = new ScriptedChara(m_charaRoot, 0);
        m_rival = new ScriptedChara(m_charaRoot, 1);
    }
    void TearDown() override {
        m_system.KillAll();
        m_system.DeleteKilled();
        m_charaSystem.KillAll();
        m_charaSystem.DeleteKilled();
        if (m_ownsLife) LifeBullet::Destroy();
        TutorialTest::TearDown();
    }
    TutorialProbe* MakeWith(int32_t lesson) {
        TutorialProbe* t = Make();
        t->SetCharacters(m_player, m_rival);
        t->SetLesson(lesson);
        t->Step();
        return t;
    }

    MlTaskSystem m_charaSystem;
    MlTask* m_charaRoot = nullptr;
    ScriptedChara* m_player = nullptr;
    ScriptedChara* m_rival = nullptr;
    bool m_ownsLife = false;
};

// Lesson 17 up to the opponent's jump hit: the game at 0.3.
void ToSlowMotion(TutorialProbe* t, ScriptedChara* rival) {
    InputFrame aimed{};
    aimed.onScreen = 1;
    PlayerSync::WriteInput(&aimed, 0);
    t->Step();  // phase 0 -> 1 on the live gun
    rival->state = ZpAction::BaseAttack;
    rival->SetJumpHit(1);
    t->Step();
}

}  // namespace

TEST_F(TutorialLessonTest, Kamae02RequestedByIdSlowsTheGameOnAJumpHitAndItsExitRestoresTheSpeed) {
    TutorialProbe* t = MakeWith(CTutorial2::kKamae02);
    ASSERT_EQ(t->GetCurrentLesson(), CTutorial2::kKamae02);
    ToSlowMotion(t, m_rival);
    EXPECT_EQ(t->GetPhase(), 2);
    EXPECT_FLOAT_EQ(CFrameTimer::GetSpeedScale(), 0.3f);
    m_rival->state = ZpAction::BaseWait;
    t->Step();  // next lesson asked for
    t->Step();  // Kamae02's Exit
    EXPECT_NE(t->GetCurrentLesson(), CTutorial2::kKamae02);
    EXPECT_FLOAT_EQ(CFrameTimer::GetSpeedScale(), 1.0f);
}

TEST_F(TutorialLessonTest, AMissionEndingDuringKamae02LeavesTheGameAtFullSpeed) {
    TutorialProbe* t = MakeWith(CTutorial2::kKamae02);
    ToSlowMotion(t, m_rival);
    ASSERT_FLOAT_EQ(CFrameTimer::GetSpeedScale(), 0.3f);
    t->Kill();
    m_system.DeleteKilled();
    EXPECT_FLOAT_EQ(CFrameTimer::GetSpeedScale(), 1.0f);
}

// Phase 7: while the opponent's zoom runs the player's input passes; a head
// shot sets its life to 5; a zoom that ends without one shows the failure
// mark and moves on 30 frames later.
TEST_F(TutorialLessonTest, CounterShotAZoomEndingWithoutAHeadShotMovesOnThirtyFramesLater) {
    TutorialProbe* t = MakeWith(CTutorial2::kCounterShot);
    t->SetLessonNo(CTutorial2::kCounterShot);
    t->SetPhase(7);
    t->Step();  // no zoom controller: the opponent's zoom is not active
    EXPECT_EQ(t->GetPhase(), 10);
    int frames = 0;
    while (t->GetCurrentLesson() == CTutorial2::kCounterShot && frames < 100) {
        t->Step();
        ++frames;
    }
    EXPECT_EQ(t->GetCurrentLesson(), CTutorial2::kEnd);
    EXPECT_EQ(frames, 32) << "31 frames to pass below 0, then the switch";
}

TEST_F(TutorialLessonTest, CounterShotAHeadShotSetsTheOpponentsLifeToFive) {
    TutorialProbe* t = MakeWith(CTutorial2::kCounterShot);
    t->SetPhase(7);
    m_rival->state = ZpAction::HeadShot;
    t->Step();
    EXPECT_EQ(t->GetPhase(), 8);
    EXPECT_EQ(LifeBullet::GetSentLife(1), 5);
}
