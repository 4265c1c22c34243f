// Shots and body contacts on a gimmick: damage under the own-area rule, the
// enemy crowd's shots in its mission, the hit-effect table and which attack
// codes a type accepts.
#include <functional>

#include "game/collision/body/body_collider.h"
#include "game/gimmick/effect_task/gim_effect_task.h"
#include "game/stage/scene/scene_table.h"
#include "tests/game/gimmick/gim_hit_fakes.h"
#include "tests/game/gimmick/gimmick_fixture.h"

namespace {

// Feeds listed shots and real body contacts to test gimmicks and reads back their effect. A shot
// goes from a FakeHitCollider through CheckHits, which lowers the hit points and hangs effect
// tasks under the gimmick, where Effects finds them. A body contact goes through the shared body
// registry instead: clear the flags, test a sphere, then ask the gimmick. Fighters in m_fighters
// give attacker handles an area for the own-area rule. The scene number outlives a test, so the
// teardown resets it.
class GimDamageTest : public GimmickMgrTest {
protected:
    void TearDown() override {
        SceneReset();
        GimmickMgrTest::TearDown();
    }
    // A rock-wall-typed test gimmick of area 1 with 5 hit points.
    TestGimmick* Wall() {
        TestGimmick* g = Add(1, 0);
        g->SetType(GIM_TYPE_ROCK_WALL);
        g->SetHp(5);
        return g;
    }
    // Only direct children are walked, and the cast leaves out child tasks of other classes.
    static std::vector<TGimEffectTask*> Effects(CGimBase* g) {
        std::vector<TGimEffectTask*> out;
        for (MlTask* t = g->GetFirstChild(); t != nullptr; t = t->GetNext())
            if (auto* e = dynamic_cast<TGimEffectTask*>(t)) out.push_back(e);
        return out;
    }
    FakeFighters m_fighters;
};

TEST_F(GimDamageTest, ShotsWearDownButTheOwnAreaCannotFinish) {
    CZp* own = m_fighters.Add(1);
    CZp* other = m_fighters.Add(2, 0, 1);
    struct Case {
        const char* what;
        CZp* shooter;
        float damage;
        bool damageable;
        int32_t hp, alive;
    };
    // The damage is cut to a whole number, so 2.9 takes 5 down to 3. A fighter of area 1 cannot
    // take the last point of a gimmick of area 1: 4 leaves 1, but 5 leaves all 5. The same 5 from
    // area 2 gives 0 and clears the alive word.
    const Case cases[] = {
        {"own area, 5 on 5: kept", own, 5.0f, true, 5, 1},
        {"own area, 4 on 5: worn down", own, 4.0f, true, 1, 1},
        {"other area, 5 on 5: destroyed", other, 5.0f, true, 0, 0},
        {"2.9 removes 2", other, 2.9f, true, 3, 1},
        {"not damageable: unchanged", other, 9.0f, false, 5, 1},
        {"unknown attacker: damage", nullptr, 6.0f, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGimmick* g = Wall();
        g->SetDamageable(c.damageable ? 1 : 0);
        FakeHitCollider coll;
        // 0x5151 stands for no registered fighter, so that shot has no area to match and 5 - 6
        // goes below zero.
        coll.hits.push_back({c.shooter != nullptr ? c.shooter->GetHandle() : 0x5151, c.damage, 1});
        EXPECT_TRUE(g->CheckHits(&coll));
        EXPECT_EQ(g->GetHp(), c.hp);
        EXPECT_EQ(g->GetAliveWord(), c.alive);
        // Every hit shows its effect, damage or not.
        EXPECT_EQ(Effects(g).size(), 1u);
    }
    FakeHitCollider empty;
    TestGimmick* g = Wall();
    EXPECT_FALSE(g->CheckHits(&empty));
    EXPECT_FALSE(g->CheckHits(nullptr));
    EXPECT_TRUE(Effects(g).empty());
}

TEST_F(GimDamageTest, EnemyCrowdShotsDoNoDamageInItsMission) {
    int32_t scene = -1;
    for (int32_t n = 0; n < SCENE_COUNT && scene < 0; ++n)
        if (SceneGetKindAny(n) == 17) scene = n;
    if (scene < 0) GTEST_SKIP() << "no mission of kind 17 in the tables";
    SetSceneNo(scene);
    TestGimmick* crowd = Add(1, 0);
    crowd->SetType(GIM_TYPE_ENEMYS);
    TestGimmick* guarded = Add(2, 0);
    guarded->SetHp(50);
    TestGimmick* elsewhere = Add(1, 0);
    elsewhere->SetHp(50);
    for (TestGimmick* g : {guarded, elsewhere}) {
        FakeHitCollider coll;
        // The crowd is a gimmick, so its id is the attacker where a fighter would give its handle.
        // Both shots make an effect, including one that removes nothing.
        coll.hits.push_back({crowd->GetId(), 10.0f, 1});
        coll.hits.push_back({0x5151, 10.0f, 1});
        g->CheckHits(&coll);
        EXPECT_EQ(Effects(g).size(), 2u);
    }
    EXPECT_EQ(guarded->GetHp(), 40);  // the crowd's shot: none
    EXPECT_EQ(elsewhere->GetHp(), 30);
    // The posed and matrix forms take no part in the rule.
    FakeHitCollider coll;
    coll.hits.push_back({crowd->GetId(), 10.0f, 1});
    // Starts at 9 so that the 1 expected below shows the call wrote it. The hit points are
    // likewise the caller's own number, started again at 50.
    uint32_t count = 9;
    int32_t hp = 50;
    EXPECT_TRUE(guarded->CheckHitsPosed(&coll, &hp, &count));
    EXPECT_EQ(hp, 40);
    EXPECT_EQ(count, 1u);
}

TEST_F(GimDamageTest, HitEffectByKindAndShooter) {
    m_fighters.Add(1, 2, 0);  // character type 2: row 2
    m_fighters.Add(1, 3, 1);  // type 3: row 3
    m_fighters.Add(1, 9, 2);  // type 9: row 7
    struct Case {
        int32_t hitKind, slot, gimmickBank;
        int32_t bank, number;  // bank 0: no task
    };
    // The slot picks the character, its type picks the row, and the hit kind picks the number in
    // that row: kind 1 gives 15 for type 2 but 14 for type 3. Kind 3 goes by the gimmick's own
    // bank instead, and bank 466 then yields no task. Kind 11 still makes a task, with -1 for both
    // values.
    const Case cases[] = {
        {1, 0, 0, 466, 15},  {2, 0, 0, 466, 12},  {10, 0, 0, 466, 12}, {7, 0, 0, 466, 9},
        {1, 1, 0, 466, 14},  {2, 1, 0, 466, 11},  {7, 1, 0, 466, 8},   {1, 2, 0, 466, 16},
        {2, 2, 0, 466, 13},  {7, 2, 0, 466, 10},  {4, 0, 0, 466, 13},  {0, 1, 0, 466, 13},
        {3, 0, 477, 477, 1}, {3, 0, 467, 467, 4}, {3, 0, 466, 0, 0},   {11, 0, 0, -1, -1},
        // No character in the slot: row 0.
        {1, 5, 0, 466, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.hitKind << " slot " << c.slot << " bank " << c.gimmickBank);
        TestGimmick* g = Add(3, 0);
        g->SetBank(c.gimmickBank);
        FakeHitCollider coll;
        coll.kind = c.slot;
        coll.hits.push_back({0x5151, 1.0f, c.hitKind, {1.0f, 2.0f, 3.0f, 1.0f}});
        g->CheckHits(&coll);
        const std::vector<TGimEffectTask*> made = Effects(g);
        if (c.bank == 0) {
            EXPECT_TRUE(made.empty());
            continue;
        }
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->GetBank(), c.bank);
        EXPECT_EQ(made[0]->GetNumber(), c.number);
        EXPECT_EQ(made[0]->GetPos().y, 2.0f);
        EXPECT_FALSE(made[0]->HasEffect());  // no scene cached here
    }
    // The slot unreadable: damage without an effect.
    TestGimmick* g = Add(3, 0);
    g->SetHp(10);
    FakeHitCollider coll;
    coll.kindReadable = false;
    coll.hits.push_back({0x5151, 3.0f, 1});
    g->CheckHits(&coll);
    EXPECT_EQ(g->GetHp(), 7);
    EXPECT_TRUE(Effects(g).empty());
}

// A contact that lasts takes its 4 points on the first and third frames but not on the second: 50,
// 46, 46, 42.
TEST_F(GimDamageTest, HeldBodyContactCountsEverySecondFrame) {
    CZp* other = m_fighters.Add(2, 0, 1);
    TestGimmick* g = Wall();
    g->SetHp(50);
    CBodyCollider* body = CBodySphere::Create(10.0f);
    ASSERT_TRUE(CBodyMgr::Add(body));
    BodyHitInfo info;
    BodyHitInfo::Set(&info, other->GetHandle(), 4.0f, 5, 0);
    const QvVector4 at{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<int32_t> hp;
    for (int frame = 1; frame <= 3; ++frame) {
        CBodyMgr::Update();
        CBodyMgr::TestAll(&at, 5.0f, &info);
        // CheckBodyHitsOf works on the number it is handed, so the test copies the hit points out
        // and stores them back for the next frame.
        int32_t points = g->GetHp();
        g->CheckBodyHitsOf(body, &points);
        g->SetHp(points);
        hp.push_back(points);
    }
    EXPECT_EQ(hp, (std::vector<int32_t>{46, 46, 42}));
    // No contact, no hit points, or a null collider: nothing.
    CBodyMgr::Update();
    int32_t points = 10;
    EXPECT_FALSE(g->CheckBodyHitsOf(body, &points));
    EXPECT_FALSE(g->CheckBodyHitsOf(nullptr, &points));
    CBodyMgr::TestAll(&at, 5.0f, &info);
    points = 0;
    EXPECT_FALSE(g->CheckBodyHitsOf(body, &points));
    // Taken off the registry before deletion, so no later pass meets a freed body.
    CBodyMgr::Remove(body);
    delete body;
}

TEST_F(GimDamageTest, AcceptedAttackCodesByType) {
    CBodyCollider* body = CBodySphere::Create(10.0f);
    ASSERT_TRUE(CBodyMgr::Add(body));
    const QvVector4 at{0.0f, 0.0f, 0.0f, 1.0f};
    struct Case {
        int32_t type, code;
        bool accepted;
    };
    // The same code can pass for one type and fail for another: 15 is taken by the rock wall and
    // the dish but not by the drum, which takes 3.
    const Case cases[] = {
        {GIM_TYPE_VULVE, 5, true},  {GIM_TYPE_VULVE, 6, false},   {GIM_TYPE_BASE, 5, false},
        {GIM_TYPE_ROCK_WALL, 15, true}, {GIM_TYPE_DRUM, 15, false}, {GIM_TYPE_DRUM, 3, true},
        {GIM_TYPE_CAR_PART_FIRST, 15, false}, {GIM_TYPE_STATUE, 5, true}, {GIM_TYPE_CRANE, 5, false},
        {GIM_TYPE_DISH, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " code " << c.code);
        BodyHitInfo info;
        BodyHitInfo::Set(&info, 1, 1.0f, c.code, 0);
        // Clears the previous case's contact, so that the body carries only this case's attack
        // code.
        CBodyMgr::Update();
        CBodyMgr::TestAll(&at, 5.0f, &info);
        TestGimmick* g = Add(1, 0);
        g->SetType(c.type);
        EXPECT_EQ(g->AcceptsHit(body), c.accepted);
    }
    CBodyMgr::Remove(body);
    delete body;
}

}  // namespace
