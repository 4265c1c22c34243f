// Stands in for the special mission's task and the practice target until the
// game flow builds them: their creation, the missions' start hooks, makes
// nothing and only counts calls.
#pragma once

#include <cstdint>

class TCtrlGenerate;

class TSpecialMission {
public:
    // The special mission's task under the set-up task; null here.
    static TSpecialMission* Create(TCtrlGenerate* setup);
    static int32_t PlaceholderCreateCount();  // calls so far (tests)
};

class TPracticeTarget {
public:
    // The practice target under the set-up task; null here.
    static TPracticeTarget* Create(TCtrlGenerate* setup);
    static int32_t PlaceholderCreateCount();  // calls so far (tests)
};
