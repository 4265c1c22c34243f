// Placeholder: the sound manager's cue calls.
#include "sound/sound_placeholder.h"

namespace {

std::vector<uint32_t> g_cues;
std::vector<SoundCueSheetCall> g_sheetCalls;
// One entry per bank from 437 to 458: bank 437 has index 0, bank 458 index 21.
bool g_sheetLoaded[22] = {};

constexpr int32_t kFirstSoundBank = 437;
constexpr int32_t kLastSoundBank = 458;

}  // namespace

int32_t SoundGetSubPlayer() { return 0; }

void SoundPlayCueOn(int32_t slot, uint32_t cue, float volume) {
    (void)volume;
    // Once 256 cues wait untaken, later ones are dropped.
    if (slot == -2 || g_cues.size() >= 256) return;
    g_cues.push_back(cue);
}

std::vector<uint32_t> SoundPlaceholderTakeCues() {
    std::vector<uint32_t> cues;
    cues.swap(g_cues);
    return cues;
}

int32_t SoundCueSheetLoad(int32_t bank, const void* data, uint32_t size) {
    bool loaded = false;
    // The range tests come first, since the bank minus 437 is the index used after them. Refused
    // calls are still logged, with loaded false.
    if (bank >= kFirstSoundBank && bank <= kLastSoundBank && data != nullptr &&
        !g_sheetLoaded[bank - kFirstSoundBank]) {
        g_sheetLoaded[bank - kFirstSoundBank] = true;
        loaded = true;
    }
    // A full log drops the call, but the bank stays marked as loaded.
    if (g_sheetCalls.size() < 256) g_sheetCalls.push_back({bank, data, size, loaded});
    return -1;
}

std::vector<SoundCueSheetCall> SoundPlaceholderTakeCueSheetCalls() {
    std::vector<SoundCueSheetCall> calls;
    calls.swap(g_sheetCalls);
    return calls;
}

void SoundPlaceholderResetCueSheets() {
    for (bool& loaded : g_sheetLoaded) loaded = false;
}
