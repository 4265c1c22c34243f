// Cue plays: the effect player with its drop rules, and given voice slots.
#include "framework/core/clock.h"
#include "framework/core/debug.h"
#include "platform/sound_middleware/cri_au_obj.h"
#include "platform/sound_middleware/cri_cue_sheet.h"
#include "sound/manager/sound_manager.h"
#include "sound/manager/sound_state.h"

namespace {

// Voices playing over every active slot (step 2 of a play).
uint32_t SoundingVoices(const SoundState& s) {
    std::lock_guard<std::mutex> lock(SoundMutex());
    uint32_t n = 0;
    for (const SoundVoiceSlot* at = s.activeList; at != nullptr; at = at->next) {
        if (at->object != nullptr) n += at->object->GetNumPlayingVoices();
    }
    return n;
}

// Steps 1 to 3: the cue is playable now; its sheet slot and number.
bool Admit(const SoundState& s, uint32_t cue, uint32_t* sheetSlot, uint32_t* number) {
    if (s.effectEnable == 0 || (cue & kSoundCueBit) == 0) return false;
    if (s.ready == 0) return false;
    if (SoundingVoices(s) >= uint32_t(kSoundMaxSounding)) return false;
    *sheetSlot = (cue >> 16) & 0x7FFFu;
    *number = cue & 0xFFFFu;
    return *sheetSlot < uint32_t(kSoundCueSheetSlots);
}

// A cue that cannot play for want of data is reported once for the process
// (the game plays cues every frame; one line tells the data is short).
bool g_missingCueReported = false;

}  // namespace

void SoundMissingCueReportReset() { g_missingCueReported = false; }

namespace {

void ReportMissingCue(uint32_t sheetSlot, uint32_t number, const char* why) {
    if (g_missingCueReported) return;
    g_missingCueReported = true;
    PlWarningPrintf("[Sound] cue %u of sheet slot %u cannot play: %s (reported once)", number, sheetSlot,
                    why);
}

// Steps 6 to 8: starts the cue number on the slot's player.
void StartOn(const SoundState& s, int32_t slotId, uint32_t sheetSlot, uint32_t number) {
    SoundVoiceSlot* slot = SoundValidSlot(slotId);
    if (slot == nullptr) return;
    if (s.sheets[sheetSlot].loaded == 0) {
        ReportMissingCue(sheetSlot, number, "its cue sheet is not loaded");
        return;
    }
    std::lock_guard<std::mutex> lock(SoundMutex());
    const CriCue* found = slot->object->FindCue(number);
    if (found == nullptr || found->waveform == nullptr) {
        ReportMissingCue(sheetSlot, number, "no loaded cue sheet holds it");
        return;
    }
    slot->player->SetCueId(number);
    slot->player->Start();
    SoundTraceStart("cue", int32_t(number));
}

// Steps 4 and 5: false when the cue is still on the recent list; otherwise
// records it when an entry is free.
bool RecordRecent(SoundState& s, uint32_t cue) {
    for (const SoundRecentCue* at = s.recentUsed; at != nullptr; at = at->next) {
        if (at->cue == cue) return false;
    }
    SoundRecentCue* entry = s.recentFree;
    if (entry == nullptr) return true;
    s.recentFree = entry->next;
    entry->cue = cue;
    entry->volume = 1.0f;
    entry->start = PlSysClockGetCount();
    entry->next = s.recentUsed;
    s.recentUsed = entry;
    ++s.recentCount;
    return true;
}

}  // namespace

void SoundRecentCuesReset() {
    SoundState& s = SoundStateGet();
    s.recentFree = s.recentUsed = nullptr;
    for (int32_t i = kSoundRecentCues - 1; i >= 0; --i) {
        s.recent[i] = SoundRecentCue{0, 1.0f, 0, s.recentFree};
        s.recentFree = &s.recent[i];
    }
    s.recentCount = 0;
}

// Frees every recent-cue entry older than the window (an entry aged exactly
// 66664 us stays).
void SoundAgeRecentCues() {
    SoundState& s = SoundStateGet();
    const int64_t now = PlSysClockGetCount();
    SoundRecentCue** at = &s.recentUsed;
    while (*at != nullptr) {
        SoundRecentCue* entry = *at;
        if (now - entry->start <= kSoundRecentCueUsec) {
            at = &entry->next;
            continue;
        }
        *at = entry->next;
        *entry = SoundRecentCue{0, 1.0f, 0, s.recentFree};
        s.recentFree = entry;
        if (s.recentCount > 0) --s.recentCount;
    }
}

void SoundPlaySe(uint32_t cue) {
    SoundState& s = SoundStateGet();
    uint32_t sheetSlot = 0, number = 0;
    if (!Admit(s, cue, &sheetSlot, &number)) return;
    if (!RecordRecent(s, cue)) return;
    StartOn(s, s.effectPlayer, sheetSlot, number);
}

void SoundPlaySeById(int32_t id, float volume) {
    (void)volume;
    const int32_t slot = SoundEffectSlotOfId(id);
    if (slot < 0) return;
    SoundPlaySe(kSoundCueBit | (uint32_t(slot) << 16) | uint32_t(id));
}

void SoundPlayCueOn(int32_t slot, uint32_t cue, float volume) {
    (void)volume;
    if (slot == kSoundNoVoice) return;
    if (slot < 0) {
        SoundPlaySe(cue);
        return;
    }
    const SoundState& s = SoundStateGet();
    uint32_t sheetSlot = 0, number = 0;
    if (!Admit(s, cue, &sheetSlot, &number)) return;
    StartOn(s, slot, sheetSlot, number);
}

void SoundPlayCueOnSub(uint32_t cue) { SoundPlayCueOn(SoundGetSubPlayer(), cue, 1.0f); }
