// The one step of the 64-bit linear congruential generators: the library's
// own (qv_random.cpp) and the game's (game/collision/random). Each keeps its
// own states.
#pragma once

#include <cstdint>

inline constexpr uint64_t kQvRandomMultiplier = 6364136223846793005ull;

// state := state * 6364136223846793005 + 1 (mod 2^64); returns the new high
// word with bit 31 cleared (0 .. 2^31 - 1).
inline uint32_t qvRandomStep(uint64_t* state) {
    *state = *state * kQvRandomMultiplier + 1;
    return uint32_t(*state >> 32) & 0x7FFFFFFFu;
}

// state := (high << 32) | low; returns the previous state.
inline uint64_t qvRandomExchange(uint64_t* state, uint32_t low, uint32_t high) {
    const uint64_t old = *state;
    *state = uint64_t(high) << 32 | low;
    return old;
}
