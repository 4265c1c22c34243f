// Stands in for the tutorial task until the tutorial is built: its creation,
// the tutorial mission's start hook, makes nothing and only counts calls.
#pragma once

#include <cstdint>

class TCtrlGenerate;

class CTutorial2 {
public:
    // The tutorial task under the set-up task; null here.
    static CTutorial2* Create(TCtrlGenerate* setup);
    // Calls of Create so far, and the set-up task of the last one (tests).
    static int32_t PlaceholderCreateCount();
    static TCtrlGenerate* PlaceholderLastSetup();
};
