// The Hong Kong time bomb over the sample Hong Kong bank: the disarming
// order, cuts in and out of turn, the countdown and its display, the
// detonator and the reports to the scene result.
#include <gtest/gtest.h>

#include <bitset>
#include <set>

#include "game/flow/game_timer/game_timer.h"
#include "game/flow/score/score.h"
#include "game/gimmick/hongkong_bomb/gim_bomb_order.h"
#include "game/gimmick/hongkong_bomb/gim_bomb_timer.h"
#include "game/gimmick/hongkong_bomb/gim_hongkong_bomb.h"
#include "game/gimmick/hongkong_bomb/hongkong_bomb_effect.h"
#include "graphics/lib/math/qv_random.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/game/gimmick/cover_fixture.h"

namespace {

using Bomb = CGimHongkongBomb;
constexpr int32_t kBombScene = 10;  // the Hong Kong bomb mission

// Returns the lowest set bit's number among parts 0 to 8, or -1 for an empty mask. A two-part step
// gives only its lower part (parts 2 and 4, mask 0x14, give 2), so the tests call it just for
// steps 0, 2 and 5, which hold one part each; the two-part steps are walked bit by bit instead.
int32_t PartOf(uint32_t bits) {
    for (int32_t p = 0; p < 9; ++p)
        if ((bits & (1u << p)) != 0) return p;
    return -1;
}

TEST(GimBombOrder, SixStepsInTheSetPatternOverEightDistinctParts) {
    // Step sizes and sets: B, B + B, A, B, B + B, A.
    const int sizes[GimBombOrder::kSteps] = {1, 2, 1, 1, 2, 1};
    const uint32_t sets[GimBombOrder::kSteps] = {GimBombOrder::kSetB, GimBombOrder::kSetB, GimBombOrder::kSetA,
                                                  GimBombOrder::kSetB, GimBombOrder::kSetB, GimBombOrder::kSetA};
    std::set<uint32_t> orders;
    // Each seed fixes the draws, so a failure can be replayed from the seed named in its message.
    for (uint32_t seed = 0; seed < 1000; ++seed) {
        qvRandomSeed(seed);
        GimBombOrder order;
        order.Build();
        ASSERT_EQ(order.GetCount(), GimBombOrder::kSteps) << "seed " << seed;
        uint32_t used = 0, key = 0;
        for (int32_t s = 0; s < GimBombOrder::kSteps; ++s) {
            const uint32_t bits = order.GetAt(s);
            ASSERT_EQ(int(std::bitset<32>(bits).count()), sizes[s]) << "seed " << seed << " step " << s;
            // No bit may lie outside the step's set, and the next check forbids any part that an
            // earlier step has already used.
            ASSERT_EQ(bits & ~sets[s], 0u) << "seed " << seed << " step " << s;
            ASSERT_EQ(bits & used, 0u) << "seed " << seed << " step " << s;
            used |= bits;
            // Folds the six masks into one number, wrapping at 32 bits. Two orders may share a
            // key, which only lowers the count of distinct ones, so the check on more than 100
            // orders cannot pass by accident.
            key = key * 31u + bits;
        }
        // Steps 0, 1, 3 and 4 take 1 + 2 + 1 + 2 = 6 different parts and must use up set B, while
        // steps 2 and 5 add the two parts of set A: 8 in all.
        ASSERT_EQ(used & GimBombOrder::kSetB, GimBombOrder::kSetB);
        ASSERT_EQ(std::bitset<32>(used & GimBombOrder::kSetA).count(), 2u) << "one part of set A never asked";
        orders.insert(key);
    }
    EXPECT_GT(orders.size(), 100u) << "the orders vary with the draws";
}

TEST(GimBombTimer, DigitCellsAndTheBlinkingSeparator) {
    struct Case {
        int32_t ms;
        GimBombCell cells[GIM_BOMB_TIMER_CELLS];
    };
    // Digit d sits at index (d + 9) mod 10: 1 at column 0 row 0, 0 at column 4 row 1.
    const float w = 0.17578125f;
    // 12340 ms reads as 12 seconds and 34 hundredths: cells 1, 2, separator, 3, 4. The separator's
    // v is 0.5 while the time modulo 500 is at most 250 and 0 above that, hence the pair 250 and
    // 251; 67750 leaves 250 and gives 0.5, 99990 leaves 490 and gives 0. A negative time shows as
    // zero.
    const Case cases[] = {
        {12340, {{0, 0}, {w, 0}, {0, 0}, {2 * w, 0}, {3 * w, 0}}},
        {250, {{4 * w, 0.5f}, {4 * w, 0.5f}, {0, 0.5f}, {w, 0}, {4 * w, 0}}},
        {251, {{4 * w, 0.5f}, {4 * w, 0.5f}, {0, 0}, {w, 0}, {4 * w, 0}}},
        {99990, {{3 * w, 0.5f}, {3 * w, 0.5f}, {0, 0}, {3 * w, 0.5f}, {3 * w, 0.5f}}},
        {67750, {{0, 0.5f}, {w, 0.5f}, {0, 0.5f}, {w, 0.5f}, {4 * w, 0}}},
        {-5, {{4 * w, 0.5f}, {4 * w, 0.5f}, {0, 0.5f}, {4 * w, 0.5f}, {4 * w, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        GimBombCell cells[GIM_BOMB_TIMER_CELLS];
        GimBombTimerCells(c.ms, true, cells);
        for (int i = 0; i < GIM_BOMB_TIMER_CELLS; ++i) {
            EXPECT_FLOAT_EQ(cells[i].u, c.cells[i].u) << "cell " << i;
            EXPECT_FLOAT_EQ(cells[i].v, c.cells[i].v) << "cell " << i;
        }
    }
    // With blinking on, 100 ms would fall in the first half of the period and give v 0.5; the
    // false argument must hold it at 0.
    GimBombCell still[GIM_BOMB_TIMER_CELLS];
    GimBombTimerCells(100, false, still);
    EXPECT_EQ(still[GIM_BOMB_SEPARATOR_CELL].v, 0.0f) << "the waiting display does not blink";
}

class HongkongBombTest : public CoverTest {
protected:
    void SetUp() override {
        CoverTest::SetUp();
        // A fatal assertion or a skip in the base set-up only leaves that function, so it has to
        // be asked for here before the scene is touched.
        if (HasFatalFailure() || IsSkipped()) return;
        SceneStart();
    }
    // A bomb whose countdown has started (the timer at the seconds given,
    // none when negative), loaded and waiting one frame first.
    Bomb* Armed(float seconds = 26.0f) {
        // A negative value makes no timer at all, which differs from a timer with 0 seconds on it;
        // both are tried further down.
        if (seconds >= 0.0f) {
            TGameTimer::Create(m_root);
            GameTimerSetLimit(seconds);
            GameTimerStart();
        }
        GimEntityDesc e = Entity("CGimHongkongBomb", {}, false);
        Bomb* b = PlaceOne<Bomb>(e);
        if (b == nullptr || b->GetBombState() != Bomb::kWaiting) return nullptr;
        // The bomb is handed back still waiting. This argument lets the next frame switch it to
        // counting, and the frame after that is the first one counted, which is why most tests run
        // two frames before they shoot.
        SetSceneResultArg(1);
        return b;
    }
    // The collider is looked up at each shot and is gone once a cut has been processed, so a part
    // has to be shot before the frame that cuts it. Several shots without a frame between them
    // land in the same frame.
    void ShootPart(Bomb* b, int32_t part, int times = 1) {
        for (int i = 0; i < times; ++i) Shoot(b->GetCollider(Bomb::PartCollider(part)), 1.0f, *b->GetPosition());
    }
    // Counts the bomb's child effects with the given number, so it serves for the explosion effect
    // as well as for the sparks.
    static int32_t Sparks(const Bomb* b, int32_t number) {
        int32_t n = 0;
        for (THongkongBombEffect* e : Children<THongkongBombEffect>(b)) n += e->GetNumber() == number ? 1 : 0;
        return n;
    }
    // The looped tests call this again for each case, so that a result decided in one case does
    // not carry over into the next.
    static void SceneStart() {
        SceneReset();
        SetSceneNo(kBombScene);
    }
};

}  // namespace


TEST_F(HongkongBombTest, LoadsWaitsShowingTheFullTimeAndStartsCountingWithTheMission) {
    TGameTimer::Create(m_root);
    GameTimerSetLimit(26.0f);
    GameTimerStart();
    Bomb* b = PlaceOne<Bomb>(Entity("CGimHongkongBomb", {}, false));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetType(), 28);
    ASSERT_EQ(b->GetBombState(), Bomb::kWaiting);
    EXPECT_EQ(b->GetIntactMask(), Bomb::kAllIntact);
    // The scene's limit is kept in frames; dividing by 60 gives the seconds the bomb reports.
    EXPECT_EQ(b->GetTimeLimitSec(), SceneGetTimeLimit(kBombScene) / 60);
    for (int32_t i = 0; i < Bomb::kColliders; ++i) EXPECT_NE(b->GetCollider(i), nullptr) << i;
    // The waiting display: the scene's whole time, the separator dark.
    float u = -1.0f, v = -1.0f;
    // Both outputs start at -1, so a call that wrote nothing would fail the check instead of
    // passing for a dark cell.
    b->GetModel(Bomb::kModelTimer + GIM_BOMB_SEPARATOR_CELL)->GetTexOffset0(&u, &v);
    EXPECT_EQ(v, 0.0f);
    Frames(3);
    EXPECT_EQ(b->GetBombState(), Bomb::kWaiting) << "until the mission starts";
    // The models show the full time, yet the shown value stays 0 until counting begins. The first
    // counted frame therefore sees the whole second change from 0 to 25 and ticks.
    EXPECT_EQ(b->GetShownMs(), 0);
    SetSceneResultArg(1);
    Frame();
    EXPECT_EQ(b->GetBombState(), Bomb::kCounting);
    EXPECT_TRUE(LastCues().empty());
    Frame();
    EXPECT_EQ(LastCues(), std::vector<uint32_t>{Bomb::kCueTick}) << "the first counting frame ticks";
    // The 26 second clock has been running since before the bomb was placed, so a few frames of
    // about 17 ms each are already gone; the bound allows for almost 60 of them.
    EXPECT_GT(b->GetShownMs(), 25000);
    Frame();
    EXPECT_TRUE(LastCues().empty()) << "the same whole second";
    // Flashing: the current step's parts; the rest intact.
    for (int32_t p = 0; p < 9; ++p) {
        const bool current = (b->GetOrder().Current() & (1u << p)) != 0;
        EXPECT_EQ(b->PartLook(p), current ? Bomb::kLookFlashing : Bomb::kLookIntact) << p;
    }
}

TEST_F(HongkongBombTest, CutsInTurnDisarmAndEveryOtherShotOnlySparks) {
    Bomb* b = Armed();
    ASSERT_NE(b, nullptr);
    Frames(2);
    // A copy, because the bomb's own order drops each step as it is finished. The copy keeps all
    // six, so index 2 goes on meaning the third step throughout the test.
    const GimBombOrder order = b->GetOrder();
    // The count is compared as a difference, so the test does not depend on what it held before.
    const int32_t cutsBefore = ScoreGetCount(25);
    // A part of a later step: sparks and sounds, nothing else.
    const int32_t later = PartOf(order.GetAt(2));
    ShootPart(b, later);
    Frame();
    EXPECT_EQ(LastCues(), std::vector<uint32_t>{Bomb::kCuePartHit});
    EXPECT_EQ(b->GetProgress(), 0);
    EXPECT_NE(b->GetCollider(Bomb::PartCollider(later)), nullptr);
    EXPECT_EQ(Sparks(b, Bomb::kSparkEffect), 1);
    // The casing only sparks, with its own cue.
    Shoot(b->GetCollider(Bomb::kCasing), 1.0f, *b->GetPosition());
    Frame();
    EXPECT_EQ(LastCues(), std::vector<uint32_t>{Bomb::kCueCasingHit});
    EXPECT_EQ(b->GetIntactMask(), Bomb::kAllIntact);
    // Two bullets on the first step's part count once.
    const int32_t first = PartOf(order.GetAt(0));
    // Both bullets land before the frame runs, while the collider still exists; progress and score
    // must still rise by one only.
    ShootPart(b, first, 2);
    Frame();
    EXPECT_EQ(b->GetProgress(), 1);
    EXPECT_EQ(ScoreGetCount(25) - cutsBefore, 1);
    EXPECT_EQ(b->GetCollider(Bomb::PartCollider(first)), nullptr);
    EXPECT_EQ(b->PartLook(first), Bomb::kLookCut);
    EXPECT_EQ(b->GetOrder().GetCount(), 5);
    // Both parts of the two-part step in one frame: the step goes at once.
    for (int32_t p = 0; p < 9; ++p)
        if ((order.GetAt(1) & (1u << p)) != 0) ShootPart(b, p);
    Frame();
    // Progress counts parts, 1 + 2 = 3, whereas the order counts the steps left, 6 - 2 = 4.
    EXPECT_EQ(b->GetProgress(), 3);
    EXPECT_EQ(b->GetOrder().GetCount(), 4);
    // The rest in turn: the counter reaches 8 and the bomb is disarmed.
    for (int32_t s = 2; s < GimBombOrder::kSteps; ++s) {
        for (int32_t p = 0; p < 9; ++p)
            if ((order.GetAt(s) & (1u << p)) != 0) ShootPart(b, p);
        // One frame for each step, since only parts of the current step can be cut. Steps 2 to 5
        // add 1 + 1 + 2 + 1 = 5 parts to the 3 already cut.
        Frame();
    }
    EXPECT_EQ(b->GetProgress(), 8);
    EXPECT_EQ(ScoreGetCount(25) - cutsBefore, 8);
    EXPECT_EQ(b->GetBombState(), Bomb::kDisarmed);
    EXPECT_EQ(SceneGetResult(), SCENE_RESULT_RUNNING) << "reported on the next frame";
    Frame();
    EXPECT_EQ(SceneGetResult(), SCENE_RESULT_CLEARED);
    EXPECT_EQ(SceneGetClearCondition(), Bomb::kClearCondition);
    // Disarmed, the bomb stays drawn: every part cut but part 0.
    EXPECT_EQ(b->PartLook(0), Bomb::kLookIntact);
    for (int32_t p = 1; p < 9; ++p) EXPECT_EQ(b->PartLook(p), Bomb::kLookCut) << p;
}

TEST_F(HongkongBombTest, TheLastCutTheDetonatorAndTheClockDecideInThatOrder) {
    struct Case {
        const char* what;
        float seconds;  // the timer's limit set for the deciding frame (< 0: no timer at all)
        bool lastCut, detonator;
        int32_t state;
        std::vector<uint32_t> cues;
    };
    const uint32_t kPart = Bomb::kCuePartHit, kBoom = Bomb::kCueExplode;
    // A limit of 1/60 s is used up by the one frame that decides. The expected cues show the order
    // of the checks: a detonator hit leaves no part cue even with the last cut in the same frame,
    // and a last cut leaves neither tick nor explosion although the clock has run out.
    const Case cases[] = {
        {"the last cut as the clock runs out disarms", 1.0f / 60.0f, true, false, Bomb::kDisarmed, {kPart}},
        {"a detonator hit in that frame wins", 1.0f / 60.0f, true, true, Bomb::kExploded, {kBoom}},
        {"the detonator alone", 26.0f, false, true, Bomb::kExploded, {kBoom}},
        {"the clock running out ticks and explodes", 1.0f / 60.0f, false, false, Bomb::kExploded, {kBoom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneStart();
        Bomb* b = Armed();
        ASSERT_NE(b, nullptr);
        Frames(2);
        const GimBombOrder order = b->GetOrder();
        // Stops one step short: steps 0 to 4 cut seven parts and leave the single part of step 5
        // for the deciding frame.
        for (int32_t s = 0; s + 1 < GimBombOrder::kSteps; ++s) {
            for (int32_t p = 0; p < 9; ++p)
                if ((order.GetAt(s) & (1u << p)) != 0) ShootPart(b, p);
            Frame();
        }
        ASSERT_EQ(b->GetOrder().GetCount(), 1);
        // Replaces the 26 seconds given by Armed only now, so that the clock cannot run out while
        // the earlier steps are being cut.
        GameTimerSetLimit(c.seconds);
        GameTimerStart();
        if (c.lastCut) ShootPart(b, PartOf(order.GetAt(5)));
        if (c.detonator) Shoot(b->GetCollider(Bomb::kDetonator), 1.0f, *b->GetPosition());
        Frame();
        EXPECT_EQ(b->GetBombState(), c.state);
        std::vector<uint32_t> cues = LastCues();
        // Only the case decided by the clock alone ticks as well, the shown second dropping from
        // 25 to 0. The tick has to come first and is taken off, so that the table lists just the
        // deciding cue.
        if (!c.lastCut && !c.detonator && c.seconds > 0.0f) {
            EXPECT_EQ(cues.front(), Bomb::kCueTick);
            cues.erase(cues.begin());
        }
        EXPECT_EQ(cues, c.cues);
        EXPECT_EQ(Sparks(b, Bomb::kExplosionEffect), c.state == Bomb::kExploded ? 1 : 0);
        // The bomb reports its outcome in the frame after the one that changes its state, so the
        // result is read later than the state.
        Frames(2);
        EXPECT_EQ(SceneGetResult(), c.state == Bomb::kExploded ? SCENE_RESULT_FAILED : SCENE_RESULT_CLEARED);
        // The bomb is asked to go and given a frame for it before the next case places its own.
        b->RequestBreak();
        Frame();
    }
}

TEST_F(HongkongBombTest, NoTimeLeftOrNoTimerExplodesOnTheFirstCountingFrameWithoutATick) {
    // The case without a timer has to come first: the other pass creates one under the root, and
    // nothing in the loop takes it away again.
    for (float seconds : {-1.0f, 0.0f}) {
        SCOPED_TRACE(seconds);
        SceneStart();
        Bomb* b = Armed(seconds);
        ASSERT_NE(b, nullptr);
        // This frame only switches the state to counting; the explosion belongs to the second one.
        Frame();
        ASSERT_EQ(b->GetBombState(), Bomb::kCounting);
        Frame();
        EXPECT_EQ(b->GetBombState(), Bomb::kExploded);
        EXPECT_EQ(LastCues(), std::vector<uint32_t>{Bomb::kCueExplode}) << "0 shown already: no change, no tick";
        Frame();
        EXPECT_EQ(SceneGetResult(), SCENE_RESULT_FAILED);
        EXPECT_EQ(SceneGetFailCondition(), Bomb::kFailCondition);
        b->RequestBreak();
        Frame();
    }
}

TEST_F(HongkongBombTest, UnderTheHitLockOnlyTheDetonatorCounts) {
    Bomb* b = Armed();
    ASSERT_NE(b, nullptr);
    Frames(2);
    // The same shot on a part of the current step would count without the lock. The detonator is
    // hit under the same lock and still sets the bomb off.
    GimMgrSetHitLock(1);
    ShootPart(b, PartOf(b->GetOrder().Current()));
    Frame();
    EXPECT_EQ(b->GetProgress(), 0);
    Shoot(b->GetCollider(Bomb::kDetonator), 1.0f, *b->GetPosition());
    Frame();
    EXPECT_EQ(b->GetBombState(), Bomb::kExploded);
    // Released by hand. The checks made under the lock are not fatal ones, so this line is reached
    // even if one of them fails.
    GimMgrSetHitLock(0);
}

TEST_F(HongkongBombTest, TheFlashPulsesOnceEvery500Milliseconds) {
    float c0[4], c250[4], c500[4];
    Bomb::FlashColour(0, c0);
    Bomb::FlashColour(250, c250);
    Bomb::FlashColour(500, c500);
    EXPECT_FLOAT_EQ(c0[0], -0.3f);
    EXPECT_FLOAT_EQ(c0[2], -0.65f);  // sin 0 = 0
    EXPECT_FLOAT_EQ(c0[3], 1.0f);    // cos 0 = 1
    // Half-way through the period the cosine is -1. A middle of 0.65 with a swing of 0.35 gives
    // 1.0 at the start and 0.3 here, and at 500 ms the pulse is back where it began.
    EXPECT_NEAR(c250[3], 0.3f, 1e-3f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(c500[i], c0[i]);
}
