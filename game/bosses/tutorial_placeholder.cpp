// Stands in for the tutorial task until the tutorial is built.
#include "game/bosses/tutorial_placeholder.h"

#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/game_main/game_main.h"
#include "game/stage/scene/scene_table.h"

namespace {
CTutorial2* g_tutorial = nullptr;
int32_t g_tutorialCreateCount = 0;
}  // namespace

// The newest tutorial becomes the one Get returns.
CTutorial2::CTutorial2(MlTask* parent) : ApTask(parent) { g_tutorial = this; }

CTutorial2::~CTutorial2() {
    // The test keeps an older tutorial, deleted late, from clearing the pointer to a newer one.
    if (g_tutorial == this) g_tutorial = nullptr;
}

CTutorial2* CTutorial2::Create(TCtrlGenerate* setup) {
    // Counted before the null test, so a call without a set-up task counts too.
    ++g_tutorialCreateCount;
    return setup != nullptr ? new CTutorial2(setup) : nullptr;
}

CTutorial2* CTutorial2::Get() { return g_tutorial; }

int32_t CTutorial2::PlaceholderCreateCount() { return g_tutorialCreateCount; }

void CTutorial2::Main() {
    if (m_ended != 0 || TGameMain::GetState() != GAME_MAIN_STATE_PLAY) return;
    SceneCheckClear(kEndCondition, 120.0f);
    // Set after the report, so later frames return at the top and the mission is reported cleared
    // once.
    m_ended = 1;
}
