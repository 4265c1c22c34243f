// The moving areas: the factory's platforms, schedule and section counters,
// the ship's waves and roll; and where points lie: sections, sides, areas.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/collision/random/random64.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/bg_gate/gim_bg_gate.h"
#include "tests/support/test_hide_place.h"
#include "tests/support/lit_sign_part.h"
#include "tests/game/stage/bg_ctrl/bg_ctrl_fixture.h"

namespace {

// The tests build a stage through the rig, start it with StartSound, step frames and read the
// result through TBGCtrl's static queries. On stage 6 the platforms travel toward negative z at a
// speed taken from a schedule, which is checked against the remaining time, and the section
// counters that step on the way shift where points are found. On stage 7 random draws choose the
// wave that rolls the ship, so those tests watch the random state as well. Scene, play type and
// seed have to be set before the control is built or started, and loops remove one control before
// building the next.
class BGAreasTest : public BGCtrlTest {
protected:
    void TearDown() override {
        // The timer hangs under a task owned by m_timers, so it is deleted here and not through
        // m_timer.
        m_timers.KillAll();
        m_timers.DeleteKilled();
        BGCtrlTest::TearDown();
    }
    // A stopped game timer with the remaining time in seconds.
    void Remaining(float seconds) {
        // Made on first use and kept. Nothing runs m_timers, so the time stands still between
        // calls.
        if (m_timer == nullptr) m_timer = TGameTimer::Create(new MlTask(&m_timers));
        GameTimerSetLimit(100.0f);
        // Elapsed time counts sixtieths of a second: for 90 seconds left of 100 it is 10 * 60 =
        // 600.
        m_timer->m_elapsed = (100.0f - seconds) * 60.0f;
    }
    float Z(int32_t area) const { return rig.control->GetAreaPosition(area).z; }
    // GetAreaAngles gives null when there is no control, so this may be called only while one is
    // built.
    int32_t Roll() const { return TBGCtrl::GetAreaAngles(rig.control, 0)->x; }

    MlTaskSystem m_timers;
    TGameTimer* m_timer = nullptr;
};

// The way covered in one frame at scroll speed 20: 20 / 3600 * 100000 is about 555.6, a tenth of
// that is 55.56, and a sixtieth of that 0.9259.
constexpr float kStepAt20 = 20.0f / 3600.0f * 100000.0f / 10.0f / 60.0f;  // 0.9259

}  // namespace

TEST_F(BGAreasTest, TheFirstPlatformStopsAtExactlyMinusTenThousandAndStays) {
    Versus();
    // The first versus entry is due below 61 seconds, so at 90 the speed stays 20 for the whole
    // run.
    Remaining(90.0f);  // no schedule entry due
    rig.Build(6)->StartSound();
    EXPECT_EQ(TBGCtrl::GetScrollSpeed(), 20.0f);
    EXPECT_EQ(TBGCtrl::GetPartCount(), 4);
    rig.Frame();
    EXPECT_NEAR(Z(0), -kStepAt20, 1e-5f);
    EXPECT_NEAR(Z(1), -kStepAt20, 1e-5f);
    // The matrix is already up to date in the frame that moved the area, with no lag of one frame.
    EXPECT_NEAR(TBGCtrl::GetMatrix(1)->m[14], Z(0), 0.0f);
    // 10000 / 0.9259 is about 10800 frames, so 11000 go past the stop. The exact comparison leaves
    // no room for overshooting by part of a step.
    rig.Frames(11000);
    EXPECT_EQ(Z(0), -10000.0f);
    EXPECT_EQ(Z(1), -10000.0f);
    rig.Frames(5);
    EXPECT_EQ(Z(0), -10000.0f);
    EXPECT_EQ(rig.control->GetSchedulePosition(), 0);
}

TEST_F(BGAreasTest, NothingMovesUntilTheControlRuns) {
    Versus();
    rig.Build(6);
    rig.Frames(3);
    EXPECT_EQ(Z(0), 0.0f);
    rig.control->StartSound();
    rig.Frame();
    EXPECT_LT(Z(0), 0.0f);
    // Stopping freezes the area where it is; it does not go back to its start.
    rig.control->StopRunning();
    const float z = Z(0);
    rig.Frame();
    EXPECT_EQ(Z(0), z);
}

// The rows run in order on one control, so each starts from the schedule position the row before
// it left.
TEST_F(BGAreasTest, AScheduleEntryIsTakenOnlyWhenItsSecondsExceedTheRemainingTimeOnePerCheck) {
    Versus();  // (61, 20), (55, 10), (47, 20), (40, 10), (32, 25)
    struct Case {
        float remaining;
        int32_t position;
        float speed;
    } cases[] = {
        {61.0f, 0, 20.0f},  // 61 does not exceed 61
        {60.5f, 1, 20.0f},  // one entry: the second check finds 55 <= 60.5
        {56.0f, 1, 20.0f},
        {54.0f, 2, 10.0f},
        {30.0f, 4, 10.0f},  // two checks a frame
        {30.0f, 5, 25.0f},
        {30.0f, 5, 25.0f},
    };
    rig.Build(6)->StartSound();
    EXPECT_EQ(rig.control->GetScheduleLength(), 5);
    for (const Case& c : cases) {
        Remaining(c.remaining);
        rig.Frame();
        EXPECT_EQ(rig.control->GetSchedulePosition(), c.position) << c.remaining;
        EXPECT_EQ(TBGCtrl::GetScrollSpeed(), c.speed) << c.remaining;
    }
}

TEST_F(BGAreasTest, SchedulesByScene) {
    struct Case {
        int32_t scene, length;
    } cases[] = {{17, 3}, {38, 2}, {83, 2}, {105, 2}, {39, 3}, {60, 3}, {127, 3}, {61, 3}, {0, 0}};
    for (const Case& c : cases) {
        Story(c.scene);
        // The schedule is chosen for the scene current at this point, so Story comes first and
        // each scene gets a new control.
        rig.Build(6);
        EXPECT_EQ(rig.control->GetScheduleLength(), c.length) << c.scene;
        rig.Remove();
    }
}

// Counter k first steps at -500 * (k + 1) and again one period later. In versus the period is
// 2000, so counter 0 steps at -500 and -2500. In scene 17 it is 1500, so counter 0 steps at -500
// and -2000 while counter 3 stays 0.
TEST_F(BGAreasTest, SectionCountersStepAtTheTabledBoundaries) {
    struct Boundary {
        float z;
        int32_t counters[4];
    };
    struct Case {
        int32_t scene;  // -1: versus, period 2000
        std::vector<Boundary> boundaries;
    } cases[] = {
        {-1,
         {{-499.0f, {0, 0, 0, 0}},
          {-500.0f, {1, 0, 0, 0}},
          {-999.0f, {1, 0, 0, 0}},
          {-1000.0f, {1, 1, 0, 0}},
          {-1500.0f, {1, 1, 1, 0}},
          {-2000.0f, {1, 1, 1, 1}},
          {-2500.0f, {2, 1, 1, 1}}}},
        {17,
         {{-500.0f, {1, 0, 0, 0}},
          {-1000.0f, {1, 1, 0, 0}},
          {-1499.0f, {1, 1, 0, 0}},
          {-1500.0f, {1, 1, 1, 0}},
          {-2000.0f, {2, 1, 1, 0}}}},
    };
    for (const Case& c : cases) {
        if (c.scene < 0) Versus();
        else Story(c.scene);
        Remaining(90.0f);
        rig.Build(6)->StartSound();
        // The boundaries of a case must descend, since the platform only moves down. A frame
        // overshoots by less than one step of about 0.93, so the row at -999 is still checked
        // before -1000 is reached.
        for (const Boundary& b : c.boundaries) {
            while (Z(0) > b.z) rig.Frame();
            for (int32_t k = 0; k < 4; ++k)
                EXPECT_EQ(TBGCtrl::GetSectionCount(k), b.counters[k]) << c.scene << " " << b.z << " " << k;
        }
        rig.Remove();
    }
}

TEST_F(BGAreasTest, FactorySectionCodesPerMode) {
    struct Case {
        int32_t scene;  // -1 versus
        float z;
        // Side and light go with the code in these rows: 0 and 1 give 3 and 0, 2 gives 4 and 1, 3
        // gives 5 and 2, and -1 gives 3 and 7. The area does not: code 2 is area 3 in versus but
        // -1 in scene 17.
        int32_t code, area, side, light;
    } cases[] = {
        {-1, 500.0f, 0, 1, 3, 0},   {-1, 0.0f, 1, 2, 3, 0},     {-1, -500.0f, 2, 3, 4, 1},
        {-1, -1000.0f, 3, 0, 5, 2}, {-1, 250.0f, -1, -1, 3, 7}, {-1, 3000.0f, -1, -1, 3, 7},
        {38, 500.0f, 3, 2, 5, 2},   {38, 0.0f, 2, 3, 4, 1},     {38, -1000.0f, 2, 3, 4, 1},
        {17, 500.0f, 2, -1, 4, 1},  {17, 0.0f, 1, 2, 3, 0},     {17, -1000.0f, -1, -1, 3, 7},
        {0, 500.0f, -1, -1, 3, 7},
    };
    for (const Case& c : cases) {
        if (c.scene < 0) Versus();
        else Story(c.scene);
        // The control is built but not started, so its counters are 0 and the sections lie at
        // their first places.
        rig.Build(6);
        const QvVector4 p = Point(0.0f, 0.0f, c.z);
        EXPECT_EQ(TBGCtrl::GetArea(&p), c.code) << c.scene << " " << c.z;
        EXPECT_EQ(TBGCtrl::GetAreaOf(&p), c.area) << c.scene << " " << c.z;
        EXPECT_EQ(TBGCtrl::ClassifyPoint(&p), c.side) << c.scene << " " << c.z;
        EXPECT_EQ(TBGCtrl::ClassifyArea(&p), c.light) << c.scene << " " << c.z;
        rig.Remove();
    }
}

TEST_F(BGAreasTest, TheSectionCountersShiftTheReferences) {
    Versus();
    Remaining(90.0f);
    rig.Build(6)->StartSound();
    while (TBGCtrl::GetSectionCount(0) == 0) rig.Frame();
    // Once counter 0 has stepped, its section lies one period of 2000 further on: what was found
    // at 500 is now found at -1500, and the old place belongs to no section.
    const QvVector4 a = Point(0.0f, 0.0f, 500.0f - 2000.0f);
    EXPECT_EQ(TBGCtrl::GetArea(&a), 0);
    const QvVector4 old = Point(0.0f, 0.0f, 500.0f);
    EXPECT_EQ(TBGCtrl::GetArea(&old), -1);
}

TEST_F(BGAreasTest, TheFactoryGatesAreMadeByPlayAndScene) {
    struct Case {
        int32_t scene;  // -1 versus
        int32_t gates, parts;
    } cases[] = {{-1, 8, 4}, {38, 8, 4}, {61, 8, 4}, {17, 8, 3}, {0, 0, 1}};
    for (const Case& c : cases) {
        if (c.scene < 0) Versus();
        else Story(c.scene);
        rig.Build(6);
        int32_t gates = 0;
        // The gates are direct children of the control, among tasks of other types, so they are
        // counted by cast.
        for (MlTask* t = rig.control->GetFirstChild(); t != nullptr; t = t->GetNext())
            if (dynamic_cast<CGimBgGate*>(t) != nullptr) ++gates;
        EXPECT_EQ(gates, c.gates) << c.scene;
        EXPECT_EQ(TBGCtrl::GetPartCount(), c.parts) << c.scene;
        rig.Remove();
    }
}

TEST_F(BGAreasTest, ShipPresetsTwoAndThreeGiveOnlyWavesCAndB) {
    struct Case {
        int32_t scene;
        const BGWave* wave;
    } cases[] = {{4, BGTable::GetWave(BG_WAVE_C)}, {92, BGTable::GetWave(BG_WAVE_C)},
                 {31, BGTable::GetWave(BG_WAVE_B)}, {50, BGTable::GetWave(BG_WAVE_B)}};
    for (const Case& c : cases) {
        Story(c.scene);
        // The scene number doubles as the seed, so the cases don't share one random sequence.
        Status(0, TBGCtrl::kStatusSeed, uint8_t(c.scene));
        rig.Build(7)->StartSound();
        int32_t draws = 0;
        RandomState before;
        for (int i = 0; i < 6000; ++i) {
            TBGCtrl::GetRandomBlock(&before);
            rig.Frame();
            RandomState after;
            TBGCtrl::GetRandomBlock(&after);
            // A changed random block is the sign that a wave was drawn in this frame, even if the
            // same wave came out again.
            if (std::memcmp(&before, &after, sizeof before) != 0) ++draws;
            ASSERT_EQ(rig.control->GetCurrentWave(), c.wave) << c.scene << " frame " << i;
        }
        EXPECT_GT(draws, 10) << c.scene;  // a new wave at every zero crossing of the sway
        rig.Remove();
        // The bob time is static and outlives the control, so the next case would otherwise start
        // in the middle of a sway.
        TBGCtrl::s_shipBobTime = 0.0f;
    }
}

TEST_F(BGAreasTest, TheWeightedDrawSelectsByTheNumberOfWeightsUsed) {
    // Preset 0 {70, 0, 30, 0}: r < 70 uses one weight (A), else three (B).
    Versus();
    Status(0, TBGCtrl::kStatusSeed, 77);
    rig.Build(7)->StartSound();
    int32_t seen[3] = {0, 0, 0};
    for (int i = 0; i < 20000; ++i) {
        RandomState before;
        TBGCtrl::GetRandomBlock(&before);
        rig.Frame();
        RandomState after;
        TBGCtrl::GetRandomBlock(&after);
        if (std::memcmp(&before, &after, sizeof before) == 0) continue;
        // Drawing from the copy taken before the frame repeats the number the control drew,
        // without disturbing the control's own state. A draw of exactly 70 goes to wave B.
        const float r = Random64::NextFloat(&before, 100.0f);
        const BGWave* expected = BGTable::GetWave(r < 70.0f ? BG_WAVE_A : BG_WAVE_B);
        ASSERT_EQ(rig.control->GetCurrentWave(), expected) << i;
        ++seen[expected == BGTable::GetWave(BG_WAVE_A) ? 0 : 1];
    }
    // Both waves must have come up, or the comparison above would have tested only one branch.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

TEST_F(BGAreasTest, TheRollStopsBeyondItsLimitAndReturnsToExactlyZero) {
    Story(4);  // wave C: limit 1820, 27 a frame
    rig.Build(7)->StartSound();
    const BGWave* c = BGTable::GetWave(BG_WAVE_C);
    int32_t extreme = 0, zeroAfterRoll = 0;
    bool rolled = false;
    for (int i = 0; i < 3000; ++i) {
        rig.Frame();
        const int32_t roll = Roll();
        extreme = std::max(extreme, std::abs(roll));
        if (roll != 0) rolled = true;
        else if (rolled) ++zeroAfterRoll;
        // A roll may pass its limit by less than one step. From 0 in steps of 27, the 68th gives
        // 1836, past 1820 but below 1847.
        ASSERT_LT(std::abs(roll), c->rollLimit + c->rollSpeed) << i;
    }
    EXPECT_GE(extreme, c->rollLimit);  // it reached its limit
    EXPECT_GT(zeroAfterRoll, 0);      // and came back to 0 exactly
}

TEST_F(BGAreasTest, TwoControlsSeededFromTheSameStatusByteRollAlike) {
    Versus();
    auto run = [this](uint8_t seed) {
        // StartSound takes the seed from the status byte, so the byte is written first. The bob
        // time is reset too, because it decides when the waves are drawn.
        Status(0, TBGCtrl::kStatusSeed, seed);
        TBGCtrl::s_shipBobTime = 0.0f;
        rig.Build(7)->StartSound();
        std::vector<int32_t> rolls;
        for (int i = 0; i < 5000; ++i) {
            rig.Frame();
            rolls.push_back(Roll());
        }
        rig.Remove();
        return rolls;
    };
    const std::vector<int32_t> first = run(42), second = run(42), other = run(43);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

// Stage 4 is split by the sign of x, and stages 5 and 7 by the sign of z whatever x is: negative
// gives 4, positive 5. Stages 1 and 2 answer 3.
TEST_F(BGAreasTest, SidesByStage) {
    struct Case {
        int32_t stage;
        float x, z;
        int32_t side;
    } cases[] = {
        {4, -5.0f, 0.0f, 4}, {4, 5.0f, -1.0f, 5}, {5, 0.0f, -9.0f, 4}, {5, -1.0f, 9.0f, 5},
        {7, 0.0f, -9.0f, 4}, {7, -1.0f, 9.0f, 5}, {2, -1.0f, -1.0f, 3}, {1, 1.0f, 1.0f, 3},
    };
    for (const Case& c : cases) {
        rig.Build(c.stage);
        const QvVector4 p = Point(c.x, 0.0f, c.z);
        EXPECT_EQ(TBGCtrl::ClassifyPoint(&p), c.side) << c.stage << " " << c.x << " " << c.z;
        EXPECT_EQ(TBGCtrl::ClassifyArea(&p), 7) << c.stage;
        rig.Remove();
    }
}

TEST_F(BGAreasTest, HongKongAreasByTheNearestSignCloserThanTwenty) {
    rig.Build(1);
    const QvVector4 street = Point(200.0f, 0.0f, 40.0f);
    EXPECT_EQ(TBGCtrl::ClassifyArea(&street), 7);  // no gimmicks
    // This place answers 6 without any sign, and the last case below shows that signs don't change
    // that.
    const QvVector4 off = Point(100.0f, 0.0f, 95.0f);
    EXPECT_EQ(TBGCtrl::ClassifyArea(&off), 6);

    LitSignPart far(Point(200.0f, 0.0f, 65.0f), 3);   // 25 away
    LitSignPart near(Point(200.0f, 0.0f, 50.0f), 4);  // 10 away
    LitSignPart dark(Point(200.0f, 0.0f, 35.0f), 7);  // 5 away, answers 7
    // A gimmick of another kind right on the street point, at distance 0: it must not count as the
    // nearest sign.
    TestHidePlace other(0, 0, 0, Point(200.0f, 0.0f, 40.0f), Point(200.0f, 0.0f, 40.0f));
    struct Case {
        QvVector4 p;
        int32_t area;
    } cases[] = {
        {street, 4},                         // dark is nearer but answers 7: near stays
        {Point(200.0f, 0.0f, 62.0f), 3},     // far is 3 away
        {Point(200.0f, 0.0f, 56.0f), 4},     // near is 6, far 9
        {Point(230.0f, 0.0f, 50.0f), 7},     // all beyond 20
        {Point(100.0f, 0.0f, -1.0f), 6},
    };
    for (const Case& c : cases) EXPECT_EQ(TBGCtrl::ClassifyArea(&c.p), c.area) << c.p.z;
}

TEST_F(BGAreasTest, AWeightOfZeroIsNeverDrawn) {
    // Without a cabinet id the seed is 0, whose first draw is exactly 0: the
    // first weight of preset 2 is 0, so the draw still goes to wave C.
    RandomState zero = {};
    ASSERT_EQ(Random64::NextFloat(&zero, 100.0f), 0.0f);
    // This has to come before StartSound, which would otherwise seed from cabinet 0's status byte.
    CBackupMgr::Destroy();
    Story(4);
    rig.Build(7)->StartSound();
    rig.Frame();
    EXPECT_EQ(rig.control->GetCurrentWave(), BGTable::GetWave(BG_WAVE_C));
}
