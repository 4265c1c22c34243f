// Placeholder for the game flow's state queries, until the game flow lands:
// no attract controller, no game sequence and no game main task exist. The
// Set* hooks stand in for the tasks' states in tests.
#pragma once

#include <cstdint>

class TAdvtsCtrl {
public:
    // The attract controller's step 0 to 8, or 9 when none exists.
    static int32_t GetCurrentStep();
    static void SetPlaceholderStep(int32_t step);
};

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
