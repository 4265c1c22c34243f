// Stands in for the event scenes' win-event variant counter.
#include "game/stage/event_scene_placeholder.h"

namespace {

int32_t g_winVariant = 0;

}  // namespace

int32_t EventSceneGetWinVariant() { return g_winVariant; }
void EventSceneSetPlaceholderWinVariant(int32_t variant) { g_winVariant = variant; }
