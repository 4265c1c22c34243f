// The unit's laser against a standing character that aims at it: the aim
// follows the character until 12 frames before the attack's 120 end, the
// beam's end reaches half-way at first and the full distance at the end,
// and the character is hurt once.
#include <cmath>

#include "tests/game/bosses/funnel/funnel_fixture.h"

namespace {

using namespace FunnelFixture;

TEST_F(FunnelTest, TheLaserAimsLocksReachesAndHurtsOnce) {
    RankSetLevel(0);
    auto* target = new TargetChara(m_root, {0, 0, 40, 1.0f});
    target->sink = 6.0f;  // the beam ends at its feet
    LifeBullet::SetLife(0, 1000);
    CBoss* boss = Make(2);
    // The other units leave (and come back only after 300 frames).
    for (int32_t slot = 1; slot < 4; ++slot) boss->GetUnit(slot)->SetLife(0.0f);
    CFunnel* unit = boss->GetUnit(0);
    unit->SetRequestNo(CFunnel::kReqLaser);
    unit->RequestState();
    ASSERT_GT(StepsUntil([&] { return unit->GetStateNo() == CFunnel::kLaserAttack; }, 200), 0);

    QvVector4 rival{0, 0, 40, 1.0f}, locked{};
    bool sawFirst = false, sawLock = false, sawEnd = false;
    int drops = 0;
    int32_t life = LifeBullet::GetLife(0);
    for (int i = 0; i < 600 && unit->GetStateNo() == CFunnel::kLaserAttack; ++i) {
        rival.x += 0.05f;  // the character sidesteps
        target->SetLocalPosition(rival);
        const QvVector4 before = Position(unit);
        Step();
        const int32_t now = LifeBullet::GetLife(0);
        drops += now < life ? 1 : 0;
        life = now;
        if (unit->GetPhase() < 2 || unit->GetStateNo() != CFunnel::kLaserAttack) continue;
        const float timer = unit->GetAttackTimer();
        const QvVector4& aim = unit->GetLaserAim();
        const QvVector4& end = unit->GetBeamEnd();
        const float t = std::fmin(1.0f, 0.5f + 0.5f * timer / 120.0f);
        if (!sawFirst) {
            sawFirst = true;
            EXPECT_NEAR(t, 0.5f, 0.01f);
            EXPECT_NEAR(end.x, before.x + (aim.x - before.x) * t, 1.0f);
            EXPECT_NEAR(end.z, before.z + (aim.z - before.z) * t, 1.0f);
        }
        if (timer < 108.0f) {
            EXPECT_FLOAT_EQ(aim.x, rival.x) << "following at " << timer;
            locked = aim;
        } else {
            sawLock = true;
            EXPECT_FLOAT_EQ(aim.x, locked.x) << "locked at " << timer;
        }
        if (timer >= 120.0f) {
            sawEnd = true;
            EXPECT_NEAR(end.x, aim.x, 0.01f);
            EXPECT_NEAR(end.z, aim.z, 0.01f);
        }
    }
    EXPECT_TRUE(sawFirst);
    EXPECT_TRUE(sawLock);
    EXPECT_TRUE(sawEnd);
    Steps(2);
    if (LifeBullet::GetLife(0) < life) ++drops;
    EXPECT_EQ(unit->GetLaserDealt(), 1);
    EXPECT_EQ(drops, 1) << "hurt once";
    EXPECT_NE(unit->GetStateNo(), CFunnel::kLaserAttack);
}

}  // namespace
