// The boss end to end on the real character layer: gun-hit rays from player
// 0's place at its head (hit part 2) every 30 frames, through the hit
// manager to its hit shapes and damage model, give a state log of flights,
// knock-backs and its loss; after it no shot does damage.
#include "tests/game/bosses/boss/boss_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/collision/hit_mgr/hit_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/hit_shape/shape_transform.h"

namespace {

using namespace BossFixture;

constexpr int32_t kHeadPart = 2;
constexpr float kShotDamage = 8.0f;

// A shot of the shooter's gun along the ray from its eye to the point: 1
// when it hit the boss.
int ShootAt(const CZp* shooter, const CBoss* boss, const QvVector4& point) {
    QvVector4 eye;
    shooter->GetWorldPosition(&eye);
    eye.y = point.y;
    SHitRay ray;
    ray.origin = eye;
    QvVector d{point.x - eye.x, point.y - eye.y, point.z - eye.z};
    qvVecNormalize(&d, &d);
    ray.direction = {d.x, d.y, d.z, 0.0f};
    SHitQuery query{};
    query.flags = SHitQuery::kSkipOwner;
    query.ownerId = shooter->GetHandle();
    query.kind = 1;
    std::memcpy(&query.value, &kShotDamage, sizeof query.value);
    query.origin = eye;
    query.direction = ray.direction;
    SHitResult result{};
    CHitCollider* collider = nullptr;
    if (CHitMgr::RayCast(&ray, &query, &result, &collider) == 0 || collider == nullptr) return 0;
    if (collider->GetOwner() != boss->GetHandle()) return 0;
    return CHitMgr::Broadcast(collider, &query, &result);
}

TEST_F(BossTest, HeadShotsEvery30FramesGiveFlightsKnockBacksAndTheLoss) {
    StandingChara* shooter = MakeRival({0, 0, 60, 1.0f});
    shooter->situation = 2;  // aiming through its zoom: head hits are head shots
    CBoss* boss = Make(0);
    SetLife(60);
    std::vector<std::string> log;
    int32_t last = -1, shots = 0, hits = 0, lostAt = -1;
    for (int frame = 0; frame < 3000 && (lostAt < 0 || frame < lostAt + 120); ++frame) {
        if (frame % 30 == 0) {
            QvVector4 head;
            boss->GetBonePosition(&head, boss->GetPartBone(kHeadPart));
            ++shots;
            hits += ShootAt(shooter, boss, head);
        }
        Frame();
        const int32_t state = boss->GetStateNo();
        if (state != last && state >= 0) log.push_back(CBoss::StateRec(state).name);
        last = state;
        if (lostAt < 0 && state == CBoss::kLose) lostAt = frame;
    }
    std::string text;
    for (const std::string& s : log) text += s + " ";
    std::printf("boss: %d shots, %d hits; %s\n", shots, hits, text.c_str());
    ASSERT_GE(lostAt, 0) << text;
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "CBoss::BossMove");
    EXPECT_NE(std::find(log.begin(), log.end(), "CBoss::BossHeadShot"), log.end()) << text;
    EXPECT_EQ(log.back(), "CBoss::BossLose");
    EXPECT_EQ(std::count(log.begin(), log.end(), "CBoss::BossLose"), 1);
    EXPECT_GT(hits, 1);

    // Lost: the shots of the last 120 frames took nothing.
    const int32_t life = LifeBullet::GetLife(kBossSlot);
    for (int i = 0; i < 60; ++i) {
        QvVector4 head;
        boss->GetBonePosition(&head, boss->GetPartBone(kHeadPart));
        ShootAt(shooter, boss, head);
        EXPECT_EQ(boss->GetHitCount(), 0);
        Frame();
    }
    EXPECT_EQ(LifeBullet::GetLife(kBossSlot), life);
    EXPECT_EQ(boss->GetStateNo(), CBoss::kLose);
    EXPECT_EQ(boss->GetActionState(), CBoss::kReportLose);
}

}  // namespace
