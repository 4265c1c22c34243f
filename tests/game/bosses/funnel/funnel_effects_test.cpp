// The units' and missiles' effects in the game's set-up under Xvfb, on the
// sample data set's shared effect scenes (banks 104, 320 and 466 cached as
// the game caches them): a hit shows the hit effect and the armour a spark,
// at the impact; a crash leaves its explosion; a released missile smokes and
// explodes when shot down; the gun leaves a tracer from its muzzle; and the
// crash's explosion is drawn where the unit was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/effect_scene/obj_cache.h"
#include "game/bosses/boss/boss.h"
#include "game/bosses/funnel/funnel.h"
#include "game/bosses/funnel/funnel_shot.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/model_fx/model_fx2.h"
#include "tests/game/bosses/boss/boss_frame_fixture.h"
#include "tests/game/bosses/funnel/funnel_shoot.h"
#include "tools/formats/sample_effect_scenes.h"

namespace {

struct SceneRef {
    int32_t bank, data, resources;
};
constexpr SceneRef kScenes[] = {
    {466, 0, 1}, {320, 0, 1}, {104, SAMPLE_BOSS_SCENE_DATA_ITEM, SAMPLE_BOSS_SCENE_RESOURCE_ITEM}};

float Distance(const QvVector4& a, const QvVector4& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

QvVector4 Translation(const QvMatrix& m) { return {m.m[12], m.m[13], m.m[14], 1.0f}; }

class FunnelEffects : public BossFrameTest {
protected:
    void SetUp() override {
        BossFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        for (int32_t bank : {320, 466}) ASSERT_EQ(DataBank_RequestLoad("test", bank), 1);
        CJobQue::DoAllJobs();
        for (const SceneRef& s : kScenes) {
            ObjCache_Acquire(s.bank, s.data, s.resources);
            ASSERT_NE(CZp::CachedDataSet(s.bank), nullptr) << "bank " << s.bank;
        }
        m_cached = true;
        CsdLoad();  // the sample set's csd.bin: record 170 is variant C
        ASSERT_NE(CsdGetRecord(170), nullptr);
        m_boss = CBossC::Create(m_root, {0, 10, 1, 1, 1, 170, 0});
        ASSERT_NE(m_boss, nullptr);
        m_boss->OnCreate();
        m_boss->Reset({0, 1, 0, 0, 0});
        m_boss->SetActive(1);
        Step();
        m_unit = m_boss->GetUnit(0);
        ASSERT_NE(m_unit, nullptr);
        // Away from the boss and the other units.
        m_unit->Detach();
        QvMatrix away = kQvMtxIdentity;
        away.m[12] = 60.0f, away.m[13] = 40.0f, away.m[14] = 60.0f;
        m_unit->SetWorldMatrix(away);
        Step();
    }
    void TearDown() override {
        m_system.KillAll();
        m_system.DeleteKilled();
        if (m_cached) {
            for (const SceneRef& s : kScenes) ObjCache_Release(s.bank, s.data);
        }
        BossFrameTest::TearDown();
    }
    void Step() {
        m_system.RunPrepare();
        m_system.RunMain();
        m_system.RunFinish();
        m_system.DeleteKilled();
        CHitMgr::ClearHits();
    }
    QvVector4 Node(const CFunnel* unit, int32_t n) const {
        QvMatrix m;
        const_cast<CFunnel*>(unit)->GetNodeMatrix(&m, n);
        return Translation(m);
    }
    // A gun hit of the kind from 3 in front of the point; the collider hit.
    static CHitCollider* ShootAt(const QvVector4& at, int32_t kind, float damage) {
        return FunnelShoot({at.x, at.y, at.z + 3.0f, 1.0f}, at, kind, damage);
    }
    // The live effect tasks under the boss bound to effect `number`.
    template <class T = TDrawTask>
    std::vector<T*> Effects(int32_t number) const {
        std::vector<T*> out;
        for (MlTask* t = m_boss->GetFirstChild(); t != nullptr; t = t->GetNext()) {
            auto* task = dynamic_cast<T*>(t);
            if (task == nullptr || task->IsKilled()) continue;
            CEffectHolder* holder = task->GetModelHolder();
            if (holder->GetNumber() == number && holder->GetEffect() != nullptr) out.push_back(task);
        }
        return out;
    }

    CBoss* m_boss = nullptr;
    CFunnel* m_unit = nullptr;
    bool m_cached = false;
};

TEST_F(FunnelEffects, AHitShowsTheHitEffectAndTheArmourASparkAtTheImpact) {
    const struct {
        int32_t node, collider, effect;
        float life;
    } cases[] = {{3, 1, 4, 3.0f}, {36, 21, 24, 2.0f}};  // node 3's armour only sparks
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        const QvVector4 at = Node(m_unit, c.node);
        CHitCollider* hit = ShootAt(at, 1, 1.0f);
        ASSERT_NE(hit, nullptr);
        ASSERT_EQ(hit, m_unit->GetCollider(c.collider));
        ASSERT_TRUE(Effects<TDrawTaskLinked>(c.effect).empty());
        Step();
        EXPECT_FLOAT_EQ(m_unit->GetLife(), c.life);
        const std::vector<TDrawTaskLinked*> shown = Effects<TDrawTaskLinked>(c.effect);
        ASSERT_EQ(shown.size(), 1u);
        // On the box's front face, 0.6 in front of the node.
        EXPECT_LT(Distance(Translation(*shown[0]->GetMatrix()), at), 1.0f);
    }
}

TEST_F(FunnelEffects, ACrashLeavesItsExplosionWhereTheUnitWas) {
    const QvVector4 at = Node(m_unit, 0);
    m_unit->SetLife(0.0f);
    Step();
    ASSERT_EQ(m_unit->GetStateNo(), CFunnel::kCrash);
    const std::vector<TDrawTaskLinked*> blasts = Effects<TDrawTaskLinked>(19);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_LT(Distance(Translation(*blasts[0]->GetMatrix()), at), 1.0f);
    // The explosion outlives the unit and ends with its effect.
    const uint32_t id = blasts[0]->GetId();
    int frames = 0;
    while (m_boss->FindLiveTask(id, nullptr) != nullptr && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_GT(frames, 2);
    EXPECT_LT(frames, 200) << "ended with its effect";
}

TEST_F(FunnelEffects, AReleasedMissileSmokesAndExplodesWhenShotDown) {
    CFunnelShot* shot = CFunnelShot::Create(m_boss, m_unit, 37);
    ASSERT_NE(shot, nullptr);
    Step();
    EXPECT_TRUE(Effects(9).empty()) << "no smoke while held";
    shot->Release();
    Step();
    ASSERT_EQ(Effects(9).size(), 1u) << "smoke from the release on";
    ASSERT_NE(shot->GetCollider(), nullptr);
    SHitQuery query{};
    query.kind = 1;
    const float damage = 1.0f;
    std::memcpy(&query.value, &damage, sizeof query.value);
    SHitResult result{};
    ASSERT_EQ(CHitMgr::Broadcast(shot->GetCollider(), &query, &result), 1);
    const QvVector4 at = Translation(*shot->GetMatrix());
    Step();
    const std::vector<TDrawTaskLinked*> blasts = Effects<TDrawTaskLinked>(20);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_LT(Distance(Translation(*blasts[0]->GetMatrix()), at), 3.0f);
    Step();
    EXPECT_TRUE(Effects(9).empty()) << "the smoke ends with the missile";
}

TEST_F(FunnelEffects, TheGunLeavesATracerFromItsMuzzleToTheHit) {
    // A target box where the gun on node 36 aims: without a rival, the
    // origin moved onto the barrel's axis.
    const QvVector4 muzzle = Node(m_unit, 36);
    CHitMeshNearestCollider* target = CHitMeshNearestCollider::CreateFromBank(CFunnel::kBank, 52);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(CHitMgr::Add(target), 0);
    QvMatrix place = kQvMtxIdentity;
    place.m[12] = muzzle.x;
    CollQuery::SetMatrix(target, &place);
    m_unit->FireGun(36);
    std::vector<TModelFx2*> tracers;
    for (MlTask* t = m_boss->GetFirstChild(); t != nullptr; t = t->GetNext()) {
        if (auto* fx = dynamic_cast<TModelFx2*>(t); fx != nullptr && !fx->IsKilled()) tracers.push_back(fx);
    }
    ASSERT_EQ(tracers.size(), 1u);
    EXPECT_EQ(tracers[0]->GetType(), 161);
    EXPECT_NE(tracers[0]->GetEffect(), nullptr) << "bound to bank 320's effect 161";
    EXPECT_LT(Distance(tracers[0]->GetOrigin(), muzzle), 0.01f);
    EXPECT_LT(tracers[0]->GetStart().z, 1.0f) << "starts at the hit, at the target";
    m_system.KillAll();
    m_system.DeleteKilled();
    CHitMgr::Remove(target);
    target->OnUnregister();
}

TEST_F(FunnelEffects, TheCrashsExplosionIsDrawnWhereTheUnitWas) {
    const QvVector4 at = Node(m_unit, 0);
    LookAt({at.x, at.y, at.z + 40.0f, 1.0f}, at);
    const auto yellow = [](uint32_t rgba) {
        const uint8_t* c = SAMPLE_STAGE_COMMON_SCENE_COLOUR;
        const auto near = [](uint32_t v, uint8_t want) { return v + 40 >= want && v <= uint32_t(want) + 40; };
        return near(rgba >> 24, c[0]) && near((rgba >> 16) & 0xFF, c[1]) && near((rgba >> 8) & 0xFF, c[2]);
    };
    const auto count = [&] {
        int n = 0;
        for (int y = kH / 2 - 60; y < kH / 2 + 60; y += 2) {
            for (int x = kW / 2 - 60; x < kW / 2 + 60; x += 2) n += yellow(GlGraphics::Pixel(x, y)) ? 1 : 0;
        }
        return n;
    };
    Frames();
    const int before = count();
    EndFrame();
    m_unit->SetLife(0.0f);
    Step();
    Step();  // the unit is gone: only its explosion is left
    Frames();
    const int after = count();
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, 20);
}

}  // namespace
