// A fighting character's reactions: situations and their scales, reaction
// codes and scales, the reaction step and the damage motion.
#include <cstring>

#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/damage/zp_hit_types.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/zoom/zoom_ctrl.h"

using namespace ZpAction;

namespace {

constexpr int32_t kReactionFlinchTrack = 6;
constexpr float kKnockFactor = 0.3f;

// Relies on the slide states having consecutive numbers from SlideStart to SlideEnd.
bool IsSlideState(int32_t id) { return id >= SlideStart && id <= SlideEnd; }

}  // namespace

// The tests are in order of priority: an active zoom gives 5 whatever the camera mode or action
// state, and camera mode 3 hides a counter, jump or slide.
int32_t CZp::GetSituation() const {
    const int32_t id = GetActionState();
    if (IsPlayerZoomActive(m_param.charaSlot) != 0) return 5;
    if (GetPlayerCameraMode(m_param.charaSlot) == 3) return IsQuickZoom() ? 3 : 2;
    if (id == CounterAttack) return 4;
    if (id == JumpAttack || IsSlideState(id)) return 1;
    return 0;
}

float CZp::GetSituationScale(int32_t situation) const {
    const CsdRecord* csd = GetCsdRecord();
    if (csd == nullptr) return 1.0f;
    switch (situation) {
        case 1: return csd->attackScale[0];
        case 2: case 3: case 5: return csd->attackScale[1];
        case 4: return csd->attackScale[2];
        default: return 1.0f;
    }
}

// The table maps a code to its index in damageScale: code 6 reads kWord[6] = 2, so damageScale[2].
// Codes 0 and 8 share index 1.
float CZp::GetReactionScale(int32_t code) const {
    // Words 39..46 by code: 1; 0 and 8; 6; 7; 2; 3; 4; 5.
    static constexpr int32_t kWord[9] = {1, 0, 4, 5, 6, 7, 2, 3, 1};
    // Tested before the record is looked up, so code 9 scales to 0 even without a record, where
    // other codes fall back to 1.
    if (code == 9) return 0.0f;
    const CsdRecord* csd = GetCsdRecord();
    if (code < 0 || code > 8 || csd == nullptr) return 1.0f;
    return csd->damageScale[kWord[code]];
}

// The first matching rule wins, so the order is part of the result. InterruptCheck turns codes 4
// to 8 into state changes; the others end in a flinch unless the hit is lethal or a special case
// there applies.
int32_t CZp::GetReactionKind(int32_t type, int32_t zone, int32_t attackerSituation) const {
    // Stands before the down and blown-off test, so type 16 still gives 8 where other hits give 9.
    if (type == 16) return 8;
    if (IsDown() || IsBlownOff()) return 9;
    if (CZp::IsAttackType(type)) return 8;
    if (IsPlayerZoomActive(m_param.charaSlot) != 0) return 7;
    if (IsHeadZone(zone) && (attackerSituation == 2 || attackerSituation == 3)) return 6;
    if (attackerSituation == 5 && CanReact()) return 4;
    if (!IsDamaged()) {
        const int32_t id = GetActionState();
        if (id == CounterDefense) return 3;
        if (id == JumpDefense) return 2;
        if (type != 5) return CZp::IsStrongAttack(type) ? 5 : IsTargetable() ? 0 : 1;
        return m_param.charaType != 2 && IsTargetable() ? 5 : 4;
    }
    // Reached while already in a damage reaction: the code stays 4 until m_damageCount passes the
    // limit, then becomes 5.
    const CsdRecord* csd = GetCsdRecord();
    return csd != nullptr && m_damageCount > csd->damageCountLimit ? 5 : 4;
}

void CZp::ChooseDamageMotion() {
    const int32_t id = GetActionState();
    const MotionRequest* motion;
    if (IsDown()) {
        motion = GetFlinchMotion();
    } else if (IsMoving()) {
        motion = GetMoveFlinchMotion();
    } else if (m_moveMode != 1 || id == BaseAppear || id == BaseAttack || id == BaseHide) {
        motion = GetBaseFlinchMotion();
    } else {
        motion = GetCrouchFlinchMotion();
    }
    // Without a motion the old one is overwritten by an empty request, so an earlier hit's motion
    // is not played again.
    m_damageMotion = motion != nullptr ? *motion : MotionRequest{};
}

// Returns 1 when a state was requested and 0 when there was no hit or it ended in a flinch. The
// branches run from the most to the least binding, and each returns at once so that a single
// request is made.
int CZp::InterruptCheck() {
    if (m_damage.hitType == 0) return 0;
    const int32_t code = m_damage.reaction;
    const int32_t id = GetActionState();
    // Lethal means nothing is left after this frame's damage: life 20 with damage 20 gives 0 and
    // counts.
    const bool lethal = LifeBullet::GetLife(m_param.charaSlot) - m_damage.frameDamage <= 0;
    const QvVector4 origin{m_damage.origin[0], m_damage.origin[1], m_damage.origin[2], 1.0f};

    // Riding comes before everything else, so even a lethal hit uses m_damageRequest here.
    if (GetAttributes() & kAttrRiding) {
        RequestDefault(m_damageRequest);
        return 1;
    }
    if (m_fallOnHit != 0 && ((code >= 5 && code <= 8) || lethal)) {
        SetKnockBack(m_damage.hitType, origin, kKnockFactor);
        RequestDefault(53);
        return 1;
    }
    // A character already in GoOffStart does not start the flight again: the hit falls through to
    // the lethal request or, failing that, to Flinch.
    if (code == 8 && id != GoOffStart) {
        // The copy keeps the hit's data for the next state, because ClearHits and FinishHits reset
        // m_damage.
        m_hitInfo = m_damage;
        SetKnockBack(m_damage.hitType, origin, kKnockFactor);
        RequestDefault(lethal ? 48 : GuardsOnHeavyHit() != 0 ? 17 : 18);
        return 1;
    }
    if (code == 6 || code == 7) {
        m_hitInfo = m_damage;
        RequestDefault(lethal ? 51 : 23);
        return 1;
    }
    // Heavy hits and codes 6 and 7 have chosen their own lethal requests above, so this one serves
    // the remaining cases.
    if (lethal) {
        RequestDefault(47);
        return 1;
    }
    if (code == 5) {
        m_hitInfo = m_damage;
        SetKnockBack(m_damage.hitType, origin, kKnockFactor);
        RequestDefault(20);
        return 1;
    }
    if (code == 4) {
        m_hitInfo = m_damage;
        if (IsSlideState(id) || IsSliding()) {
            RequestDefault(21);
        } else {
            ChooseDamageMotion();
            const bool base = id == BaseAppear || id == BaseAttack || id == BaseHide || id == BaseDamage;
            RequestDefault(base ? 13 : 14);
        }
        return 1;
    }
    Flinch();
    return 0;
}

void CZp::Flinch() {
    PlayVoice(0);
    // Copies the first record over the start of m_damage, which relies on CZpDamageResult
    // beginning with the same layout as CZpHitRecord.
    std::memcpy(&m_damage, &m_hits[0], sizeof(CZpHitRecord));
    if (!CanFlinch()) return;
    m_flinchTimer = IsTargetable() ? 20.0f : 10.0f;
    ChooseDamageMotion();
    // The same motion is left alone during its first half, so rapid hits do not keep throwing it
    // back to its start; past 0.5 it is played anew.
    if (m_player.IsPlaying(&m_damageMotion, kReactionFlinchTrack) != 0 && m_player.GetTrackProgress(kReactionFlinchTrack) <= 0.5f) {
        return;
    }
    m_player.Play(&m_damageMotion, kReactionFlinchTrack);
    // The whole mask is set to 1 first and the listed nodes are then set to 0 while moving. In the
    // other order this call would undo the list.
    m_player.SetTrackMaskAll(1, kReactionFlinchTrack);
    if (!IsMoving()) return;
    const int32_t* nodes = nullptr;
    const int32_t count = GetTypeList(&nodes);
    if (count > 0) m_player.SetTrackMaskList(0, count, nodes, kReactionFlinchTrack);
}
