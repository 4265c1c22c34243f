// Placeholder for the game flow's state queries, until the game flow lands:
// no game sequence and no game main task exist. The Set* hooks stand in for
// the tasks' states in tests. (The attract step: TAdvtsCtrl::GetCurrentStep
// in game/flow/attract/advts_ctrl.h.)
#pragma once

#include <cstdint>

class TGameSequence {
public:
    // The game sequence task's state, or 22 when none exists.
    static int32_t GetState();
    static void SetPlaceholderState(int32_t state);
};

class TGameMain {
public:
    // The game main task's state (17: continue screen), or 26 when none exists.
    static int32_t GetState();
    static void SetPlaceholderState(int32_t state);
};
