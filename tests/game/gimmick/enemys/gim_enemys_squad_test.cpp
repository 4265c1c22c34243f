// The enemy crowd's squad: waves and their limits, the thirtieth kill's
// condition, the frozen squad while the scene waits, shot delays, the shots
// a squad member swallows, and kills by shot and contact.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/chara/player_sync/player_sync.h"
#include "graphics/objects/model/hy_model.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/gun_hit/hit_shape_collider.h"
#include "tests/game/gimmick/enemys/crowd_fixture.h"

namespace {

using EnemysSquadTest = CrowdTest;

// Each pass notes the counters, may shoot one member, runs one frame and compares. The loop ends
// at the thirtieth kill or after 5000 frames, so the checks below it tell a finished run from one
// that timed out.
TEST_F(EnemysSquadTest, ASeededRunKeepsTheWaveLimitsAndReportsTheThirtiethKill) {
    CGimEnemys* crowd = Crowd();
    ASSERT_NE(crowd, nullptr);
    ASSERT_EQ(crowd->GetSquadState(), 2);
    ASSERT_NE(CrowdMotion(33), nullptr) << "the squad's motions are in bank 143";
    // 4 of kind 0 and 6 of kind 3 asked at the start: kind 0 has only three points.
    EXPECT_EQ(crowd->GetActiveCount(), 9);
    // Counts members by the kind of the spawn point they hold, not by anything stored in the
    // member; four slots cover kinds 0 to 3.
    int kind[4] = {};
    for (int32_t i : Active(crowd)) ++kind[kCrowdSpawnPoints[crowd->GetMember(i).point].kind];
    EXPECT_EQ(kind[0], 3);
    EXPECT_EQ(kind[3], 6);

    // The shot delay last seen in each member slot, with -1 for unarmed or inactive. A step from
    // negative to zero or more marks a newly drawn delay, so each delay is checked once and not on
    // every frame it lasts.
    float armed[CROWD_MEMBERS];
    for (float& d : armed) d = -1.0f;
    int early = 0, late = 0, waves = 0;
    for (int frame = 0; crowd->GetKillCount() < 30 && frame < 5000; ++frame) {
        // Taken before the frame, since the frame itself can spawn and kill.
        const int32_t aliveBefore = crowd->GetActiveCount(), spawnedBefore = crowd->GetSpawnedCount();
        const int32_t killsBefore = crowd->GetKillCount();
        // Quick kills, then slow ones so that late delays are armed.
        if (frame % (killsBefore < 25 ? 8 : 120) == 0) {
            for (int32_t i : Active(crowd)) {
                // State 26 is where a killed member goes while it dies, so it is passed over. The
                // break keeps it to one shot a frame.
                if (crowd->GetMember(i).memberState == 26) continue;
                Shoot(crowd->GetMember(i).hit, 1.0f);
                break;
            }
        }
        Frame();
        if (crowd->GetSpawnedCount() > spawnedBefore) {
            ++waves;
            // The limit applies to the count before the wave; the new members may lift it to 15 or
            // more.
            EXPECT_LT(aliveBefore, 15) << "frame " << frame;
            // The counter has already moved on by the time it is read: a wave made at count 30 is
            // seen here at 31.
            EXPECT_EQ((crowd->GetFrameCounter() - 1) % 30, 0);
        }
        EXPECT_LE(crowd->GetSpawnedCount(), 30);
        // Checks both directions: the condition must not be 10 at 29 kills and must be 10 from the
        // very frame of the thirtieth.
        EXPECT_EQ(SceneGetClearCondition() == 10, crowd->GetKillCount() >= 30) << "frame " << frame;
        for (int32_t i = 0; i < CROWD_MEMBERS; ++i) {
            const SCrowdMember& m = crowd->GetMember(i);
            if (m.active != 0 && armed[i] < 0.0f && m.shotDelay >= 0.0f) {
                // Character 0: 130..329 early, 100..199 within 5 of the limit.
                if (crowd->GetKillCount() < 25) {
                    ++early;
                    EXPECT_GE(m.shotDelay, 130.0f);
                    EXPECT_LE(m.shotDelay, 329.0f);
                } else if (killsBefore >= 25) {
                    // The frame that goes from 24 to 25 kills enters neither branch, because a
                    // delay drawn in it may come from either range.
                    ++late;
                    EXPECT_GE(m.shotDelay, 100.0f);
                    EXPECT_LE(m.shotDelay, 199.0f);
                }
                EXPECT_EQ(m.shotDelay, float(int32_t(m.shotDelay))) << "whole frames";
            }
            // An emptied slot goes back to -1, so the next member to use it is seen as newly
            // armed.
            armed[i] = m.active != 0 ? m.shotDelay : -1.0f;
        }
    }
    EXPECT_EQ(crowd->GetKillCount(), 30);
    EXPECT_EQ(crowd->GetSpawnedCount(), 30);
    // These three make sure the checks inside the loop really ran.
    EXPECT_GT(waves, 0);
    EXPECT_GT(early, 0);
    EXPECT_GT(late, 0);
    int32_t kills = 0, limit = 0;
    crowd->GetCounts(&kills, &limit);
    EXPECT_EQ(kills, 30);
    EXPECT_EQ(limit, 30);
    // The last members die out and nothing more spawns.
    Frames(200);
    EXPECT_EQ(crowd->GetActiveCount(), 0);
    EXPECT_EQ(crowd->GetSpawnedCount(), 30);
    for (int32_t p = 0; p < CROWD_SPAWN_POINT_COUNT; ++p) EXPECT_EQ(crowd->IsPointTaken(p), 0) << p;
}

TEST_F(EnemysSquadTest, WithTheArgumentAtZeroNothingChangesStateAndNoTimerCounts) {
    CGimEnemys* crowd = Crowd();
    ASSERT_NE(crowd, nullptr);
    SetSceneResultArg(0);
    Frame();
    std::vector<int32_t> states;
    // States are listed in the order of the active members, so a member lost or added changes the
    // list as well as a changed state does.
    for (int32_t i : Active(crowd)) states.push_back(crowd->GetMember(i).memberState);
    for (int f = 0; f < 400; ++f) {
        Frame();
        std::vector<int32_t> now;
        for (int32_t i : Active(crowd)) {
            now.push_back(crowd->GetMember(i).memberState);
            EXPECT_EQ(crowd->GetMember(i).shotDelay, -1.0f);
            EXPECT_EQ(crowd->GetMember(i).shotTimer, 0.0f);
        }
        ASSERT_EQ(now, states) << "frame " << f;
    }
    // The 400 frames span more than thirteen wave intervals of 30, yet the count stays at the nine
    // of the start.
    EXPECT_EQ(crowd->GetSpawnedCount(), 9) << "no waves";
    EXPECT_EQ(Tracers(crowd), 0);
}

TEST_F(EnemysSquadTest, AShotMeetingASquadMemberFirstIsLostWithoutTracerOrSound) {
    CGimEnemys* crowd = Crowd();
    ASSERT_NE(crowd, nullptr);
    SetSceneResultArg(0);  // the members hold still and fire nothing of their own
    Frames(2);
    const int32_t target = Active(crowd)[0];
    QvVector4 member{};
    ASSERT_EQ(CollQuery::GetPosition(crowd->GetMember(target).hit, &member), 1);
    // A foreign collider far from the squad.
    const QvVector4 far{300.0f, 5.0f, 300.0f, 1.0f};
    // The test owns this collider: it is registered by pointer, so it is taken out of the manager
    // before it is deleted.
    CHitSphereCollider* other = CHitSphereCollider::Create(3.0f);
    ASSERT_NE(other, nullptr);
    CollQuery::SetPosition(other, &far);
    CHitMgr::Add(other);
    struct Case {
        const char* what;
        QvVector4 from, to;
        bool tracer;
        bool struckOther;
    };
    const Case cases[] = {
        {"through a member", {member.x, member.y, member.z - 60.0f, 1.0f}, member, false, false},
        {"into the open", {0.0f, 500.0f, 0.0f, 1.0f}, {0.0f, 600.0f, 0.0f, 1.0f}, true, false},
        {"at a foreign collider", {far.x, far.y, far.z - 60.0f, 1.0f}, far, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Tracers of earlier cases may still be alive, so only the increase is compared.
        const int tracersBefore = Tracers(crowd), killsBefore = crowd->GetKillCount();
        crowd->RequestShotForTest(c.from, c.to);
        // Only the prepare step runs here. It fires the requested shot, so the flag, cues, tracer
        // and cleared request are read before the rest of the frame.
        m_system.RunPrepare();
        int32_t flag = 0;
        CollQuery::GetFlag(other, &flag);
        EXPECT_EQ(flag != 0, c.struckOther);
        const std::vector<uint32_t> cues = TakeCues();
        EXPECT_EQ(std::count(cues.begin(), cues.end(), CGimEnemys::kCueShot), c.tracer ? 1 : 0);
        EXPECT_EQ(Tracers(crowd), tracersBefore + (c.tracer ? 1 : 0));
        EXPECT_EQ(crowd->GetShotRequest(), 0);
        Frame();  // the rest of the frame: the member is not hurt by its squad
        EXPECT_EQ(crowd->GetKillCount(), killsBefore);
    }
    CHitMgr::Remove(other);
    delete other;
}

TEST_F(EnemysSquadTest, ShotsAndContactsKillWithTheirReactions) {
    CGimEnemys* crowd = Crowd();
    ASSERT_NE(crowd, nullptr);
    SetSceneResultArg(0);
    // Every member but one is taken far apart so that a contact reaches one.
    const std::vector<int32_t> active = Active(crowd);
    // Starts at 1 to leave the first member in place. The others stand 200 apart in X, from 1200
    // upwards, all at Z 1000.
    for (size_t k = 1; k < active.size(); ++k) {
        SCrowdMember& m = crowd->MemberForTest(active[k]);
        m.root.m[12] = m.base.m[12] = 1000.0f + 200.0f * float(k);
        m.root.m[14] = m.base.m[14] = 1000.0f;
    }
    struct Case {
        const char* what;
        int32_t state;
        bool shot;
        int contact;  // 0 none, 1 front, -1 back
        // Any one of these motions is accepted, while the cues must match in full and in order; an
        // empty list means the kill is silent.
        std::vector<int32_t> motions;
        std::vector<uint32_t> cues;
    };
    const Case cases[] = {
        {"contact in front", 20, false, 1, {13, 9}, {}},
        {"contact behind", 20, false, -1, {15}, {}},
        {"crouching, in front", 18, false, 1, {10}, {}},
        {"crouching, behind", 18, false, -1, {14}, {}},
        {"shot", 20, true, 0, {11, 9}, {CGimEnemys::kCueHit, CGimEnemys::kCueHitVoice}},
        {"shot while crouching", 12, true, 0, {10}, {CGimEnemys::kCueHit, CGimEnemys::kCueHitVoice}},
        {"shot and touched: the contact only", 20, true, -1, {15}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCrowdMember& m = crowd->MemberForTest(active[0]);
        // The member is reused from case to case, so state, motion and frame are set again to give
        // each the same start.
        m.memberState = c.state;
        m.motion = CrowdMotion(30);
        m.frame = 0.0f;
        Frames(2);  // the colliders follow
        const int32_t kills = crowd->GetKillCount();
        if (c.shot) Shoot(m.hit, 1.0f);
        if (c.contact != 0) {
            // The touch lies 5 units from the body along the root's Z axis, the way the member
            // faces: contact 1 puts it in front, -1 behind.
            const float side = 5.0f * float(c.contact);
            const QvVector4 body = BodyOf(m);
            Touch({body.x + side * m.root.m[8], body.y, body.z + side * m.root.m[10], 1.0f}, 1.0f, 5.0f);
        }
        Frame();
        // Exactly one kill, also in the last case, where a shot and a touch land in the same
        // frame.
        EXPECT_EQ(crowd->GetKillCount(), kills + 1);
        EXPECT_EQ(m.memberState, 26);
        bool expected = false;
        for (int32_t n : c.motions) expected = expected || m.motion == CrowdMotion(n);
        EXPECT_TRUE(expected);
        EXPECT_EQ(LastCues(), c.cues);
        // Back to life for the next case.
        m.memberState = 20;
    }
    // Under the manager's hit lock neither counts.
    GimMgrSetHitLock(1);
    // The same member, left in state 20 by the loop. It is shot and touched at its very centre in
    // one frame, so both kinds of hit are tested together.
    SCrowdMember& m = crowd->MemberForTest(active[0]);
    const int32_t kills = crowd->GetKillCount();
    Shoot(m.hit, 1.0f);
    Touch(BodyOf(m), 1.0f, 5.0f);
    Frame();
    EXPECT_EQ(crowd->GetKillCount(), kills);
    EXPECT_EQ(m.memberState, 20);
    GimMgrSetHitLock(0);
}

TEST_F(EnemysSquadTest, TheSelectedCharacterChoosesTheRecordAndABadOneReadsTheFirst) {
    CGimEnemys* crowd = Crowd();
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->GetParams(), &kCrowdParams[0]) << "no status block";
    ASSERT_EQ(PlayerSync::Create(), 1);
    // Rows 3, 0 and 5 are read as given, 6 and 200 fall back to row 0, and the closing 1 shows
    // that a bad value does not stick.
    for (int32_t character : {3, 0, 5, 6, 200, 1}) {
        const uint8_t byte = uint8_t(character);
        ASSERT_EQ(PlayerSync::WriteStatus(&byte, 9, 1, 0), 1);
        // The record is looked at after a frame has run, which lets the squad pick up the new
        // byte.
        Frame();
        const int32_t row = character <= 5 ? character : 0;
        EXPECT_EQ(crowd->GetParams(), &kCrowdParams[row]) << character;
    }
    PlayerSync::Destroy();
    EXPECT_EQ(kCrowdParams[3].delayBase, 90.0f);
    EXPECT_EQ(kCrowdParams[5].lateDelayBase, 110.0f);
}

}  // namespace
