// Placeholder: the HUD manager's switches and the words its users set and read.
#include "game/sprite/hud_mgr_placeholder.h"

#include "game/sprite/task/tc_spr.h"

namespace {

int32_t g_hudDrawEnabled = 1;
int32_t g_hudAllVisible = 1;
int32_t g_hudPanelVisible = 0;

}  // namespace

int32_t THudMgr::IsDrawEnabled() { return g_hudDrawEnabled; }
void THudMgr::SetDrawEnabled(int32_t on) { g_hudDrawEnabled = on; }

// ---- What the result pages, indicators, timer and gauges read -----------------

namespace {

int32_t g_hudLifeHold = 0;
float g_hudLifeGaugeRate = 1.0f;
float g_hudTimerRate = 1.0f;
float g_hudDangerRate = 0.2f;
TCSpr* g_hudOverrideIndicator = nullptr;  // kind 25
TCSpr* g_hudIndicator27 = nullptr;

}  // namespace

void THudMgr::SetLifeHold(int32_t on) { g_hudLifeHold = on; }
void THudMgr::SetLifeGaugeRate(float rate) { g_hudLifeGaugeRate = rate; }
void THudMgr::SetTimerRate(float rate) { g_hudTimerRate = rate; }
int32_t THudMgr::GetLifeHold() { return g_hudLifeHold; }
float THudMgr::GetLifeGaugeRate() { return g_hudLifeGaugeRate; }
float THudMgr::GetTimerRate() { return g_hudTimerRate; }
float THudMgr::GetDangerRate() { return g_hudDangerRate; }

// Asks the sprite itself on each call, so the answer follows its present state.
int32_t THudMgr::IsOverrideIndicatorShown() {
    return g_hudOverrideIndicator != nullptr ? g_hudOverrideIndicator->IsVisible() : 0;
}

void THudMgr::SetIndicator27Visible(int32_t visible) {
    if (g_hudIndicator27 != nullptr) g_hudIndicator27->SetVisible(visible);
}

void THudMgr::SetPlaceholderDangerRate(float rate) { g_hudDangerRate = rate; }

// Only the pointer is kept, not ownership: whoever registers an indicator must register null for
// that kind before the sprite dies, because the calls above go straight through it. Other kinds
// are ignored.
void THudMgr::SetPlaceholderIndicator(int32_t kind, TCSpr* indicator) {
    if (kind == 25) g_hudOverrideIndicator = indicator;
    if (kind == 27) g_hudIndicator27 = indicator;
}
void THudMgr::SetAllVisible(int32_t on) { g_hudAllVisible = on; }
int32_t THudMgr::IsAllVisible() { return g_hudAllVisible; }
void THudMgr::SetPanelVisible(int32_t on) { g_hudPanelVisible = on; }
int32_t THudMgr::IsPanelVisible() { return g_hudPanelVisible; }

// ---- The mission point panel ----------------------------------------------------

namespace {

int32_t g_hudPanelValue = 0;

}  // namespace

void THudMgr::SetPanelValue(int32_t value) { g_hudPanelValue = value; }
int32_t THudMgr::GetPanelValue() { return g_hudPanelValue; }

// ---- The game main: create, build, delete, groups ---------------------------

namespace {
int32_t g_hudExists = 0;
// One bit a group, bit 0 for group 0; 0xFF means that all eight are shown.
uint32_t g_hudShownGroups = 0xFF;
}  // namespace

// A second call while the flag is set changes nothing, so groups hidden since the first call stay
// hidden. Only the flag and the group bits are set here; the rates, the life hold and the switches
// keep their values across Delete and Create.
void THudMgr::Create(MlTask*) {
    if (g_hudExists != 0) return;
    g_hudExists = 1;
    g_hudShownGroups = 0xFF;
}

int32_t THudMgr::Build() { return g_hudExists; }
void THudMgr::Delete() { g_hudExists = 0; }

// Group 3 is refused here but accepted by HideGroup: once hidden (0xFF becomes 0xF7), its bit
// returns only with a Create that follows a Delete.
void THudMgr::ShowGroup(int32_t group) {
    if (g_hudExists != 0 && group >= 0 && group < 8 && group != 3) g_hudShownGroups |= 1u << group;
}

// The range test also keeps the shift below 8, so a negative group never reaches it.
void THudMgr::HideGroup(int32_t group) {
    if (g_hudExists != 0 && group >= 0 && group < 8) g_hudShownGroups &= ~(1u << group);
}
