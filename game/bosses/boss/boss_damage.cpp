// The boss's damage model: its hit list, the frame's reaction turned into its
// own states, the hit effects, its voices and its probe points.
#include <cmath>
#include <cstring>

#include "game/bosses/boss/boss.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/score/score.h"
#include "game/stage/light/light_task.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kBossFlinchTrack = 6;

}  // namespace

// A hit is dropped, not deferred, when hits are disabled or the list already holds kMaxHits
// records. Types accepted by IsAttackType are also dropped while m_reported is 17 or the
// knock-back, while other types still get through.
void CBoss::AddHit(int32_t type, int32_t part, float value, int32_t attackerHandle, const QvVector4* origin,
                   const QvVector4* hitPoint) {
    if (GetHitEnable() == 0 || m_hitCount >= kMaxHits) return;
    if (IsAttackType(type) && (m_reported == 17 || m_reported == kReportKnockBack)) return;
    AppendHitRecord(type, part, value, attackerHandle, origin, hitPoint);
}

// Returns 1 when the hit was taken by a branch above the flinch, 0 when there was no hit or it
// ended as a flinch. The lethal test comes first, so a killing blow does not start a damage state.
// Equality is lethal too: life 30 with frameDamage 30 loses.
int CBoss::InterruptCheck() {
    if (m_damage.hitType == 0) return 0;
    const int32_t code = m_damage.reaction;
    if (LifeBullet::GetLife(m_param.charaSlot) <= m_damage.frameDamage) {
        // With the boss flag set, a lethal hit requests nothing, yet still returns 1 and so skips
        // the reactions below.
        if (GetBossFlag() == 0) {
            // Kept as the record asks: the score counters only ever count up.
            if (code == 6) ScoreAddCount(18, -1);
            RequestLose();
        }
        return 1;
    }
    // m_hitInfo is filled before the switch and m_reported after it, because leaving a damage
    // state writes the report itself. A second code 8 during the knock-back matches no later test
    // and falls through to the flinch.
    if (code == 8 && m_reported != kReportKnockBack) {
        m_hitInfo = m_damage;
        RequestHeadShot();
        m_reported = kReportKnockBack;
        return 1;
    }
    if (code == 6 || code == 7) {
        m_hitInfo = m_damage;
        RequestHeadShot();
        m_reported = kReportHeadShot;
        return 1;
    }
    if (code == 4 || code == 5) {
        m_hitInfo = m_damage;
        RequestMiddleDamage();
        m_reported = kReportMiddle;
        return 1;
    }
    // A light hit (or a heavy one during the knock-back): a flinch on track 6.
    PlayVoice(0);
    // From here m_damage holds the first record of the hit list, so the reaction read above must
    // not be taken from it again.
    std::memcpy(&m_damage, &m_hits[0], sizeof(CZpHitRecord));
    if (CanFlinch()) {
        m_flinchTimer = 20.0f;
        const MotionRequest flinch = BossData::Motion(BossData::kMiddleMotion);
        // Rapid hits do not keep restarting the flinch: at progress 0.3 it runs on, at 0.7 it
        // starts over. The 20-frame timer is renewed in both cases.
        if (!(m_player.IsPlaying(&flinch, kBossFlinchTrack) != 0 && m_player.GetTrackProgress(kBossFlinchTrack) <= 0.5f)) {
            m_player.Play(&flinch, kBossFlinchTrack);
            m_player.SetTrackPlaySpeed(1.0f, kBossFlinchTrack);
        }
    }
    return 0;
}

void CBoss::HitEffect(const CZpHitRecord* record, int32_t) {
    const QvVector4 direction{record->direction[0], record->direction[1], record->direction[2], 1.0f};
    if (g_CtrlGenerate != nullptr && g_CtrlGenerate->light != nullptr) {
        g_CtrlGenerate->light->SetChannel(1, GetAreaSubNo(), &direction.x);
    }
    SoundPlaySe(static_cast<uint32_t>(ZpCueId(0, 10111)));
    const int32_t side = GetHitEffectSet() != 0 ? 1 : 0;
    // Hit type 2 gives effect 13 or 11, other types 14 or 12, the second of each pair when the hit
    // effect set is non-zero.
    const int32_t effect = record->hitType == 2 ? (side == 0 ? 13 : 11) : (side == 0 ? 14 : 12);
    const QvVector4 at{record->hitPoint[0], record->hitPoint[1], record->hitPoint[2], 1.0f};
    PlayHitEffect(kPlayerCommonBank, effect, &at, &direction);
}

int32_t CBoss::GetVoiceId(int32_t kind) const {
    const int32_t cue = BossData::VoiceCue(kind);
    return cue != 0 ? ZpCueId(BossData::kVoiceSheet, cue) : 0;
}

int32_t CBoss::GetContactPoints(const ZpContactPoint** points) const {
    *points = BossData::ProbePoints();
    return BossData::kProbePoints;
}
