// A character with damage parameters in record 0 (word 4 = 1, every
// reaction scale 1, stagger limit 10, decay 0.5, gain word 55 = 10), its
// life in a store behind the synchronisation block, and the stage counters
// cleared.
#pragma once

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/score/score.h"
#include "tests/game/fighter/zp/zp_fixture.h"

namespace DamageFixture {

// Body part n lies in damage zone n.
inline constexpr int32_t kZones[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
inline const CZp::TypeTable kDamageTypeTable = {
    {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, kZones, 15, nullptr, 0};

class DamageZp : public ZpFixture::LoggingZp {
public:
    using LoggingZp::LoggingZp;
    // The controller's record, as a character copies it.
    void CopyInput() override { CZp::CopyInput(); }
    // Enters action state id at once.
    void Enter(int32_t id) {
        m_action.Request(ActionRec(id));
        m_action.Step();
    }
    // A shot-like hit of the type on the part from an origin 10 in front.
    void Hit(int32_t type, float value, int32_t part = 0, int32_t attacker = 0) {
        const QvVector4 origin{0, 0, 10.0f, 1.0f}, at{0, 0, 0, 1.0f};
        AddHit(type, part, value, attacker, &origin, &at);
    }
    int32_t Requested() const { return GetActionMachine().GetRequested().id; }
    void SetStagger(float value) { m_stagger = value; }
    // Without hit shapes of its own (a test gives it others).
    void DropOwnShapes() { m_hitShapes.reset(); }
    // Below 0 the character's own situation; else this one.
    int32_t situation = -1;
    int32_t GetSituation() const override { return situation >= 0 ? situation : CZp::GetSituation(); }
};

class DamageTest : public ZpFixture::ZpTest {
protected:
    void SetUp() override {
        ZpTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::vector<CsdRecord> records = CsdSampleTable();
        CsdRecord& r = records[0];
        r.damageDivisor = 1.0f;
        for (float& scale : r.damageScale) scale = 1.0f;
        r.damageScale[7] = 2.0f;  // reaction 5
        for (float& scale : r.attackScale) scale = 1.0f;
        for (float& scale : r.staggerDivisor) scale = 1.0f;
        r.staggerCapacity = 10.0f;
        r.staggerDecay = 0.5f;
        r.damageCountUnit = 10.0f;
        r.damageCountLimit = 5.0f;
        records[1] = r;
        records[1].damageDivisor = 0.0f;  // any damage is beyond the life range
        const std::vector<uint8_t> bytes = CsdWrite(records);
        std::ofstream(m_csdDir.File("csd.bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        CsdLoad();
        ASSERT_NE(CCharaMgr::Create(m_root), nullptr);  // finds attackers by handle
        ASSERT_EQ(PlayerSync::Create(), 1);
        ASSERT_EQ(LifeBullet::Create(), 1);
        const int32_t types[3] = {0, 0, 0};
        LifeBullet::Init(types, 3);
        for (int32_t slot = 0; slot < 3; ++slot) SetLife(slot, 100);
        ScoreBeginStage(0);
    }
    void TearDown() override {
        LifeBullet::Destroy();
        PlayerSync::Destroy();
        ZpTest::TearDown();
    }
    // The life in force from the next frame on.
    static void SetLife(int32_t slot, int32_t life) {
        LifeBullet::SetLife(slot, life);
        PlayerSync::Exchange();
    }
    // Controller type 2 (no input) unless given.
    DamageZp* MakeAt(int32_t slot = 1, int32_t side = 1, int32_t start = 12, int32_t record = 0,
                     int32_t controller = 2) {
        auto* zp = new DamageZp(m_root, {controller, 0, slot, side, 1, record, 0}, MotionFixture::BodySetup(),
                                &kDamageTypeTable);
        zp->OnCreate();
        zp->Reset(Start(start));
        return zp;
    }
};

}  // namespace DamageFixture
