// The caller's set-up record of an event scene, and the copy of the last one
// that stays valid after the event.
#pragma once

#include <cstdint>

struct SEventSetup {
    const float* placement;  // 16 floats (column-major), or null for the identity
    uint32_t flags;          // initial event flag word (callers pass 0)
    int32_t actorA;          // area number of the first acting character (0 none)
    int32_t typeA;           // character type of player 0's character
    int32_t actorB;          // area number of the second acting character (0 none)
    int32_t typeB;           // character type of player 1's character (-1 none)
    int32_t stage;           // stage number of the scene
};

const SEventSetup& EventSetupGetLast();
void EventSetupSetLast(const SEventSetup& setup);
