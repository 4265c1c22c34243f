// Placeholder: the HUD manager's display switch.
#include "game/sprite/hud_mgr_placeholder.h"

namespace {

int32_t g_hudDrawEnabled = 1;

}  // namespace

int32_t THudMgr::IsDrawEnabled() { return g_hudDrawEnabled; }
void THudMgr::SetDrawEnabled(int32_t on) { g_hudDrawEnabled = on; }

namespace {

int32_t g_hudLifeHold = 0;
float g_hudLifeGaugeRate = 1.0f;
float g_hudTimerRate = 1.0f;

}  // namespace

void THudMgr::SetLifeHold(int32_t on) { g_hudLifeHold = on; }
void THudMgr::SetLifeGaugeRate(float rate) { g_hudLifeGaugeRate = rate; }
void THudMgr::SetTimerRate(float rate) { g_hudTimerRate = rate; }
int32_t THudMgr::GetLifeHold() { return g_hudLifeHold; }
float THudMgr::GetLifeGaugeRate() { return g_hudLifeGaugeRate; }
float THudMgr::GetTimerRate() { return g_hudTimerRate; }
