// A fighting character's damage update: the damage step over the frame's
// hits, stagger decay and levels, the flinch overlay on track 6.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "framework/core/frame_timer.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/damage/zp_damage_stats.h"
#include "game/fighter/damage/zp_hit_types.h"
#include "game/fighter/zp/zp.h"

using namespace ZpAction;

namespace {

// Runs the damage step of one character each frame. DamageUpdate passes the recorded hits to
// Damage when hits are enabled, then decays the stagger gauge, fades the flinch overlay and
// switches the stagger emitter. Damage settles one result for the whole frame in m_damage: the hit
// that decides the reaction, its scale and the life lost. The stagger gauge links the two: Damage
// fills it and, on reaction 4 or 5, empties it, and DamageUpdate then reads what is left for the
// level.
constexpr int32_t kFlinchTrack = 6;
constexpr float kMaxFrameDamage = 32767.0f;
// Face motion priorities by face motion number 0..6.
constexpr int32_t kFacePriority[7] = {0, 2, 6, 1, 3, 4, 5};

float FrameAdvance() { return CFrameTimer::GetScaledStep(); }

int32_t FacePriority(int32_t face) { return face >= 0 && face < 7 ? kFacePriority[face] : 0; }

void CopyHit(CZpDamageResult* result, const CZpHitRecord& hit) { std::memcpy(result, &hit, sizeof hit); }

// The sum of a frame's damage as a whole number of life: at least 1; a sum
// that is not finite or beyond the life range counts as the most life can
// hold.
int32_t FrameDamage(float sum) {
    // The negated comparison also catches NaN, which fails every comparison. So 12.9 gives 12, 0.4
    // gives 1 and NaN gives 32767.
    if (!(sum < kMaxFrameDamage)) return static_cast<int32_t>(kMaxFrameDamage);
    return static_cast<int32_t>(std::fmax(sum, 1.0f));
}

// A zone's damage total after a hit: the hit counts in whole life, one that
// is not finite or beyond the life range either way as the most life can
// hold; the total stays within the int range.
int32_t ZoneDamageAfter(int32_t total, float damage) {
    const float life = !(damage < kMaxFrameDamage) ? kMaxFrameDamage : std::fmax(damage, -kMaxFrameDamage);
    // Added in 64 bits so that the sum cannot overflow before it is clamped.
    const int64_t sum = int64_t(total) + static_cast<int32_t>(life);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

void CZp::ResetDamage() {
    m_stagger = 0.0f;
    m_fallOnHit = 0;
    m_hitThisFrame = 0;
    m_damageRequest = 0;
    ClearHits();
    m_hitInfo = CZpDamageResult{};
    m_player.SetTrackBlendMode(1, kFlinchTrack);
    m_player.SetTrackMaskAll(1, kFlinchTrack);
    // Nodes 0 to 2 are taken out again after the whole mask was set, so this must follow
    // SetTrackMaskAll.
    for (int32_t node = 0; node < 3; ++node) m_player.SetTrackNodeMask(0, node, kFlinchTrack);
    m_player.SetTrackBlendWeight(0.0f, kFlinchTrack);
    m_startOver = 1;
    m_flinchTimer = m_flinchWeight = 0.0f;
    m_damageCount = 0.0f;
    m_faceMotion = 0;
}

void CZp::DamageUpdate() {
    const CsdRecord* csd = GetCsdRecord();
    const float advance = FrameAdvance();
    m_hitThisFrame = 0;
    if (m_hitEnable != 0) {
        Damage();
    } else {
        // Hits that arrive while hits are disabled are marked as seen without taking effect.
        m_hitsSeen = m_hitCount;
    }

    m_stagger = IsBlownOff() ? 0.0f : std::fmax(m_stagger - advance * (csd != nullptr ? csd->staggerDecay : 0.0f), 0.0f);
    if (!IsDamaged()) m_damageCount = 0.0f;

    // Clearing both values here makes the overlay vanish at once; the branches below would only
    // fade it.
    if (m_shotFired != 0 || !CanFlinch()) m_flinchTimer = m_flinchWeight = 0.0f;
    const float timer = m_flinchTimer - advance;
    if (timer > 0.0f) {
        m_flinchTimer = timer;
        // At a step of 1 the weight climbs from 0 to 1 in 5 frames and falls back in 20. The track
        // itself gets at most 0.7 of it.
        m_flinchWeight += advance * 0.2f;
    } else {
        m_flinchTimer = 0.0f;
        m_flinchWeight -= advance * 0.05f;
    }
    m_flinchWeight = std::fmin(std::fmax(m_flinchWeight, 0.0f), 1.0f);
    m_player.SetTrackBlendWeight(m_flinchWeight * 0.7f, kFlinchTrack);

    const float limit = csd != nullptr ? csd->staggerCapacity : 0.0f;
    const float r = limit != 0.0f ? m_stagger / limit : 0.0f;
    // The level is the filled share of the gauge: 50 of a capacity of 100 gives 0.5, level 2 and
    // emitter 200. A zero capacity gives level 0.
    const int32_t level = r <= 0.1f ? 0 : r <= 0.4f ? 1 : r <= 0.7f ? 2 : 3;
    if (level != m_staggerLevel && m_attachSlot[1] != nullptr) {
        CEffectHolder* holder = m_attachSlot[1]->GetModelHolder();
        if (m_staggerLevel != 0) holder->KillEmitter(m_staggerLevel * 100);
        if (level != 0) holder->StartEmitter(level * 100, 1);
    }
    m_staggerLevel = level;
}

void CZp::RequestFace(int32_t n) {
    // A face replaces the current one only with a strictly higher priority, so face 2, at priority
    // 6, holds until ResetFace. Face 0 and numbers out of range have priority 0 and can never win
    // here.
    if (FacePriority(n) <= FacePriority(m_faceMotion)) return;
    m_player.PlayFaceMotion(GetFaceMotion(n));
    m_faceMotion = n;
}

void CZp::ResetFace() {
    m_player.PlayFaceMotion(GetFaceMotion(0));
    m_faceMotion = 0;
}

void CZp::Damage() {
    m_hitsSeen = m_hitCount;
    if (m_hitCount == 0) return;
    const CsdRecord* csd = GetCsdRecord();
    const float gain = csd != nullptr ? csd->damageCountUnit * 0.1f : 0.0f;
    m_hitThisFrame = 1;
    m_damage = CZpDamageResult{};
    CopyHit(&m_damage, m_hits[0]);

    RequestFace(1);
    for (int32_t i = 0; i < m_hitCount; ++i) {
        const CZpHitRecord& hit = m_hits[i];
        // A zone number out of range is counted as zone 0, which keeps both zone arrays in bounds.
        const int32_t zone = hit.zone >= 0 && hit.zone < ZpHit::kZones ? hit.zone : 0;
        m_zoneDamage[zone] = ZoneDamageAfter(m_zoneDamage[zone], hit.damage);
        const int32_t level = ZpHit::WoundLevel(m_zoneDamage[zone]);
        const int32_t rose = level != m_woundLevel[zone] ? 1 : 0;
        m_woundLevel[zone] = level;
        HitEffect(&hit, rose);
    }
    for (int32_t i = 0; i < m_hitCount; ++i) {
        if (ZpHit::IsShot(m_hits[i].hitType) || m_hits[i].hitType == 5) CountCombo();
    }
    if (CanReact()) {
        for (int32_t i = 0; i < m_hitCount; ++i) {
            m_damage.staggerPeak = std::fmax(m_damage.staggerPeak, AddStagger(&m_hits[i]));
            // Only the first hit that finds the gauge full becomes the deciding one, since the
            // reaction is 4 from then on.
            if (IsStaggerFull() && m_damage.reaction < 4) {
                CopyHit(&m_damage, m_hits[i]);
                m_damage.reaction = 4;
            }
        }
    }
    const bool damaged = IsDamaged();
    for (int32_t i = 0; i < m_hitCount; ++i) {
        const CZpHitRecord& hit = m_hits[i];
        const int32_t code = GetReactionKind(hit.hitType, hit.zone, hit.attackerSituation);
        if (damaged) m_damageCount += hit.damage * GetReactionScale(code) * gain;
        // Runs after the stagger pass, so a code above 4 still overrides a full gauge while a
        // lower one does not. On equal codes the earlier hit stays.
        if (code > m_damage.reaction) {
            CopyHit(&m_damage, hit);
            m_damage.reaction = code;
        }
    }
    // The deciding reaction's scale applies to every hit of the frame, not just to its own.
    m_damage.reactionScale = GetReactionScale(m_damage.reaction);
    const bool fall = m_fallOnHit != 0 && (m_damage.reaction == 6 || m_damage.reaction == 7);
    const float divisor = csd != nullptr ? csd->damageDivisor : 1.0f;
    float sum = 0.0f;
    for (int32_t i = 0; i < m_hitCount; ++i) {
        // With scale 1 and divisor 2, hits of 30 and 10 sum to 20. In the fall case each hit
        // counts 1000 whatever its damage.
        sum += fall ? 1000.0f : m_damage.reactionScale * (1.0f / divisor) * m_hits[i].damage;
    }
    m_damage.frameDamage = FrameDamage(sum);
    if (m_vulnerable != 0) LifeBullet::AddLife(m_param.charaSlot, -m_damage.frameDamage);
    if (m_damage.reaction == 4 || m_damage.reaction == 5) m_stagger = 0.0f;
    if (LifeBullet::GetLife(m_param.charaSlot) - m_damage.frameDamage <= 0) {
        ZpDamageStats::CountLethal(m_param.charaSlot, m_damage.reaction, m_damage.attackerSituation,
                                   m_damage.hitType);
    }
    // Listeners are told last, when m_damage is complete.
    m_listeners.Notify(m_handle, 0);
}
