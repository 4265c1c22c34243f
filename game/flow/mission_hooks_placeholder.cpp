// Stands in for the missions' start hooks until the game flow builds them.
#include "game/flow/mission_hooks_placeholder.h"

namespace {
int32_t g_specialMissionCreateCount = 0;
int32_t g_practiceTargetCreateCount = 0;
}  // namespace

TSpecialMission* TSpecialMission::Create(TCtrlGenerate*) {
    ++g_specialMissionCreateCount;
    return nullptr;
}

int32_t TSpecialMission::PlaceholderCreateCount() { return g_specialMissionCreateCount; }

TPracticeTarget* TPracticeTarget::Create(TCtrlGenerate*) {
    ++g_practiceTargetCreateCount;
    return nullptr;
}

int32_t TPracticeTarget::PlaceholderCreateCount() { return g_practiceTargetCreateCount; }
