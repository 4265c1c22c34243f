// The sound manager's per-frame work.
#include "framework/core/frame_timer.h"
#include "platform/sound_middleware/cri_au_obj.h"
#include "sound/manager/sound_manager.h"
#include "sound/manager/sound_state.h"
#include "sound/port/ar_adx.h"
#include "sound/system/sound_system.h"

namespace {

void UpdateBgm(SoundState& s) {
    if (s.bgm.TakeChange()) ArAdxSetVolume(0, s.bgm.appliedLevel * s.bgm.appliedMaster);
    if (s.fadeActive == 0) return;
    s.fadeElapsed += CFrameTimer::GetScaledStep();
    if (s.fadeElapsed >= s.fadeLength) {
        // Clamped so that the last step gives a factor of exactly 0, not a negative volume.
        s.fadeElapsed = s.fadeLength;
        s.fadeActive = 0;
    }
    // Falls from 1 to 0: at 15 of 60 units the factor is 0.75. It multiplies the applied levels,
    // so a volume change during the fade is kept.
    const float left = (s.fadeLength - s.fadeElapsed) / s.fadeLength;
    ArAdxSetVolume(0, s.bgm.appliedLevel * s.bgm.appliedMaster * left);
}

void UpdateVoicesAndEffects(SoundState& s) {
    std::lock_guard<std::mutex> lock(SoundMutex());
    // Comes before the early return, so released voices age even in frames without a volume
    // change. The lock covers this and the list walk below.
    SoundAgeReleasingVoices();
    if (!s.effect.TakeChange()) return;
    const float volume = s.effect.appliedLevel * s.effect.appliedMaster;
    for (SoundVoiceSlot* at = s.activeList; at != nullptr; at = at->next) {
        // The sub player keeps its fixed level, whatever the effect volume is.
        at->player->SetVolume(at->kind == SOUND_KIND_SUB ? kSoundGroupScale : volume);
        at->player->UpdateAll();
    }
}

}  // namespace

void SoundFrame() {
    SoundState& s = SoundStateGet();
    if (s.ready == 0) return;
    SoundLanguageSwitchStep();
    UpdateBgm(s);
    if (s.voice.TakeChange()) ArAdxSetVolume(1, s.voice.appliedLevel * s.voice.appliedMaster);
    UpdateVoicesAndEffects(s);
    SoundAgeRecentCues();
}
