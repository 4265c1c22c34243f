// A character's sound, motion-blend and timer helpers and the small
// predicates of the base geometry group.
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/zp/zp.h"
#include "game/collision/angle/game_angle.h"
#include "sound/manager/sound_manager.h"

// Turns a kind into a sound id and plays it, id 0 meaning silence, rebuilds the motion player's
// blend links, and holds small resets and tests for other states. The two timer resets share the
// record's fade frames and fall back to zero without a record.
void CZp::PlayVoice(int32_t kind) {
    const int32_t id = GetVoiceId(kind);
    if (id != 0) SoundPlayCueOn(m_soundPort, static_cast<uint32_t>(id), m_param.side == 0 ? 1.0f : 0.8f);
}

void CZp::PlaySe(int32_t kind) {
    const int32_t id = GetSoundId(kind);
    if (id != 0) SoundPlaySe(static_cast<uint32_t>(id));
}

void CZp::PlaySeOn(int32_t port, int32_t kind) {
    const int32_t id = GetSoundId(kind);
    if (id != 0) SoundPlayCueOn(port, static_cast<uint32_t>(id), 1.0f);
}

void CZp::ResetMotionBlend() {
    static constexpr int32_t kLinks[6][2] = {{1, 2}, {3, 4}, {1, 3}, {0, 1}, {0, 5}, {0, 6}};
    // The old links go first, so that calling this again does not stack a second set on top.
    m_player.ClearLinks();
    for (const auto& link : kLinks) m_player.AddLink(link[0], link[1]);
    m_player.AddFadeLink();
    m_player.SetTrackBlendWeight(1.0f, 0);
}

void CZp::ResetMoveTimer() {
    const CsdRecord* csd = GetCsdRecord();
    m_moveGrace = csd != nullptr ? csd->fadeFrames : 0.0f;
}

void CZp::ResetGrace() {
    m_rangeDistance = 1.0f;
    ResetMoveTimer();
}

bool CZp::CameFromHide(int32_t flag) const {
    return flag == 1 && (m_action.GetPrevious().id == ZpAction::MoveHide || PrevIsBaseStance());
}

// Mode 1 gives the difference as a positive turn and mode 0 as a negative one: -0x4000 becomes
// 0xC000 in mode 1 and stays as it is in mode 0. Zero stays zero, and other modes keep the signed
// difference.
int32_t CZp::YawDiff(int32_t a, int32_t b, int32_t mode) {
    int32_t diff = Math::AngleDiff(a, b);
    if (mode == 1 && diff < 0) diff += 65536;
    if (mode == 0 && diff > 0) diff -= 65536;
    return diff;
}

void CZp::OnBossLose() {
    m_lose = 1;
    m_losePending = 0;
    m_hitEnable = 0;
    m_active = 0;
}
