// The valve and the valve pipe over the test warehouse bank: the burst and
// its cue, wheel, steam, hiss and wall; the end of the steam; the pipe's
// sparks and its removal after 360 frames.
#include <gtest/gtest.h>

#include "game/chara/player_sync/player_sync.h"
#include "game/collision/zone/zone_collider.h"
#include "game/gimmick/valve/gim_vulve.h"
#include "game/gimmick/valve/gim_vulve_pipe.h"
#include "sound/manager/sound_manager.h"
#include "tests/game/gimmick/warehouse_fixture.h"

namespace {

// Each test places one gimmick through the fixture, hits it with a shot or a body contact, steps
// the frame and then reads the gimmick's state, its child tasks, the cues played and the global
// zone count. Zones are counted after placing and before the hit, so a difference of one is the
// steam wall. Voices and the player sync are global as well, so whatever a test takes must be
// given back. Cases of one test share the fixture, so each must remove its gimmick before the next
// is placed.
constexpr uint32_t kHit = CGimVulve::kCueHit, kBurst = CGimVulve::kCueBurst;

class ValveTest : public WarehouseTest {
protected:
    // Gives back the global voices and the player sync before the base fixture goes down. The sync
    // is destroyed only if this test created it.
    void TearDown() override {
        for (int32_t v : m_taken) SoundVoiceRelease(v);
        if (m_sync) PlayerSync::Destroy();
        WarehouseTest::TearDown();
    }
    // The sign of x decides on which side the steam wall appears, and area decides the yaw of the
    // steam.
    CGimVulve* Valve(int32_t life, int32_t area = 1, float x = 40.0f) {
        GimEntityDesc e = Entity("CGimVulve", {life}, false);
        e.placement.area = area;
        e.placement.pos[0] = x;
        e.placement.pos[1] = 40.0f;
        return PlaceOne<CGimVulve>(e);
    }
    CGimVulvePipe* Pipe(int32_t life) { return PlaceOne<CGimVulvePipe>(Entity("CGimVulvePipe", {life}, false)); }
    // Every voice of the hiss's kind taken.
    void TakeAllVoices() {
        // -2 is the allocator's answer when no voice of this kind is left. The valve reports the
        // same value from GetVoice when it holds none.
        for (int32_t v = SoundVoiceAlloc(CGimVulve::kHissVoiceKind); v != -2 && m_taken.size() < 64;
             v = SoundVoiceAlloc(CGimVulve::kHissVoiceKind))
            m_taken.push_back(v);
    }
    // The sync is created on the first call and kept for later ones; m_sync tells TearDown to
    // destroy it.
    void SetStatusByte(int32_t n, uint8_t value) {
        if (!m_sync) m_sync = PlayerSync::Create() == 1;
        ASSERT_TRUE(m_sync);
        PlayerSync::WriteStatus(&value, n, 1, 0);
    }
    // Yaw is part of the match, so steam that faces the wrong way is not counted and the caller's
    // expected 1 fails.
    static int Steams(const CGimBase* g, int32_t yaw) {
        int n = 0;
        for (TGimEffectTask* t : Children<TGimEffectTask>(g))
            n += t->GetBank() == 475 && t->GetNumber() == 0 && t->GetAngleY() == yaw && t->GetAutoKill() == 0;
        return n;
    }
    // A spark may come from either bank, but it must be effect number 1, which keeps the valve's
    // steam (475, number 0) out of the count.
    static int Sparks(const CGimBase* g) {
        int n = 0;
        for (TGimEffectTask* t : Children<TGimEffectTask>(g))
            n += (t->GetBank() == 466 || t->GetBank() == 475) && t->GetNumber() == 1;
        return n;
    }

    std::vector<int32_t> m_taken;
    bool m_sync = false;
};

TEST_F(ValveTest, TheFirstHitBurstsTheValve) {
    struct Case {
        const char* what;
        int32_t life, area;
        bool contact, noVoice, noWheel;
        std::vector<uint32_t> cues;
        bool hiss;
    };
    // The contact case is also the one with area 2, so it alone checks the steam turned to yaw
    // 0x8000. A hit cue needs both a shot and a life above 0.
    const Case cases[] = {
        {"a shot with life: hit and burst cues, hiss", 5, 1, false, false, false, {kHit, kBurst}, true},
        {"placed with life 0: no hit cue", 0, 1, false, false, false, {kBurst}, true},
        {"a body contact bursts silently", 5, 2, true, false, false, {kBurst}, true},
        {"no free voice: steam and wall, no hiss", 5, 1, false, true, false, {kHit, kBurst}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The voices must be gone before the burst, since the burst is what asks for one.
        if (c.noVoice) TakeAllVoices();
        CGimVulve* valve = Valve(c.life, c.area);
        ASSERT_NE(valve, nullptr);
        ASSERT_EQ(valve->GetValveState(), 2);
        ASSERT_NE(valve->GetHitColl(), nullptr);
        const int32_t walls = CZoneMgr::Count();
        if (c.contact)
            Touch(*valve->GetPosition(), 20.0f, 1.0f);
        else
            Shoot(valve->GetHitColl(), 1.0f);
        Frame();
        EXPECT_EQ(LastCues(), c.cues);
        EXPECT_EQ(valve->GetHp(), 0);
        EXPECT_EQ(valve->GetState(), 2);
        EXPECT_EQ(valve->GetHitColl(), nullptr);
        EXPECT_EQ(valve->GetSightColl(), nullptr);
        EXPECT_EQ(Children<TGimDebrisTask>(valve).size(), 1u);
        EXPECT_EQ(Steams(valve, c.area == 1 ? 0 : 0x8000), 1);
        EXPECT_EQ(CZoneMgr::Count(), walls + 1);
        ASSERT_NE(valve->GetSteamWall(), nullptr);
        // Beside the valve, away from x = 0.
        EXPECT_EQ(valve->GetSteamWall()->GetPose()->m_Position.x, 50.0f);
        // A held voice is a positive number, so this one comparison covers the cases with and
        // without the hiss.
        EXPECT_EQ(valve->GetVoice() > 0, c.hiss);
        // A second hit breaks nothing more.
        Touch(*valve->GetPosition(), 20.0f, 1.0f);
        Frame();
        EXPECT_EQ(Children<TGimDebrisTask>(valve).size(), 1u);
        EXPECT_EQ(CZoneMgr::Count(), walls + 1);
        valve->RequestBreak();
        Frame();
        EXPECT_EQ(CZoneMgr::Count(), walls) << "the wall goes with the valve";
        // Without this the following cases would find no free voice. Clearing the list keeps
        // TearDown from releasing the same voices a second time.
        for (int32_t v : m_taken) SoundVoiceRelease(v);
        m_taken.clear();
    }
}

// A bank without object 98 (nor the later ones, the valve's model among them).
class ValveWithoutWheelTest : public ValveTest {
protected:
    // Set in the constructor because gtest runs it before SetUp, so the limit is already there
    // when the fixture prepares its data.
    ValveWithoutWheelTest() { m_objectLimit = CGimVulve::kWheelObject; }
};

TEST_F(ValveWithoutWheelTest, ABurstOnlyReleasesTheCollidersAndEndsTheLife) {
    CGimVulve* valve = Valve(5);
    ASSERT_NE(valve, nullptr);
    ASSERT_NE(valve->GetHitColl(), nullptr);
    const int32_t walls = CZoneMgr::Count();
    Shoot(valve->GetHitColl(), 1.0f);
    Frame();
    // The hit cue comes from the shot itself and still plays; the burst cue is absent along with
    // the wheel, steam, wall and hiss.
    EXPECT_EQ(LastCues(), std::vector<uint32_t>{kHit});
    EXPECT_EQ(valve->GetHp(), 0);
    EXPECT_EQ(valve->GetHitColl(), nullptr);
    EXPECT_EQ(valve->GetSightColl(), nullptr);
    EXPECT_TRUE(Children<TGimDebrisTask>(valve).empty());
    EXPECT_EQ(valve->GetSteamTask(), nullptr);
    EXPECT_EQ(valve->GetSteamWall(), nullptr);
    EXPECT_EQ(CZoneMgr::Count(), walls);
    EXPECT_EQ(valve->GetVoice(), -2);
}

// Two separate endings: the status byte silences the hiss while steam and wall go on, and the end
// of the steam then takes the wall and the body collider away but leaves the valve registered.
TEST_F(ValveTest, TheSteamEndsOnceAndTheStatusByteStopsOnlyTheHiss) {
    CGimVulve* valve = Valve(5, 1, -40.0f);
    ASSERT_NE(valve, nullptr);
    const int32_t walls = CZoneMgr::Count();
    Shoot(valve->GetHitColl(), 1.0f);
    Frame();
    ASSERT_NE(valve->GetSteamWall(), nullptr);
    // The offset of 10 points away from x = 0: -40 - 10 = -50 here, while a valve at 40 has its
    // wall at 50.
    EXPECT_EQ(valve->GetSteamWall()->GetPose()->m_Position.x, -50.0f);
    ASSERT_GT(valve->GetVoice(), 0);
    SetStatusByte(26, 1);
    Frame();
    EXPECT_EQ(valve->GetVoice(), -2) << "the hiss stops at once";
    EXPECT_NE(valve->GetSteamWall(), nullptr) << "the wall stays";
    EXPECT_EQ(CZoneMgr::Count(), walls + 1);
    TGimEffectTask* steam = valve->GetSteamTask();
    ASSERT_NE(steam, nullptr);
    // Raises the finished bit by hand instead of waiting for the effect to run out; the OR keeps
    // the other status bits.
    steam->SetStatusWord(steam->GetStatusWord() | TGimEffectTask::kStatusFinished);
    // Several frames pass so that a wall removed again on a later frame would show as a count
    // below the starting one.
    Frames(3);
    EXPECT_EQ(valve->GetState(), 3);
    EXPECT_EQ(valve->GetSteamWall(), nullptr);
    EXPECT_EQ(valve->GetBodyColl(), nullptr);
    EXPECT_EQ(CZoneMgr::Count(), walls) << "removed once";
    EXPECT_EQ(GimMgrGetCount(), 1) << "the valve stays";
}

TEST_F(ValveTest, APipeSparksWhileItsLifeWordIsPositiveAndOtherwiseLeavesAfter360Frames) {
    struct Case {
        const char* what;
        int32_t life;
        float step;
        bool removed;
    };
    const Case cases[] = {
        {"life 0 at step 1", 0, 1.0f, true},
        {"life 0 at step 0.5", 0, 0.5f, true},
        {"life -3 at step 2", -3, 2.0f, true},
        {"life 2: sparks forever", 2, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The step differs by case while the expected 360 does not: the pipe's time is counted in
        // frames, not scaled by the step. It is set back to 1 at the end of each case.
        CFrameTimer::SetPausedStep(c.step);
        CGimVulvePipe* pipe = Pipe(c.life);
        ASSERT_NE(pipe, nullptr);
        ASSERT_EQ(pipe->GetPipeState(), 2);
        EXPECT_EQ(pipe->GetType(), GIM_TYPE_VULVE_PIPE);
        // Placing took two frames; the count runs from the first frame in state 2.
        int frames = 0;
        // A pipe that leaves drops the count to 0 and ends the loop, so frames holds the number of
        // frames it lasted. The limit of 1000 ends the case whose pipe stays.
        for (; frames < 1000 && GimMgrGetCount() == 1; ++frames) {
            // Shots at frames 0, 50, 100 and so on up to 350 must neither shorten nor lengthen the
            // 360 frames.
            if (frames % 50 == 0) {
                Shoot(pipe->GetHitColl(), 5.0f);
                // Earlier sparks may still be alive, so the test compares against the count just
                // before the frame: one shot adds two.
                const int before = Sparks(pipe);
                Frame();
                if (c.life > 0) {
                    EXPECT_EQ(Sparks(pipe), before + 2) << frames;
                    EXPECT_EQ(LastCues(), std::vector<uint32_t>{CGimVulvePipe::kCueHit});
                }
            } else {
                Frame();
            }
            // Shots of damage 5 leave a life of 2 untouched, which is why the sparks never run
            // out.
            if (c.life > 0) {
                EXPECT_EQ(pipe->GetHp(), c.life);
            }
        }
        EXPECT_EQ(frames, c.removed ? 360 : 1000);
        if (!c.removed) {
            pipe->RequestBreak();
            Frame();
        }
        CFrameTimer::SetPausedStep(1.0f);
    }
}

}  // namespace
