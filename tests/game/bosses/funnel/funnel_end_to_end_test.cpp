// End to end, headless: a variant-C boss at level 0 against a standing
// character that aims at it. The units' missiles explode at the character
// and its life falls; a gun-hit ray at a unit downs it and the boss's
// relaunched unit is shown 300 frames later.
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "game/collision/body/body_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "tests/game/bosses/funnel/funnel_fixture.h"

namespace {

using namespace FunnelFixture;

TEST_F(FunnelTest, VariantCUnitsHitAStandingCharacterAndADownedUnitReturns) {
    RankSetLevel(0);
    // The character stands in a pit whose floor lies 10 below its feet, its
    // body reaching 6 below them: missiles homing on its feet pass through it.
    AddFloor(-10.0f);
    auto* target = new TargetChara(m_root, {0, 0, 40, 1.0f});
    target->sink = 6.0f;
    LifeBullet::SetLife(0, 1000);
    PlayerSync::Exchange();
    CBoss* boss = Make(2);
    ASSERT_EQ(boss->GetLiveUnitCount(), 4);
    const int32_t lifeBefore = LifeBullet::GetLife(0);
    int32_t lifeAtBlast = -1;
    QvVector4 at;
    target->GetWorldPosition(&at);

    // Missiles: until one exploded near the character. Without a camera
    // nothing leaves the screen, so a released missile that is gone has
    // exploded (in the frame's Prepare pass, removed in its Main pass).
    std::set<int32_t> states;
    std::map<CFunnelShot*, QvVector4> flying;
    int exploded = 0, nearBlasts = 0, frames = 0;
    int32_t pending = -1;
    for (; frames < 20000 && exploded == 0; ++frames) {
        const int32_t lifeBeforeFrame = LifeBullet::GetLife(0);
        Frame();
        // The life store shows a frame's damage after the next exchange.
        if (pending >= 0) {
            if (LifeBullet::GetLife(0) < pending) {
                ++exploded;
                lifeAtBlast = pending;
            }
            pending = -1;
        }
        for (int32_t slot = 0; slot < 4; ++slot) {
            if (const CFunnel* unit = boss->GetUnit(slot)) states.insert(unit->GetStateNo());
        }
        std::map<CFunnelShot*, QvVector4> now;
        for (CFunnelShot* shot : Shots(boss)) {
            const QvMatrix& m = *shot->GetMatrix();
            if (shot->GetState() != CFunnelShot::kHeld) now[shot] = {m.m[12], m.m[13], m.m[14], 1.0f};
        }
        for (const auto& [shot, last] : flying) {
            // Gone within reach of the character, which was hurt this frame.
            if (now.count(shot) == 0 && Distance(last, at) < 10.0f) {
                ++nearBlasts;
                pending = lifeBeforeFrame;
            }
        }
        flying = now;
        CHitMgr::ClearHits();
    }
    std::printf("units: first missile to hurt the character after %d frames, %d blasts near it; states seen:", frames,
                nearBlasts);
    for (int32_t s : states) std::printf(" %d", s);
    std::printf("\n");
    EXPECT_GT(exploded, 0);
    EXPECT_TRUE(states.count(CFunnel::kMissileAttack) == 1);
    EXPECT_LT(LifeBullet::GetLife(0), lifeAtBlast);
    EXPECT_LT(LifeBullet::GetLife(0), lifeBefore);

    // A gun-hit ray from the character's place at a unit's node downs it.
    CFunnel* unit = nullptr;
    int32_t slot = -1;
    for (int tries = 0; tries < 600 && slot < 0; ++tries) {
        for (int32_t s = 0; s < 4 && slot < 0; ++s) {
            CFunnel* u = boss->GetUnit(s);
            if (u == nullptr || (u->GetFlags() & CFunnel::kHidden) != 0) continue;
            QvMatrix node;
            u->GetNodeMatrix(&node, 36);
            SHitRay ray;
            ray.origin = {at.x, at.y + 10.0f, at.z, 1.0f};
            QvVector d{node.m[12] - ray.origin.x, node.m[13] - ray.origin.y, node.m[14] - ray.origin.z};
            qvVecNormalize(&d, &d);
            ray.direction = {d.x, d.y, d.z, 0.0f};
            SHitQuery query{};
            query.flags = SHitQuery::kSkipOwner;
            query.ownerId = target->GetHandle();
            query.kind = 1;
            const float damage = 5.0f;
            std::memcpy(&query.value, &damage, sizeof query.value);
            query.origin = ray.origin;
            query.direction = ray.direction;
            SHitResult result{};
            CHitCollider* collider = nullptr;
            if (CHitMgr::RayCast(&ray, &query, &result, &collider) == 0 || collider == nullptr) continue;
            for (int32_t i = 0; i < CFunnel::kColliders; ++i) {
                if (u->GetCollider(i) == collider) {
                    CHitMgr::Broadcast(collider, &query, &result);
                    unit = u;
                    slot = s;
                    break;
                }
            }
        }
        if (slot < 0) Step();
    }
    ASSERT_GE(slot, 0) << "no clear shot at a unit";
    Step();
    EXPECT_EQ(unit->GetStateNo(), CFunnel::kCrash);
    // Freed the next frame, relaunched the one after.
    Step();
    EXPECT_EQ(boss->GetUnit(slot), nullptr);
    Step();
    CFunnel* next = boss->GetUnit(slot);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetStateNo(), CFunnel::kRecruital);
    const int shown = StepsUntil([&] { return (next->GetFlags() & CFunnel::kHidden) == 0; }, 400);
    EXPECT_NEAR(shown, 300, 1);
    EXPECT_EQ(boss->GetLiveUnitCount(), 4);
}

}  // namespace
