// Stands in for the tutorial task's creation until the tutorial is built.
#include "game/bosses/tutorial_placeholder.h"

namespace {
int32_t g_tutorialCreateCount = 0;
TCtrlGenerate* g_tutorialLastSetup = nullptr;
}  // namespace

CTutorial2* CTutorial2::Create(TCtrlGenerate* setup) {
    ++g_tutorialCreateCount;
    g_tutorialLastSetup = setup;
    return nullptr;
}

int32_t CTutorial2::PlaceholderCreateCount() { return g_tutorialCreateCount; }

TCtrlGenerate* CTutorial2::PlaceholderLastSetup() { return g_tutorialLastSetup; }
