// Placeholder: the HUD manager's display switch.
#include "game/sprite/hud_mgr_placeholder.h"

namespace {

int32_t g_hudDrawEnabled = 1;
int32_t g_hudAllVisible = 1;

}  // namespace

int32_t THudMgr::IsDrawEnabled() { return g_hudDrawEnabled; }
void THudMgr::SetDrawEnabled(int32_t on) { g_hudDrawEnabled = on; }
void THudMgr::SetAllVisible(int32_t on) { g_hudAllVisible = on; }
int32_t THudMgr::IsAllVisible() { return g_hudAllVisible; }
