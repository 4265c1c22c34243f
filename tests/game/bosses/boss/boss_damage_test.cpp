// The boss's damage model: a frame's pending hit turned into its own states
// and reported action states (a table), the light-hit flinch on track 6, and
// the hits the boss refuses.
#include "tests/game/bosses/boss/boss_fixture.h"

#include "game/flow/score/score.h"

namespace {

using namespace BossFixture;

constexpr int32_t kShot = 1;
constexpr int32_t kHeavyAttack = 16;
constexpr int32_t kLethalCounter = 18;

class BossDamage : public BossTest {
protected:
    void Hit(CBoss* boss, int32_t type = kShot) {
        const QvVector4 origin{0, 0, 0, 1.0f}, point{0, 30, 110, 1.0f};
        boss->AddHit(type, 0, 1.0f, 0, &origin, &point);
    }
};

TEST_F(BossDamage, APendingHitBecomesAStateAndAReportedActionState) {
    struct Case {
        const char* name;
        std::vector<int32_t> codes;  // one frame each; -1: no hit that frame
        int32_t life;
        int32_t state;     // request number of the state running after the last frame
        int32_t reported;
        int32_t counter;   // change of per-stage statistic 18
    };
    const Case cases[] = {
        {"none", {-1}, 500, CBoss::kMove, CBoss::kReportNormal, 0},
        {"lethal light", {0}, 1, CBoss::kLose, CBoss::kReportLose, 0},
        // The damage step counts a lethal head shot on statistic 18, and so
        // does the boss's own call for -1; the counters only count up: two.
        {"lethal head shot", {6}, 1, CBoss::kLose, CBoss::kReportLose, 2},
        {"lethal heavy", {8}, 1, CBoss::kLose, CBoss::kReportLose, 0},
        {"heavy", {8}, 500, CBoss::kHeadShot, CBoss::kReportKnockBack, 0},
        {"heavy twice", {8, 8}, 500, CBoss::kHeadShot, CBoss::kReportKnockBack, 0},
        {"head 6", {6}, 500, CBoss::kHeadShot, CBoss::kReportHeadShot, 0},
        {"head 7", {7}, 500, CBoss::kHeadShot, CBoss::kReportHeadShot, 0},
        {"heavy after head", {6, 8}, 500, CBoss::kHeadShot, CBoss::kReportKnockBack, 0},
        {"body 4", {4}, 500, CBoss::kMiddleDamage, CBoss::kReportMiddle, 0},
        {"body 5", {5}, 500, CBoss::kMiddleDamage, CBoss::kReportMiddle, 0},
        {"light", {0}, 500, CBoss::kMove, CBoss::kReportNormal, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBoss* boss = MakeScripted();
        Frame();  // flying
        ASSERT_EQ(boss->GetStateNo(), CBoss::kMove);
        SetLife(c.life);
        const int32_t before = ScoreGetCount(kLethalCounter);
        float knockPhaseFrames = 0.0f;
        for (int32_t code : c.codes) {
            if (code >= 0) {
                boss->code = code;
                Hit(boss);
            }
            Frame();
            knockPhaseFrames = boss->GetMotionPlayer()->GetTrackFrame(0);
        }
        EXPECT_EQ(boss->GetStateNo(), c.state);
        EXPECT_EQ(boss->GetActionState(), c.reported);
        EXPECT_EQ(ScoreGetCount(kLethalCounter) - before, c.counter);
        EXPECT_EQ(boss->GetBossFlag(), c.state == CBoss::kLose ? 1 : 0);
        if (std::string(c.name) == "heavy twice") {
            // The second heavy hit is a light one: the knock-back runs on.
            EXPECT_GT(knockPhaseFrames, 1.5f);
        }
        boss->Kill();
        Frame();
    }
}

TEST_F(BossDamage, ALightHitFlinchesOnTrack6WithoutRestartingBeforeHalfTheMotion) {
    ScriptedBoss* boss = MakeScripted();
    SetLife(500);
    Frame();
    const MotionRequest flinch = BossData::Motion(BossData::kMiddleMotion);
    CMotionPlayer* player = boss->GetMotionPlayer();
    // Flying (reported 29, a state of the transition kind) a light hit only
    // sounds: the character allows no flinch there.
    boss->code = 0;
    Hit(boss);
    Frame();
    EXPECT_EQ(player->IsPlaying(&flinch, 6), 0);
    EXPECT_EQ(boss->GetStateNo(), CBoss::kMove) << "a light hit leaves the state alone";

    // In middle damage (reported 26) it flinches on track 6.
    boss->code = 4;
    Hit(boss);
    Frame();
    ASSERT_EQ(boss->GetStateNo(), CBoss::kMiddleDamage);
    boss->code = 0;
    Hit(boss);
    Frame();
    EXPECT_EQ(player->IsPlaying(&flinch, 6), 1);
    EXPECT_FLOAT_EQ(boss->GetFlinchTimer(), 20.0f);
    EXPECT_EQ(boss->GetStateNo(), CBoss::kMiddleDamage);
    Frames(8);  // under half of its 30 frames
    const float early = player->GetTrackFrame(6);
    ASSERT_LE(player->GetTrackProgress(6), 0.5f);
    Hit(boss);
    Frame();
    EXPECT_FLOAT_EQ(player->GetTrackFrame(6), early + 1.0f) << "not restarted";
    Frames(8);  // past half
    ASSERT_GT(player->GetTrackProgress(6), 0.5f);
    ASSERT_EQ(boss->GetStateNo(), CBoss::kMiddleDamage);
    Hit(boss);
    Frame();
    EXPECT_LT(player->GetTrackFrame(6), early) << "restarted";
}

TEST_F(BossDamage, HitsRefusedWhenLostBeyond32AndAttacksDuringTheKnockBack) {
    ScriptedBoss* boss = MakeScripted();
    SetLife(500);
    Frame();
    for (int i = 0; i < 33; ++i) Hit(boss);
    EXPECT_EQ(boss->GetHitCount(), 32);
    Frame();
    EXPECT_EQ(boss->GetHitCount(), 0) << "the list is cleared every frame";

    // During a code-8 knock-back (reported 18) attacks are refused, shots not.
    boss->code = 8;
    Hit(boss, kHeavyAttack);
    Frame();
    ASSERT_EQ(boss->GetActionState(), CBoss::kReportKnockBack);
    Hit(boss, kHeavyAttack);
    EXPECT_EQ(boss->GetHitCount(), 0);
    Hit(boss, kShot);
    EXPECT_EQ(boss->GetHitCount(), 1);
    Frame();

    // In a head shot (reported 15) an attack is taken.
    ScriptedBoss* other = MakeScripted();
    Frame();
    other->code = 6;
    Hit(other);
    Frame();
    ASSERT_EQ(other->GetActionState(), CBoss::kReportHeadShot);
    Hit(other, kHeavyAttack);
    EXPECT_EQ(other->GetHitCount(), 1);
    Frame();

    // A lost boss takes nothing, and no damage state follows.
    boss->RequestLose();
    Hit(boss);
    Hit(boss, kHeavyAttack);
    EXPECT_EQ(boss->GetHitCount(), 0);
    Frames(3);
    EXPECT_EQ(boss->GetStateNo(), CBoss::kLose);
    EXPECT_EQ(boss->GetActionState(), CBoss::kReportLose);
}

}  // namespace
