// Placeholder: the HUD manager's display and recovery-hint switches.
#include "game/sprite/hud_mgr_placeholder.h"

namespace {

int32_t g_hudDrawEnabled = 1;
int32_t g_hudPanelVisible = 0;

}  // namespace

int32_t THudMgr::IsDrawEnabled() { return g_hudDrawEnabled; }
void THudMgr::SetDrawEnabled(int32_t on) { g_hudDrawEnabled = on; }
void THudMgr::SetPanelVisible(int32_t on) { g_hudPanelVisible = on; }
int32_t THudMgr::IsPanelVisible() { return g_hudPanelVisible; }
