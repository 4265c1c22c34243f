// Placeholder for the game flow's state queries, until the game flow lands:
// no attract controller exists. The Set* hook stands in for its step in tests.
#pragma once

#include <cstdint>

class TAdvtsCtrl {
public:
    // The attract controller's step 0 to 8, or 9 when none exists.
    static int32_t GetCurrentStep();
    static void SetPlaceholderStep(int32_t step);
};
