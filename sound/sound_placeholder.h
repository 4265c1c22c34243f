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
