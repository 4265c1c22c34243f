// The move guides and the rival state code over fake characters and hiding
// places: codes 0 to 9, the step guides' pedal rule, the battle outcome and
// life guards, the corner positions, the hit guide's visibility and, in a
// boss fight, the own fighter read rather than the flying boss.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/app/screen_mode.h"
#include "tests/support/game_main_scope.h"
#include "tests/support/test_hide_place.h"
#include "game/sprite/guide/rival_state.h"
#include "game/sprite/guide/tc_spr_move.h"
#include "sound/manager/sound_state.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tests/game/sprite/sprite_chara.h"
#include "tests/support/sound_test_manager.h"

namespace {

using namespace ZpAction;

// A hiding place of kind 2 in area 1.
class HideGim : public TestHidePlace {
public:
    HideGim(int32_t seq, const QvVector4& at) : TestHidePlace(1, seq, 2, at, at) { m_type = 2; }
};

TEST(RivalStateCode, OneRowPerCode) {
    EXPECT_EQ(GetRivalStateCode(), 0) << "no rival";
    const struct {
        int32_t state;
        int32_t code;
        const char* what;
    } rows[] = {
        {BaseAttack, 0, "none of the rules"}, {GoOffGuard, 1, "hit-reacting"},
        {HeadShot, 2, "hit-reacting, state 15"}, {MoveLoop, 3, "moving"},
        {BaseDamage, 4, "damaged"},           {GoOffStart, 5, "hit-reacting, state 18"},
        {GoOffDown, 6, "hit-reacting, state 20"}, {Vanish, 7, "vanishing"},
        {SlideStart, 8, "sliding"},           {BaseWait, 9, "waiting"},
    };
    SpriteCharas charas;
    SpriteZp* rival = charas.Add(0);
    for (const auto& r : rows) {
        rival->state = r.state;
        EXPECT_EQ(GetRivalStateCode(), r.code) << r.what;
    }
}

class MoveGuideTest : public HudTaskTest {
protected:
    void SetUp() override {
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ScreenModeInit(0, nullptr, 1, 640);
        SetFrameStep(1.0f);
        m_gameMain = std::make_unique<GameMainScope>(12);
        LifeBullet::SetLife1P(50);
        PlayerSync::Exchange();  // the life shows one step later
        m_player = m_charas.Add(0);
    }
    void TearDown() override {
        m_gameMain.reset();
        m_hides.clear();
        HudTaskTest::TearDown();
    }
    TCSprMove* Make(int32_t kind) {
        const TCSprInfo info = {100.0f, 50.0f, 1000.0f};
        auto* m = new TCSprMove(m_root, &info, kind);
        m->SetOffset(5.0f, 6.0f, 0.0f, 1.0f);
        return m;
    }
    // A hiding place of area 1, the first at the character's position, the
    // others farther along x.
    void Hide(int32_t seq) {
        const QvVector4 at{100.0f * float(seq - 1), 0, 0, 1.0f};
        m_hides.push_back(std::make_unique<HideGim>(seq, at));
    }
    static void Pedals(bool a, bool b) {
        InputFrame f{};
        f.pedalAPressed = a;
        f.pedalAHeld = a;
        f.pedalBPressed = b;
        f.pedalBHeld = b;
        PlayerSync::WriteInput(&f, 0);
    }

    SpriteCharas m_charas;
    SpriteZp* m_player = nullptr;
    std::unique_ptr<GameMainScope> m_gameMain;
    std::vector<std::unique_ptr<HideGim>> m_hides;
};

TEST_F(MoveGuideTest, AStepGuideFiresOnThePressFrameOnlyWithNoHidingPlaceAbove) {
    SoundTestManager sound;
    sound.LoadCommonSheet({SPR_MOVE_STEP_CUE});
    auto cues = [&sound] { return sound.TakeCues(SoundStateGet().effectPlayer); };
    Hide(1);
    ASSERT_NE(FindRivalHidePlace(), nullptr);
    TCSprMove* guide = Make(2);
    ASSERT_TRUE(BuildFrames(guide));
    CSprPlayer* p = guide->GetPlayer();
    EXPECT_EQ(p->GetAnimation(), 0);

    m_player->state = MoveLoop;  // moving: no
    Pedals(true, false);
    Frame();
    EXPECT_EQ(p->GetAnimation(), 0) << "moving";
    EXPECT_TRUE(cues().empty());
    m_player->state = BaseWait;
    Pedals(true, false);
    Frame();
    EXPECT_EQ(p->GetAnimation(), 1) << "fired";
    EXPECT_GT(p->GetFrame(), 0.0f);
    EXPECT_EQ(cues(), std::vector<uint32_t>{SPR_MOVE_STEP_CUE});

    p->SetAnimation(0);
    Pedals(false, false);
    p->SetFrame(0.0f);
    InputFrame held{};
    held.pedalAHeld = 1;
    PlayerSync::WriteInput(&held, 0);
    Frame();
    EXPECT_EQ(p->GetAnimation(), 0) << "held, not pressed again";
    EXPECT_TRUE(cues().empty());

    Hide(2);  // a hiding place above
    Pedals(true, false);
    Frame();
    EXPECT_EQ(p->GetAnimation(), 0) << "upper neighbour";
    EXPECT_TRUE(cues().empty());
}

TEST_F(MoveGuideTest, GuidesStopOnceTheBattleIsDecidedAndDrawOnlyWithLife) {
    Hide(1);
    TCSprMove* guide = Make(3);
    ASSERT_TRUE(BuildFrames(guide));
    // No hiding place below, state code 9: drawn at the lower corner.
    ASSERT_EQ(DrawnLists(), 1u);
    EXPECT_EQ(guide->GetPosition()[0], 40.0f);
    EXPECT_EQ(guide->GetPosition()[1], 480.0f - 59.0f);

    const uint8_t decided = 1;
    PlayerSync::WriteStatus(&decided, 26, 1, 0);
    Pedals(false, true);
    Frame();
    EXPECT_EQ(guide->GetPlayer()->GetAnimation(), 0) << "no run";
    EXPECT_EQ(DrawnLists(), 0u) << "no draw";
    const uint8_t open = 0;
    PlayerSync::WriteStatus(&open, 26, 1, 0);
    EXPECT_EQ(DrawnLists(), 1u);

    LifeBullet::SetLife1P(0);
    PlayerSync::Exchange();
    EXPECT_EQ(DrawnLists(), 0u) << "life below 1";
}

TEST_F(MoveGuideTest, TheUpperGuideSitsAtTheRightCorner) {
    Hide(1);
    TCSprMove* guide = Make(2);
    ASSERT_TRUE(BuildFrames(guide));
    ASSERT_EQ(DrawnLists(), 1u);
    EXPECT_EQ(guide->GetPosition()[0], 640.0f - 50.0f);
    EXPECT_EQ(guide->GetPosition()[1], 480.0f - 59.0f);
    m_player->state = BaseDamage;  // state code 4
    EXPECT_EQ(DrawnLists(), 0u);
}

TEST_F(MoveGuideTest, TheHitGuideShowsWhileHitAndHidesInState18) {
    TCSprMove* guide = Make(4);
    ASSERT_TRUE(BuildFrames(guide));
    EXPECT_EQ(guide->IsVisible(), 0);
    const struct {
        int32_t state;
        int32_t visible;
    } rows[] = {{BaseDamage, 1}, {BaseWait, 0}, {GoOffDown, 1}, {Vanish, 1}, {GoOffStart, 0}};
    for (const auto& r : rows) {
        m_player->state = r.state;
        Frame();
        EXPECT_EQ(guide->IsVisible(), r.visible) << r.state;
        EXPECT_EQ(DrawnLists(), size_t(r.visible)) << r.state;
    }
}

// In a boss fight the guides read side 0, player 0's own fighter (every
// set-up gives slot and side alike; the boss is side 1): the flying boss,
// who counts as sliding (a leap's phase in a state without the moving bit),
// hides no guide. Player 0 at his cover with none below it sees the lower
// step guide, which his own leap hides.
TEST_F(MoveGuideTest, InABossFightTheGuidesFollowTheOwnFighterNotTheFlyingBoss) {
    SpriteZp* boss = m_charas.Add(1, 2, JumpAttack);
    boss->SetPhase(2);
    ASSERT_TRUE(boss->IsSliding());
    ASSERT_FALSE(boss->IsMoving());
    Hide(1);
    TCSprMove* step = Make(3);
    ASSERT_TRUE(BuildFrames(step));
    EXPECT_EQ(GetRivalStateCode(), 9) << "player 0 waiting at his cover";
    EXPECT_EQ(FindRivalHidePlace(), m_hides[0].get());
    ASSERT_EQ(DrawnLists(), 1u) << "the lower step guide";
    EXPECT_EQ(step->GetPosition()[0], 40.0f);

    m_player->state = JumpAttack;
    m_player->SetPhase(2);
    EXPECT_EQ(GetRivalStateCode(), 8);
    EXPECT_EQ(DrawnLists(), 0u) << "player 0 in a leap";
}

TEST_F(MoveGuideTest, KindsOutsideTheTableBuildNothing) {
    for (int32_t kind : {-1, 7}) {
        TCSprMove* guide = Make(kind);
        for (int i = 0; i < 4; ++i) Frame();
        EXPECT_EQ(guide->GetScene(), nullptr) << kind;
        EXPECT_EQ(DrawnLists(), 0u) << kind;
        guide->Kill();
        Frame();
    }
}

}  // namespace
