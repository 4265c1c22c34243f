// Shots and body contacts on a gimmick turned into damage and hit effects.
#include <climits>
#include <cstring>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/hit_mgr/hit_collider.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/damage/gim_hit_effect.h"
#include "game/gimmick/effect_task/gim_effect_task.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/collision/angle/game_angle.h"
#include "game/stage/scene/scene_table.h"
#include "sound/manager/sound_manager.h"

namespace {

// Reads the contacts a collider has gathered and takes their damage off a life counter, which may
// be m_hp or one the caller supplies. The CheckHits variants differ in how they pose the collider
// first and all end in ProcessHits; body contacts take their own path through CheckBodyHitsOf.
// Both paths meet in ApplyDamage, which decides whether a hit counts and clears m_alive when the
// counter runs out. m_hitPos carries the latest contact point from the query to the effect.
constexpr int32_t kEnemyGroupMission = 17;
constexpr int32_t kGuardedArea = 2;

float AsFloat(uint32_t word) {
    float f;
    std::memcpy(&f, &word, sizeof f);
    return f;
}

// Not linked, mission kind 17, and the attacker is the enemy crowd.
bool EnemyGroupShot(int32_t attacker, int32_t area) {
    if (GimMgrGetPlayerStatusByte(2) != 0 || SceneGetKind() != kEnemyGroupMission) return false;
    const CGimBase* crowd = GimMgrFindByType(GIM_TYPE_ENEMYS);
    // The area is that of the gimmick being hit, so the crowd's shots lose their damage only on
    // gimmicks in area 2.
    return crowd != nullptr && crowd->GetId() == attacker && area == kGuardedArea;
}

}  // namespace

// Returns true when there was at least one hit, even if none of them changed the life counter. The
// count is zeroed before the early return, so a caller can read it after false too.
bool CGimBase::ProcessHits(CHitCollider* c, int32_t* hp, bool missionRule, uint32_t* count) {
    int32_t n = 0;
    if (count != nullptr) *count = 0;
    if (c == nullptr || CollQuery::GetCount(c, &n) == 0 || n <= 0) return false;
    if (count != nullptr) *count = uint32_t(n);
    for (int32_t i = 0; i < n; ++i) {
        int32_t attacker = 0;
        const bool known = CollQuery::GetHitOwner(c, i, &attacker) != 0;
        CollQuery::GetHitPoint(c, i, &m_hitPos);
        CollQuery::GetHitNormal(c, i, &m_hitDir);
        uint32_t word = 0;
        CollQuery::GetHitValue(c, i, &word);
        // The hit value arrives as the bit pattern of a float, so it is copied and not converted:
        // 0x41200000 becomes 10.0, not 1092616192.
        float damage = AsFloat(word);
        if (missionRule && EnemyGroupShot(attacker, GetAreaNo())) damage = 0.0f;
        ApplyDamage(hp, damage, attacker);
        // Must run inside the loop, since the effect is placed at m_hitPos and the next hit
        // overwrites it. A hit without a known owner still does damage but shows no effect.
        if (known) SpawnHitEffect(c, i);
    }
    return true;
}

bool CGimBase::CheckHits(CHitCollider* c) { return ProcessHits(c, &m_hp, true, nullptr); }

// Poses the collider from m_pos and the three angles instead of m_matrix, and leaves out the
// mission rule that CheckHits applies.
bool CGimBase::CheckHitsPosed(CHitCollider* c, int32_t* hp, uint32_t* count) {
    if (c != nullptr) {
        QvQuaternion turn;
        Math::AnglesToRotation(&turn, m_rotX, m_rotY, m_rotZ);
        CollQuery::SetPosition(c, &m_pos);
        CollQuery::SetRotation(c, &turn);
    }
    return ProcessHits(c, hp, false, count);
}

bool CGimBase::CheckHitsAt(CHitCollider* c, const QvMatrix* matrix) { return CheckHitsAtHp(c, matrix, &m_hp); }

int32_t GimLifeAfterDamage(int32_t hp, float damage) {
    int32_t whole = 0;  // NaN: none
    // 2147483520 is the largest float below 2^31, and converting a float outside the int range is
    // undefined, so both ends are caught before the cast. Between them the fraction is dropped:
    // 2.9 damage takes 2. A NaN fails every comparison and takes nothing.
    if (damage >= 2147483520.0f) whole = INT_MAX;
    else if (damage <= -2147483520.0f) whole = INT_MIN + 1;
    else if (damage == damage) whole = int32_t(damage);
    // Subtracted in 64 bits and then clamped: life -5 less INT_MAX is -2147483652, which would
    // overflow an int and is stored as INT_MIN.
    const int64_t left = int64_t(hp) - whole;
    return left < INT_MIN ? INT_MIN : left > INT_MAX ? INT_MAX : int32_t(left);
}

bool CGimBase::CheckHitsAtHp(CHitCollider* c, const QvMatrix* matrix, int32_t* hp) {
    if (c != nullptr && matrix != nullptr) CollQuery::SetMatrix(c, matrix);
    return ProcessHits(c, hp, false, nullptr);
}

void CGimBase::ApplyDamage(int32_t* hp, float damage, int32_t attacker) {
    if (!IsDamageable()) return;
    const CZp* chara = CCharaMgr::FindChara(attacker);
    // A character in the gimmick's own area cannot take the last of its life: the whole hit is
    // dropped, not reduced. With 10 life left, 10 damage does nothing, while 9.5 takes 9 and
    // leaves 1.
    if (chara != nullptr && chara->GetAreaNo() == GetAreaNo() && damage >= float(*hp)) return;
    *hp = GimLifeAfterDamage(*hp, damage);
    if (m_alive != 0 && *hp <= 0) m_alive = 0;
}

void CGimBase::SpawnHitEffect(CHitCollider* c, int32_t hit) {
    int32_t kind = 0, slot = 0;
    // Both lookups must succeed, because the effect is chosen from the hit's attribute and from
    // the character in the slot that the collider's kind names.
    if (CollQuery::GetHitAttribute(c, hit, &kind) == 0 || CollQuery::GetKind(c, &slot) == 0) return;
    // No character in the shooter's slot: row 0.
    const CZp* shooter = CCharaMgr::GetRivalChara(slot);
    const int32_t row = shooter != nullptr ? CZp::MapEventType(shooter->GetCharaType()) : 0;
    const GimHitEffectChoice choice = GimChooseHitEffect(kind, row, m_bank);
    if (!choice.make) return;
    if (choice.cue != 0) SoundPlaySe(choice.cue);
    GimEffectRequest request{};
    request.position = m_hitPos;
    request.direction = nullptr;
    request.bank = choice.bank;
    request.number = choice.number;
    request.life = -1.0f;
    GimSpawnEffect(this, &request);
}

bool CGimBase::CheckBodyHitsOf(CBodyCollider* c, int32_t* hp) {
    SCollExchange x{};
    const int32_t contact = c != nullptr && c->Get(CBodyCollider::kGetHit, &x) != 0 ? x.value : 0;
    // A contact value equal to the last accepted one is refused, so a touch that lasts does not
    // count on two calls in a row. Each refusal also clears the remembered value: contact 7 held
    // over three calls gives true, false, true.
    if (c == nullptr || *hp <= 0 || contact == 0 || contact == m_lastBodyHit || !AcceptsHit(c)) {
        m_lastBodyHit = 0;
        return false;
    }
    float damage = 0.0f;
    // A contact without hit power does no damage, yet it is remembered and reported as a hit.
    if (c->GetHitPower(&damage)) {
        int32_t attacker = 0;
        c->GetHitSource(&attacker);
        float value = 0.0f;
        c->GetHitPoint(&m_hitPos, &value);
        ApplyDamage(hp, damage, attacker);
    }
    m_lastBodyHit = contact;
    return true;
}

bool CGimBase::AcceptsHit(CBodyCollider* c) {
    int32_t code = 0;
    if (c == nullptr) return false;
    c->GetHitKind(&code);
    // Whether a body hit counts depends on the gimmick's type: the first group takes any hit kind,
    // the second any but 15, and type 4 only kind 5. A type not listed here ignores body hits, so
    // a new one must be added to a group.
    switch (m_type) {
    case 1: case 6: case 20: case 21: case 23: case 24: case 28: case 29:
    case 31: case 32: case 36: case 37: case 38:
        return true;
    case 2: case 3: case 7: case 8: case 12: case 13: case 14: case 15: case 16:
    case 17: case 18: case 26: case 39: case 43:
        return code != 15;
    case 4:
        return code == 5;
    default:
        return false;
    }
}
