// Placeholder for the sound manager's cue calls, until the sound subsystem
// lands: nothing sounds; the cues asked for are kept so tests can see them.
#pragma once

#include <cstdint>
#include <vector>

// The slot id of the sound manager's second shared player.
int32_t SoundGetSubPlayer();
// Starts the cue on the slot's player (the volume is not used).
void SoundPlayCueOn(int32_t slot, uint32_t cue, float volume);

// The cues asked for since the last take, in order.
std::vector<uint32_t> SoundPlaceholderTakeCues();

// Loads the cue sheet of a sound bank (437 to 458) from memory, once per
// bank; other banks and banks already loaded are ignored. Answers -1.
int32_t SoundCueSheetLoad(int32_t bank, const void* data, uint32_t size);

// One SoundCueSheetLoad call as it was made.
struct SoundCueSheetCall {
    int32_t bank;
    const void* data;
    uint32_t size;
    bool loaded;  // the sheet was taken
};
// The calls since the last take, in order.
std::vector<SoundCueSheetCall> SoundPlaceholderTakeCueSheetCalls();
// Forgets which sheets are loaded.
void SoundPlaceholderResetCueSheets();
