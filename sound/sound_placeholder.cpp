// Placeholder: the sound manager's cue calls.
#include "sound/sound_placeholder.h"

namespace {

std::vector<uint32_t> g_cues;

}  // namespace

int32_t SoundGetSubPlayer() { return 0; }

void SoundPlayCueOn(int32_t slot, uint32_t cue, float volume) {
    (void)volume;
    if (slot == -2 || g_cues.size() >= 256) return;
    g_cues.push_back(cue);
}

std::vector<uint32_t> SoundPlaceholderTakeCues() {
    std::vector<uint32_t> cues;
    cues.swap(g_cues);
    return cues;
}
