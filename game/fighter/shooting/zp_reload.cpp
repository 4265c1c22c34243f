// Bullets and the reload machine: ReloadStart plays the reload motion on
// track 5 and refills at its end, ReloadEnd lets the motion finish (aiming
// cuts it short), ReloadBack fades the track out, ReloadWait rests.
#include <algorithm>

#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/parts/zp_part_task.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_frame_step.h"
#include "graphics/lib/math/qv_angle.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kReloadTrack = 5;
constexpr int32_t kReloadSoundKind = 0;

}  // namespace

// The four records share the same id, so they are told apart by their handlers alone, as IsCurrent
// does. Two states with the same four handlers would count as one. Priority 1 against lock 0 lets
// a requested state replace the running one at the next Step.
const CZp::Rec& CZp::ReloadRec(int32_t state) {
    static const Rec kStates[4] = {
        {"CZp::ReloadWait", 1, &CZp::ReloadNothing, &CZp::ReloadWaitInit, &CZp::ReloadNothing,
         &CZp::ReloadNothing, 1, 0},
        {"CZp::ReloadStart", 1, &CZp::ReloadNothing, &CZp::ReloadStartInit, &CZp::ReloadStartExec,
         &CZp::ReloadNothing, 1, 0},
        {"CZp::ReloadEnd", 1, &CZp::ReloadNothing, &CZp::ReloadNothing, &CZp::ReloadEndExec,
         &CZp::ReloadNothing, 1, 0},
        {"CZp::ReloadBack", 1, &CZp::ReloadNothing, &CZp::ReloadBackInit, &CZp::ReloadBackExec,
         &CZp::ReloadBackExit, 1, 0},
    };
    // The state number is the index into the table, so its order must match the kReload values; a
    // number out of range gives ReloadWait.
    return kStates[state >= kReloadWait && state <= kReloadBack ? state : kReloadWait];
}

// True only while ReloadStart runs, not while it is merely requested, nor during ReloadEnd or
// ReloadBack.
bool CZp::IsReloading() const { return m_reload.IsCurrent(ReloadRec(kReloadStart)); }

int32_t CZp::GetBullets() const { return LifeBullet::GetBullets(m_param.charaSlot); }

void CZp::SetBullets(int32_t n) {
    // With infinite bullets the value passed in is ignored and the magazine is written full, so
    // the decrement in ShotSetup has no effect.
    LifeBullet::SetBullets(m_param.charaSlot, m_infiniteBullets != 0 ? GetMagazineSize() : n);
}

int32_t CZp::GetMagazineSize() const {
    const CsdRecord* csd = GetCsdRecord();
    return csd != nullptr ? csd->magazine : 0;
}

void CZp::Refill() {
    // A full magazine returns before the sound is played.
    if (GetBullets() == GetMagazineSize()) return;
    const int32_t id = GetSoundId(kReloadSoundKind);
    if (id != 0) SoundPlaySe(static_cast<uint32_t>(id));
    SetBullets(GetMagazineSize());
}

// Queues the whole sequence at once; each state then pops the next when it is done. A request
// during ReloadEnd or ReloadBack is accepted and replaces what was left of the queue. The argument
// is stored first because ReloadStartInit reads it when a later Step takes the state.
void CZp::RequestReload(int32_t argument) {
    if (m_reloadAllowed == 0 || IsReloading()) return;
    m_reloadArgument = argument;
    m_reload.Request(ReloadRec(kReloadStart), ReloadRec(kReloadEnd), ReloadRec(kReloadBack),
                     ReloadRec(kReloadWait));
}

void CZp::StartReload(int32_t argument) { RequestReload(argument); }

// Takes effect at the next Step and throws away the states still queued, whereas ResetReload
// switches at once.
void CZp::AbortReload() { m_reload.Request(ReloadRec(kReloadWait)); }

void CZp::ResetReload() { m_reload.Switch(ReloadRec(kReloadWait)); }

void CZp::ReloadToWait() { ResetReload(); }

void CZp::ReloadStep() {
    // Asked for before Step, so the abort is taken in this same frame.
    if (IsBlownOff()) AbortReload();
    m_reload.Step();
    // Must come after Step, since the Exec handlers set the track weight themselves and would
    // overwrite the zero.
    if (m_reloadArgument == 1 && !IsWaiting()) m_player.SetTrackBlendWeight(0.0f, kReloadTrack);
}

const ZpReloadRecord* CZp::GetReloadRecord() const {
    return m_reloadArgument == 1 ? GetReloadMotion() : GetReloadMotionAlt();
}

void CZp::ReloadWaitInit() { m_player.SetTrackBlendWeight(0.0f, kReloadTrack); }

// Starts the motion at weight 0; ReloadStartExec fades it in. Track mask and speed are set again
// here, so nothing carries over from the previous reload's mask.
void CZp::ReloadStartInit() {
    m_reloadTimer = 0.0f;
    const ZpReloadRecord* record = GetReloadRecord();
    m_player.Play(&record->motion, kReloadTrack);
    m_player.SetTrackBlendWeight(0.0f, kReloadTrack);
    if (record->nodeCount < 1 || record->nodes == nullptr) {
        m_player.SetTrackMaskAll(1, kReloadTrack);
    } else {
        // Clears the mask before the listed nodes are set, otherwise nodes of an earlier record
        // would stay on.
        m_player.SetTrackMaskAll(0, kReloadTrack);
        m_player.SetTrackMaskList(1, record->nodeCount, record->nodes, kReloadTrack);
    }
    const CsdRecord* csd = GetCsdRecord();
    if (csd != nullptr) m_player.SetTrackPlaySpeed(csd->reloadSpeed, kReloadTrack);
    for (int32_t hand = 0; hand < 2; ++hand) {
        // The cast gives null for an empty hand or another sort of attachment, which is then
        // skipped.
        auto* gun = dynamic_cast<CZpPartTask*>(GetAttachment(hand));
        if (gun != nullptr) gun->PlayGunMotion(m_reloadArgument == 1 ? 5 : 4);
    }
}

void CZp::ReloadStartExec() {
    m_reloadTimer += ZpFrameAdvance();
    const float blend = GetReloadRecord()->blend;
    // Linear fade-in: with a blend of 10 and the timer at 4 the weight is 0.4. A blend of 0 gives
    // full weight at once and avoids the division.
    m_player.SetTrackBlendWeight(blend > 0.0f ? std::min(m_reloadTimer / blend, 1.0f) : 1.0f, kReloadTrack);
    if (m_player.IsTrackIdle(kReloadTrack) != 0) {
        // Bullets arrive only when the motion has ended, so a reload aborted earlier leaves the
        // count as it was.
        Refill();
        m_reload.Pop();
    }
}

void CZp::ReloadEndExec() {
    if (m_player.IsTrackIdle(kReloadTrack) == 0) {
        // Aborting drops the queued ReloadBack too, so ReloadWaitInit cuts the weight to 0 without
        // a fade.
        if (m_exposure != 0) AbortReload();
    } else {
        m_reload.Pop();
    }
}

void CZp::ReloadBackInit() { m_reloadTimer = 0.0f; }

void CZp::ReloadBackExec() {
    m_reloadTimer += ZpFrameAdvance();
    const float blend = GetReloadRecord()->blend;
    const float t = blend > 0.0f ? std::min(m_reloadTimer / blend, 1.0f) : 1.0f;
    // 16384 is a quarter turn, so the weight follows 1 - sin from 1 down to 0. At t = 0.5 the sine
    // is about 0.707 and the weight about 0.293: the track fades fast at first, then slowly.
    m_player.SetTrackBlendWeight(1.0f - qvSin(static_cast<QvAngle>(t * 16384.0f)), kReloadTrack);
    if (m_reloadTimer >= blend) m_reload.Pop();
}

// Also runs when another state interrupts the fade, so no partial weight is left on the track.
void CZp::ReloadBackExit() { m_player.SetTrackBlendWeight(0.0f, kReloadTrack); }
