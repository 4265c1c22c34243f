// A fighting character's hit records: recording with its filters and
// statistics, clearing, the zone helpers, combo, wounds and knock-back.
#include <cstring>

#include "game/fighter/damage/zp_damage_stats.h"
#include "game/fighter/damage/zp_hit_types.h"
#include "game/fighter/zp/zp.h"

using namespace ZpAction;

namespace {

void CopyVector(float out[4], const QvVector4& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = v.w;
}

}  // namespace

// Filters run from cheapest to most specific, and the hit reaches the statistics and the record
// list after passing all of them, so a dropped hit is never counted either.
void CZp::AddHit(int32_t type, int32_t part, float value, int32_t attackerHandle,
                 const QvVector4* origin, const QvVector4* hitPoint) {
    // The capacity test belongs here because AppendHitRecord writes at m_hits[m_hitCount] without
    // checking; a hit arriving with kMaxHits records stored is dropped.
    if (m_hitEnable == 0 || m_hitCount >= kMaxHits) return;
    const int32_t state = GetActionState();
    // Type 16 is the wall blow kind of the knock-back states; a character already flying, landing
    // or on the wall takes no second one.
    if (type == 16 && (state == GoOffStart || state == GoOffEnd || state == GoOffWall)) return;
    // IsAttackType picks the heavy hits and IsStrongAttack the light ones, despite their names.
    // Neither reaches a blown-off character.
    if ((CZp::IsAttackType(type) || CZp::IsStrongAttack(type)) && IsBlownOff()) return;
    ZpDamageStats::CountHit(type, m_param.side);
    AppendHitRecord(type, part, value, attackerHandle, origin, hitPoint);
}

void CZp::AppendHitRecord(int32_t type, int32_t part, float value, int32_t attackerHandle,
                          const QvVector4* origin, const QvVector4* hitPoint) {
    // A missing point is replaced by (0, 0, 0, 1), so the record holds defined coordinates in
    // either case.
    const QvVector4 from = origin != nullptr ? *origin : QvVector4{0, 0, 0, 1.0f};
    const QvVector4 at = hitPoint != nullptr ? *hitPoint : QvVector4{0, 0, 0, 1.0f};
    // Points from the hit back toward the blow's origin: an origin of (0, 0, 10) and a hit at (0,
    // 0, 4) give (0, 0, 1) once normalized.
    QvVector toward{from.x - at.x, from.y - at.y, from.z - at.z};
    qvVecNormalize(&toward, &toward);
    const QvVector4 direction{toward.x, toward.y, toward.z, 1.0f};
    CZpHitRecord& record = m_hits[m_hitCount++];
    record.hitType = type;
    record.part = part;
    record.zone = GetBodyPartEntry(part);
    CopyVector(record.hitPoint, at);
    CopyVector(record.direction, direction);
    record.damage = value;
    CopyVector(record.origin, from);
    // The situation is stored with the hit, so GetReactionKind can judge it by what the attacker
    // was doing when it was recorded.
    record.attackerSituation = GetSituationOf(attackerHandle);
    record.attackerHandle = attackerHandle;
}

void CZp::ClearHits() {
    m_hitCount = 0;
    m_hitsSeen = 0;
    std::memset(m_hits, 0, sizeof m_hits);
    m_damage = CZpDamageResult{};
}

// Drops the first m_hitsSeen records and keeps those that came after them. With 5 hits and 3 seen,
// records 3 and 4 move to 0 and 1, the count becomes 2 and the rest is zeroed.
void CZp::FinishHits() {
    const int32_t kept = m_hitCount - m_hitsSeen;
    // Source and target may overlap when more records are kept than dropped, which memmove allows
    // and memcpy does not.
    if (kept > 0) std::memmove(m_hits, m_hits + m_hitsSeen, sizeof(CZpHitRecord) * size_t(kept));
    m_hitCount = kept > 0 ? kept : 0;
    std::memset(m_hits + m_hitCount, 0, sizeof(CZpHitRecord) * size_t(kMaxHits - m_hitCount));
    m_hitsSeen = 0;
    m_damage = CZpDamageResult{};
}

int CZp::KeepsOnGround() const {
    if (m_param.charaType == 10) return 0;
    return IsBlocked() || (GetAttributes() & kAttrBaseStance) || GetActionState() == MoveDamage;
}

int32_t CZp::GetZoneClass(int32_t zone) const { return ZpHit::ZoneClass(zone); }

bool CZp::IsHeadZone(int32_t zone) const { return zone == ZpHit::kHeadZone && !IsBlownOff(); }

// The result is used as a divisor in AddStagger, so a missing record or a zone without a class
// gives the neutral 1.
float CZp::GetZoneScale(int32_t zoneClass) const {
    const CsdRecord* csd = GetCsdRecord();
    if (csd == nullptr || zoneClass < 0 || zoneClass > 3) return 1.0f;
    return csd->staggerDivisor[zoneClass];
}

bool CZp::IsStaggerFull() const {
    const CsdRecord* csd = GetCsdRecord();
    return csd != nullptr && m_stagger > csd->staggerCapacity;
}

// Returns the running total, not the gain; a hit that is no shot returns 0 and leaves m_stagger
// alone. Damage 10 with reaction scale 1, zone divisor 2 and unit 1 adds 10 * 1 / 2 * 1 * 0.1 =
// 0.5. Reaction code 9 has scale 0 and adds nothing.
float CZp::AddStagger(const CZpHitRecord* record) {
    const CsdRecord* csd = GetCsdRecord();
    if (!ZpHit::IsShot(record->hitType) || csd == nullptr) return 0.0f;
    const int32_t code = GetReactionKind(record->hitType, record->zone, record->attackerSituation);
    const float gain = record->damage * GetReactionScale(code) / GetZoneScale(GetZoneClass(record->zone)) *
                       csd->damageCountUnit * 0.1f;
    m_stagger += gain;
    return m_stagger;
}

void CZp::CountCombo() {
    ++m_combo;
    m_comboTimer = 30.0f;
    ZpDamageStats::CountCombo(m_param.side, m_combo);
}

void CZp::ClearCombo() {
    m_combo = 0;
    m_comboTimer = 0.0f;
}

void CZp::ClearWounds() {
    for (int32_t zone = 0; zone < ZpHit::kZones; ++zone) m_zoneDamage[zone] = m_woundLevel[zone] = 0;
}

// The vector is a position, the place the blow came from, since YawToKnock measures the yaw toward
// it. InitGoOffStart reads the factor as horizontal speed, so both must be set before a knock-back
// state begins.
void CZp::SetKnockBack(int32_t type, const QvVector4& vector, float factor) {
    m_knockKind = type;
    m_knockVector = vector;
    m_knockFactor = factor;
}
