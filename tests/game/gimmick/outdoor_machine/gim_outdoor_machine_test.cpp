// The outdoor machines over the sample Hong Kong bank: units breaking into
// smoke and smoke walls, contacts that break silently, and the timetable
// scenes whose units never break while three smoke channels follow the
// mission clock.
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "game/collision/zone/zone_collider.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/outdoor_machine/gim_outdoor_machine.h"
#include "tests/game/gimmick/cover_fixture.h"
#include "tools/formats/sample_cover_layout.h"

namespace {

// Breaks single units of a machine row by shots and contacts and follows the cues, models, smoke
// and smoke wall that result, then checks the scenes where damage breaks nothing and three
// channels smoke by the mission clock. Machines sets the scene number before it places the row,
// because that number decides which of the two behaviours the row takes. Damage is queued by Shoot
// or Touch and takes effect in the next Frame, after which the cues and unit states are read.
// Cases that share a test end with a break request and one more frame before the next row is
// placed.
constexpr uint32_t kMachineHit = CGimOutdoorMachine::kCueHit, kMachineBreak = CGimOutdoorMachine::kCueBreak;
constexpr float kMachineZ = 100.0f;  // where Entity places the row

class OutdoorMachineTest : public CoverTest {
protected:
    CGimOutdoorMachine* Machines(int32_t hp, int32_t scene = 5) {
        SetSceneNo(scene);
        return PlaceOne<CGimOutdoorMachine>(Entity("CGimOutdoorMachine", {hp}, false));
    }
    // The middle of a unit in the world.
    static QvVector4 Middle(int32_t unit) {
        // The sample box is in the row's own space. Only z needs moving to reach the world, by the
        // 100 at which the row stands.
        float c[3];
        SampleBoxCentre(SampleMachineBox(unit), c);
        return {c[0], c[1], c[2] + kMachineZ, 1.0f};
    }
};

TEST_F(OutdoorMachineTest, UnitsBreakIntoSmokeAndASmokeWall) {
    struct Case {
        const char* what;
        int32_t unit;
        bool contact;
        float zShift;
        std::vector<uint32_t> cues;
    };
    // The wall's shift changes sign between units 4 and 5: +15 up to unit 4, -15 from unit 5 on.
    // The cases sit on both sides of that border.
    const Case cases[] = {
        {"a shot breaks unit 0: its wall 15 toward +z", 0, false, 15.0f, {kMachineHit, kMachineBreak}},
        {"unit 4 still toward +z", 4, false, 15.0f, {kMachineHit, kMachineBreak}},
        {"unit 5 toward -z", 5, false, -15.0f, {kMachineHit, kMachineBreak}},
        {"a contact alone breaks unit 7 without the hit cue", 7, true, -15.0f, {kMachineBreak}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each unit has 2 hit points, so a shot of 1 wounds it and a second one breaks it, while
        // the single contact of 2 breaks it at once.
        CGimOutdoorMachine* m = Machines(2);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->GetMachineState(), 1);
        EXPECT_EQ(m->GetUnitModel(c.unit), DataBank_GetObject(470, 160 + c.unit));
        QvVector4 at = Middle(c.unit);
        if (c.contact) {
            at.z = SampleMachineBox(c.unit).max[2] + kMachineZ;  // on its front face
            Touch(at, 5.0f, 2.0f);
        } else {
            Shoot(m->GetUnitHit(c.unit), 1.0f, at);
            Frame();
            EXPECT_EQ(LastCues(), std::vector<uint32_t>{kMachineHit});
            EXPECT_FALSE(m->IsUnitBroken(c.unit));
            Shoot(m->GetUnitHit(c.unit), 1.0f, at);
        }
        Frame();
        EXPECT_EQ(LastCues(), c.cues);
        ASSERT_TRUE(m->IsUnitBroken(c.unit));
        // A break swaps the unit's model from object 160 + unit to 91 + unit, so unit 4 goes from
        // 164 to 95.
        EXPECT_EQ(m->GetUnitModel(c.unit), DataBank_GetObject(470, 91 + c.unit));
        for (int32_t other = 0; other < CGimOutdoorMachine::kUnits; ++other) {
            if (other != c.unit) {
                EXPECT_FALSE(m->IsUnitBroken(other)) << "unit " << other;
            }
        }
        ASSERT_NE(m->GetSmoke(c.unit), nullptr);
        EXPECT_EQ(m->GetSmoke(c.unit)->GetBank(), 470);
        EXPECT_EQ(m->GetSmoke(c.unit)->GetNumber(), 2);
        EXPECT_EQ(m->GetSmoke(c.unit)->GetAutoKill(), 0);
        CZoneCollider* wall = m->GetSmokeWall(c.unit);
        ASSERT_NE(wall, nullptr);
        // At the bullet's point, moved along z (a contact's point is the collision layer's).
        if (!c.contact) {
            EXPECT_EQ(wall->GetPose()->m_Position.x, at.x);
            EXPECT_EQ(wall->GetPose()->m_Position.z, at.z + c.zShift);
        }
        // Broken for good: a further shot only sounds.
        Shoot(m->GetUnitHit(c.unit), 1.0f, at);
        Frame();
        EXPECT_EQ(LastCues(), std::vector<uint32_t>{kMachineHit});
        m->RequestBreak();
        Frame();
    }
}

TEST_F(OutdoorMachineTest, TheSmokeWallStandsFor540Frames) {
    CGimOutdoorMachine* m = Machines(1);
    ASSERT_NE(m, nullptr);
    // Counted after the row is placed, so the row's own zones are in the base and the difference
    // is the smoke wall alone.
    const int32_t zones = CZoneMgr::Count();
    Shoot(m->GetUnitHit(3), 1.0f, Middle(3));
    Frame();
    ASSERT_EQ(CZoneMgr::Count(), zones + 1);
    // The timer loses one a frame: 540 at the end of the breaking frame, 1 after 539 more, and the
    // next frame removes the wall with its zone.
    Frames(539);
    EXPECT_NE(m->GetSmokeWall(3), nullptr) << "539 frames after the break";
    EXPECT_EQ(m->GetSmokeWallTimer(3), 1.0f);
    Frame();
    EXPECT_EQ(m->GetSmokeWall(3), nullptr) << "540 frames after the break";
    EXPECT_EQ(CZoneMgr::Count(), zones);
    // The smoke is stopped once, and kept.
    EXPECT_LE(m->GetSmokeTimer(3), 0.0f);
    // The smoke timer must stand still once it has run out. If it kept counting, the value read
    // three frames later would differ.
    const float stopped = m->GetSmokeTimer(3);
    Frames(3);
    EXPECT_EQ(m->GetSmokeTimer(3), stopped);
    EXPECT_NE(m->GetSmoke(3), nullptr);
    m->RequestBreak();
    Frame();
}

TEST_F(OutdoorMachineTest, TimetableScenesNeverBreakAndSmokeByTheClock) {
    for (int32_t scene : {29, 54, 74}) {
        SCOPED_TRACE(scene);
        CGimOutdoorMachine* m = Machines(1, scene);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->IsScripted());
        // In these scenes units 0 to 2 show the broken models 91 to 93 from the start, and the
        // others keep their intact ones.
        for (int32_t unit = 0; unit < CGimOutdoorMachine::kUnits; ++unit)
            EXPECT_EQ(m->GetUnitModel(unit), DataBank_GetObject(470, unit < 3 ? 91 + unit : 160 + unit));
        Shoot(m->GetUnitHit(4), 3.0f, Middle(4));
        Frame();
        EXPECT_EQ(LastCues(), std::vector<uint32_t>{kMachineHit});
        // Life is still taken and may go below zero, 1 - 3 = -2, but the unit does not break and
        // raises no wall.
        EXPECT_EQ(m->GetUnitHp(4), -2);
        EXPECT_FALSE(m->IsUnitBroken(4));
        EXPECT_EQ(m->GetSmokeWall(4), nullptr);
        m->RequestBreak();
        Frame();
    }
    // Scene 30 lies next to 29 and must not count as a timetable scene, so the match is on exact
    // numbers and not on a range.
    EXPECT_FALSE(Machines(1, 30)->IsScripted());
}

TEST_F(OutdoorMachineTest, TheTimetableChannelsFollowTheMissionClock) {
    TGameTimer::Create(m_root);
    GameTimerSetLimit(60.0f);
    GameTimerStart();
    SetSceneResultArg(1);
    CGimOutdoorMachine* m = Machines(1, 29);
    ASSERT_NE(m, nullptr);
    // Which channels smoke at these seconds of the clock.
    struct Moment {
        float seconds;
        bool shows[3];
    };
    // The moments must stay in rising order, because the loop below only runs the clock forward.
    // Elapsed time is compared in frames, 60 to the second, so 20.5 s is 1230. The clock has to be
    // started beforehand or that loop would not end.
    const Moment moments[] = {
        {2.0f, {true, true, true}},   // 0 and 2 show before their first windows
        {5.0f, {true, false, true}},  // 1's first window is over
        {11.0f, {false, false, true}},
        {13.0f, {false, true, true}},
        {17.0f, {true, true, false}},
        {20.5f, {true, true, true}},
        {22.0f, {false, false, false}},
    };
    for (const Moment& at : moments) {
        while (GameTimerGetElapsed() < at.seconds * 60.0f) Frame();
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_EQ(m->GetChannel(c) != nullptr, at.shows[c]) << at.seconds << " s, channel " << c;
    }
    for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(m->GetChannelWindow(c), 2) << "channel " << c;
}

}  // namespace
