// The units' attack rows: 10,000 seeded draws per row and state group, the
// frequencies of what follows, and the unit's own choice when idle.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "game/bosses/funnel/funnel.h"
#include "graphics/lib/math/qv_random.h"
#include "tests/game/bosses/funnel/funnel_fixture.h"

namespace {

using namespace FunnelFixture;

// Large enough for the 2-point tolerance below: over 10,000 independent draws a share's standard
// deviation is at most 0.5 points.
constexpr int kDraws = 10000;

// Counts of each next state number (0..11) after `state`.
std::array<int, 12> Draws(int32_t variant, int32_t level, float life, int32_t state) {
    // Reseeding on each call gives every row the same sequence, whichever tests ran before, so a
    // failure repeats.
    qvRandomSwapStateA(0x2468u, 0x1357u);
    std::array<int, 12> counts{};
    for (int i = 0; i < kDraws; ++i) {
        // Two declarators keep the order fixed, draw before sub; as calls in the argument list
        // their order would be unspecified.
        const float draw = qvRandomFloat(1.0f), sub = qvRandomFloat(1.0f);
        const int32_t next = CFunnel::ChooseNext(variant, level, life, state, draw, sub);
        EXPECT_GE(next, 0);
        EXPECT_LE(next, 11);
        ++counts[size_t(next)];
    }
    return counts;
}

// Both ends count, so Sum(c, 6, 8) adds three states; from above to gives 0.
int Sum(const std::array<int, 12>& c, int from, int to) {
    int n = 0;
    for (int i = from; i <= to; ++i) n += c[size_t(i)];
    return n;
}

// Within 2 percentage points of the expected share.
void ExpectShare(int count, float percent, const char* what) {
    // The tolerance is absolute, not relative: an expected 4.2 passes from 2.2 to 6.2. States that
    // must not occur are therefore compared with 0 exactly.
    EXPECT_NEAR(float(count) * 100.0f / float(kDraws), percent, 2.0f) << what;
}

TEST(FunnelChoice, VariantANeverUsesTheGunOrTheChargeAtAnyLevel) {
    for (int32_t level = 0; level < 16; ++level) {
        // Gun state 6 and charge state 9 are included although variant A may not choose them: even
        // from there the row must not lead back to them.
        for (int32_t state : {0, 2, 5, 6, 9, 11}) {
            const auto c = Draws(0, level, 50.0f, state);
            EXPECT_EQ(Sum(c, 6, 9), 0) << "level " << level << " after " << state;
            EXPECT_EQ(c[1], 0) << "variant A moves by circling (0)";
        }
    }
    // After a move at levels 0-4: 40 move, 30 missile, 30 laser; one missile
    // at level 0 (weights 100/0/0).
    const auto c = Draws(0, 0, 100.0f, 0);
    ExpectShare(c[0], 40.0f, "move");
    ExpectShare(c[2], 30.0f, "one missile");
    EXPECT_EQ(c[3] + c[4], 0);
    ExpectShare(c[5], 30.0f, "laser");
    // After an attack at levels 13-15: 60 move, 20, 20.
    const auto late = Draws(0, 14, 100.0f, 5);
    ExpectShare(late[0], 60.0f, "move after the laser");
    ExpectShare(Sum(late, 2, 4), 20.0f, "missiles");
}

TEST(FunnelChoice, VariantBBelow15PercentAttacksAfterAMoveAndMovesAfterAnAttack) {
    for (int32_t state : {0, 1, 10, 11}) {
        const auto c = Draws(1, 3, 14.0f, state);
        EXPECT_EQ(c[0] + c[1], 0) << "after move state " << state;
        ExpectShare(Sum(c, 6, 8), 75.0f, "machine gun");
        ExpectShare(c[9], 25.0f, "charge");
    }
    for (int32_t state : {2, 3, 4, 5, 6, 7, 8, 9}) {
        const auto c = Draws(1, 3, 14.0f, state);
        // An exact count, since the move here is certain: one draw landing elsewhere fails.
        EXPECT_EQ(c[1], kDraws) << "after attack state " << state;
    }
    // At 15 % and above the first row: 40 move (state 1), 40 gun, 20 charge.
    const auto high = Draws(1, 3, 15.0f, 1);
    // Life of exactly 15 belongs to the upper row: under the lower one a move could not follow
    // state 1 at all.
    ExpectShare(high[1], 40.0f, "move");
    ExpectShare(Sum(high, 6, 8), 40.0f, "gun");
    ExpectShare(high[9], 20.0f, "charge");
    EXPECT_EQ(high[0], 0);
}

TEST(FunnelChoice, VariantCNeverRepeatsAnAttack) {
    const struct {
        // The range is the attack's whole group: after two missiles (3), one or three (2, 4) are
        // barred as well.
        int32_t state, from, to;
    } attacks[] = {{2, 2, 4}, {3, 2, 4}, {4, 2, 4}, {5, 5, 5}, {6, 6, 8}, {8, 6, 8}, {9, 9, 9}};
    for (const auto& a : attacks) {
        const auto c = Draws(2, 0, 50.0f, a.state);
        EXPECT_EQ(Sum(c, a.from, a.to), 0) << "after " << a.state;
        ExpectShare(c[0], 85.0f, "move");
    }
    const auto c = Draws(2, 0, 50.0f, 0);
    for (const auto& [from, to] : {std::pair{0, 0}, {2, 4}, {5, 5}, {6, 8}, {9, 9}}) {
        // The shares fill the row: 44 + 4 * 14 = 100.
        ExpectShare(Sum(c, from, to), from == 0 ? 44.0f : 14.0f, "after a move");
    }
}

TEST(FunnelChoice, MissileCountsAndGunModesFollowTheLevelWeights) {
    // Level 12: weights 30/70/0.
    const auto c = Draws(2, 12, 50.0f, 0);
    // The level weights split the group's 14 points into 4.2 and 9.8, far enough apart that
    // swapped weights would fail.
    ExpectShare(c[2], 14.0f * 0.3f, "one missile");
    ExpectShare(c[3], 14.0f * 0.7f, "two missiles");
    EXPECT_EQ(c[4], 0) << "the third weight is 0";
    ExpectShare(c[6], 14.0f * 0.3f, "gun mode 0");
    ExpectShare(c[7], 14.0f * 0.7f, "gun mode 1");
    EXPECT_EQ(c[8], 0);
}

}  // namespace
