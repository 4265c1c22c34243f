// Character table words of any value as the fighter uses them: the turn
// words (33, 34, 32, 62, 96) in angle units and the run's turn speed, and a
// hit's damage (from the attacker's weapon words) in the zone totals.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "game/fighter/route/zp_route_math.h"
#include "tests/game/fighter/csd/csd_file.h"
#include "tests/support/bare_chara.h"
#include "tools/formats/csd_writer.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Record 0 of the sample table, changed by the edit, as the loaded table.
void LoadRecord0(const CsdFile& file, const std::function<void(CsdRecord&)>& edit) {
    std::vector<CsdRecord> records = CsdSampleTable();
    edit(records[0]);
    file.Load(CsdWrite(records));
}

TEST(CsdWordBounds, DegreesOfAnyWordGiveAnAngleInItsRange) {
    const struct {
        float degrees;
        int32_t angle;
    } cases[] = {
        {0.0f, 0},
        {90.0f, 16384},
        {-45.0f, -8192},
        {720.0f, 131072},               // more than a turn stays as it is
        {1.0e30f, 1073741824},          // beyond 16,384 turns: that many turns
        {-3.0e38f, -1073741824},
        {kInf, 0},                      // not finite: 0
        {-kInf, 0},
        {kNaN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(ZpRouteMath::DegreesToAngle(c.degrees), c.angle);
    }
}

// The run's turn speed between words 33 and 34 with words and distances of
// any value: the blend of two bounded angles stays an int.
TEST(CsdWordBounds, TheRunTurnSpeedOfAnyWordsAndDistanceIsBounded) {
    CsdFile file;
    BareChara chara;
    LoadRecord0(file, [](CsdRecord& r) {
        r.turnSpeedFar = 3.0e38f;
        r.turnSpeedNear = -3.0e38f;
        r.nearDistance = 10.0f;
    });
    EXPECT_EQ(chara->RunTurnSpeed(20.0f), 1073741824);
    const int32_t halfway = chara->RunTurnSpeed(5.0f);
    EXPECT_GE(halfway, -1073741824);
    EXPECT_LE(halfway, 1073741824);
    LoadRecord0(file, [](CsdRecord& r) {
        r.turnSpeedFar = kNaN;
        r.turnSpeedNear = 90.0f;
        r.nearDistance = 10.0f;
    });
    EXPECT_EQ(chara->RunTurnSpeed(20.0f), 0);
    EXPECT_EQ(chara->RunTurnSpeed(0.0f), 0);
    LoadRecord0(file, [](CsdRecord& r) {
        r.turnSpeedFar = 30.0f;
        r.turnSpeedNear = 90.0f;
        r.nearDistance = 10.0f;
    });
    EXPECT_EQ(chara->RunTurnSpeed(20.0f), 5461);  // word 33 at the far end
    EXPECT_EQ(chara->RunTurnSpeed(5.0f), 10922);  // halfway
    // A distance below 0 counts as 0, however far below.
    EXPECT_EQ(chara->RunTurnSpeed(-1.0e30f), 5461);
}

// Hits of damage beyond any life, not finite or negative: each counts as at
// most the most life can hold, and the zone's total stays an int.
TEST(CsdWordBounds, HugeHitDamageCountsAsTheMostLifeCanHold) {
    CsdFile file;
    LoadRecord0(file, [](CsdRecord&) {});
    const struct {
        std::vector<float> hits;
        int32_t total;
    } cases[] = {
        {{12.9f, 20.0f}, 32},
        {{1.0e14f}, 32767},
        {{kInf}, 32767},
        {{kNaN}, 32767},
        {{-1.0e14f}, -32767},
        {std::vector<float>(31, 1.0e30f), 31 * 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        BareChara chara;
        for (float damage : c.hits) chara->AddHit(0, 0, damage, -1, nullptr, nullptr);
        chara->DamageUpdate();
        EXPECT_EQ(chara->GetZoneDamage(0), c.total);
    }
}

}  // namespace
