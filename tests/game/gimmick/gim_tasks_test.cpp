// The gimmicks' small tasks: blast spheres against body colliders, debris
// that plays out and fades, effect tasks without a cached scene, and the
// weak handle on an effect task.
#include <gtest/gtest.h>

#include "framework/core/frame_timer.h"
#include "framework/task/task.h"
#include "game/collision/body/body_collider.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/debris_task/gim_debris_task.h"
#include "game/gimmick/effect_task/gim_effect_task.h"
#include "tests/game/gimmick/gimmick_fixture.h"
#include "tests/support/task_frame.h"

namespace {

// Runs small tasks with time under the test's control: the frame timer is paused and hands out a
// fixed step, so lifetimes come out as frame counts. Blasts meet bodies through the shared body
// registry, which TearDown clears of the test's bodies before destroying it. A blast tests for
// contact in the prepare pass and uses up its lifetime in the main pass, so some tests run the
// passes separately to look in between.
class GimTaskTest : public GimmickMgrTest {
protected:
    void SetUp() override {
        GimmickMgrTest::SetUp();
        CFrameTimer::SetGameRate();  // makes the frame timer
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        CBodyMgr::Create();
    }
    void TearDown() override {
        for (CBodyCollider* b : m_bodies) {
            CBodyMgr::Remove(b);
            delete b;
        }
        CBodyMgr::Destroy();
        CFrameTimer::Destroy();
        GimmickMgrTest::TearDown();
    }
    CBodyCollider* Body(const QvVector4& at, int32_t group) {
        CBodyCollider* b = CBodySphere::Create(5.0f, &at, group);
        CBodyMgr::Add(b);
        m_bodies.push_back(b);
        return b;
    }
    TGimBlastTask* Blast(float start, float end, float life, float growth, int32_t query, int32_t damage,
                         int32_t killWhenDone) {
        // Each blast starts at the origin. The 7 is the attack code that BlastQueriesAndHitRecord
        // reads back from a touched body.
        const GimBlastRecord r{{0.0f, 0.0f, 0.0f, 1.0f}, start, end, life, growth, query, damage};
        return new TGimBlastTask(m_root, &r, 7, 3, killWhenDone);
    }
    // One frame with the body flags cleared first, as the game's frame end does.
    void BodyFrame() {
        CBodyMgr::Update();
        Frame();
    }
    std::vector<CBodyCollider*> m_bodies;
};

// Six frames outlast both lifetimes. The fixed blast has a growth of 4 but is already at its end
// radius, so it stays at 10; the other goes 4, 8, 12 and stops short of its end radius of 20.
TEST_F(GimTaskTest, BlastGrowthAndLifetime) {
    TGimBlastTask* fixed = Blast(10.0f, 10.0f, 5.0f, 4.0f, 0, 1, 0);
    TGimBlastTask* growing = Blast(0.0f, 20.0f, 3.0f, 4.0f, 0, 1, 0);
    for (int i = 0; i < 6; ++i) BodyFrame();
    EXPECT_EQ(fixed->GetRadius(), 10.0f);
    // Grows while its lifetime lasts (three frames), then stands but tests on.
    EXPECT_EQ(growing->GetRadius(), 12.0f);
    EXPECT_TRUE(growing->TestedLastFrame());
    EXPECT_FALSE(growing->IsKilled());
}

TEST_F(GimTaskTest, BlastKillsItselfOnceItsLifetimeIsUsed) {
    TGimBlastTask* blast = Blast(1.0f, 1.0f, 2.0f, 0.0f, 0, 1, 1);
    CBodyCollider* body = Body({0.0f, 0.0f, 0.0f, 1.0f}, 0);
    std::vector<bool> tested, hit;
    // No delete pass runs in this loop, so the killed blast can still be read after it.
    for (int i = 0; i < 3 && !blast->IsKilled(); ++i) {
        CBodyMgr::Update();
        m_system.RunPrepare();
        tested.push_back(blast->TestedLastFrame());
        hit.push_back(body->IsHit());
        m_system.RunMain();
    }
    // Lifetime 2 -> 1 -> 0 (still alive, no test next frame) -> -1 killed.
    EXPECT_EQ(tested, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(hit, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(blast->IsKilled());
}

// With a step of 2 the radius still gains 5 a frame, 10 after two frames, while the lifetime loses
// 2 a frame: 6, 4, 2. One more frame brings it to 0, which does not yet kill the task.
TEST_F(GimTaskTest, BlastGrowthIsPerFrameAndLifetimePerStep) {
    CFrameTimer::SetPausedStep(2.0f);
    TGimBlastTask* blast = Blast(0.0f, 100.0f, 6.0f, 5.0f, 0, 1, 1);
    TGimBlastTask* same = Blast(0.0f, 100.0f, 60.0f, 5.0f, 0, 1, 1);
    for (int i = 0; i < 2; ++i) BodyFrame();
    EXPECT_EQ(blast->GetRadius(), 10.0f);
    EXPECT_EQ(same->GetRadius(), 10.0f);
    EXPECT_EQ(blast->GetLifetime(), 2.0f);
    BodyFrame();
    EXPECT_EQ(blast->GetLifetime(), 0.0f);
    EXPECT_FALSE(blast->IsKilled());
    // The next frame kills it, and the frame's delete pass frees it.
}

TEST_F(GimTaskTest, BlastQueriesAndHitRecord) {
    CBodyCollider* chara = Body({0.0f, 0.0f, 0.0f, 1.0f}, 1);
    CBodyCollider* other = Body({0.0f, 0.0f, 0.0f, 1.0f}, 0);
    struct Case {
        int32_t query, damage;
        bool charaHit, otherHit;
        float power;
    };
    // Both bodies share the blast's centre, so only the query decides: 1 reaches the body of group
    // 1, 2 the other one, 0 and 5 both.
    const Case cases[] = {
        {1, 30, true, false, 30.0f},
        {2, 30, false, true, 30.0f},
        {0, 30, true, true, 30.0f},
        {5, -4, true, true, 0.0f},  // a negative placement damage: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "query " << c.query << " damage " << c.damage);
        TGimBlastTask* blast = Blast(3.0f, 3.0f, 10.0f, 0.0f, c.query, c.damage, 1);
        CBodyMgr::Update();
        m_system.RunPrepare();
        EXPECT_EQ(chara->IsHit(), c.charaHit);
        EXPECT_EQ(other->IsHit(), c.otherHit);
        CBodyCollider* touched = c.charaHit ? chara : other;
        float power = -1.0f;
        int32_t code = 0;
        EXPECT_TRUE(touched->GetHitPower(&power));
        EXPECT_TRUE(touched->GetHitKind(&code));
        EXPECT_EQ(power, c.power);
        EXPECT_EQ(code, 7);
        blast->Kill();
        m_system.DeleteKilled();
    }
}

// The body's radius of 5 and the blast's 3 reach 8 units, far short of the 100 between them;
// moving the centre brings contact on the next prepare pass.
TEST_F(GimTaskTest, BlastCentreFollowsItsSetter) {
    TGimBlastTask* blast = Blast(3.0f, 3.0f, -1.0f, 0.0f, 0, 1, 0);
    CBodyCollider* far = Body({100.0f, 0.0f, 0.0f, 1.0f}, 1);
    BodyFrame();
    EXPECT_FALSE(far->IsHit());
    blast->SetCentre(100.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(blast->GetCentre()->x, 100.0f);
    CBodyMgr::Update();
    m_system.RunPrepare();
    EXPECT_TRUE(far->IsHit());
}

TEST_F(GimTaskTest, DebrisFadesOut) {
    struct Case {
        const char* what;
        int32_t life, fade;
        int framesToGo;  // -1: stays
    };
    const Case cases[] = {
        {"life 0, fading: 10 frames", 0, 1, 11},
        {"life 5, fading: 5 then 100 frames", 5, 1, 105},
        {"life 5, not fading: gone with its life", 5, 0, 6},
        {"life 0, not fading: stays with its owner", 0, 0, -1},
        {"no limit, fading: stays", -1, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGimmick* owner = Add(1, 0);
        GimDebrisRequest request{nullptr, nullptr, c.fade, 1.0f};
        auto* debris = new TGimDebrisTask(owner, &request, c.life);
        // Kept because the debris may be deleted during the loop; looking the task up by id avoids
        // touching a stale pointer.
        const uint32_t id = debris->GetId();
        int frames = 0;
        // The limit of 300 frames ends the wait for debris that stays, and is the count expected
        // for it.
        while (frames < 300 && m_root->FindLiveTask(id, m_root) != nullptr) {
            Frame();
            ++frames;
        }
        // The alpha steps are floats: the last one may land a frame late.
        if (c.framesToGo < 0) EXPECT_EQ(frames, 300);
        else EXPECT_NEAR(frames, c.framesToGo, 1);
        if (c.framesToGo < 0) {
            // Staying has two forms: life 0 without a fade counts as finished, no limit does not.
            // The task still exists here, so the pointer may be used.
            EXPECT_EQ(debris->IsFinished(), c.fade == 0);
        }
        owner->Kill();
        Frame();
    }
}

TEST_F(GimTaskTest, EffectWithoutCachedSceneIdles) {
    TestGimmick* owner = Add(1, 0);
    GimEffectRequest request{{1.0f, 2.0f, 3.0f, 1.0f}, {0, 0, 0, 0}, nullptr, 466, 13, 5.0f};
    TGimEffectTask* effect = GimSpawnEffect(owner, &request);
    GimEffectHandle handle;
    handle.Set(effect);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(handle.Get(), effect);
    EXPECT_FALSE(effect->HasEffect());
    EXPECT_EQ(effect->GetStatusWord() & (TGimEffectTask::kStatusStarted | TGimEffectTask::kStatusFinished), 0u);
    // Still the 5 it was given: twenty frames without an effect do not use up the life.
    EXPECT_EQ(effect->GetLife(), 5.0f);
    // The handle forgets a task that is killed.
    effect->Kill();
    // The answer changes before the delete pass has run, and stays null after it.
    EXPECT_EQ(handle.Get(), nullptr);
    Frame();
    EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace
