/*
 * Holds one file-wide pointer to the newest controller made, which Get() hands out, and passes
 * thinking patterns on to a controller's think object.
 */
#include "game/flow/special_mission/special_controller.h"

namespace {
CSpecialController* g_special = nullptr;
}  // namespace

void CpuHandThink(CCpuController* controller, const ThinkTable* pattern) {
    if (controller == nullptr || pattern == nullptr) return;
    if (CThinkBase* think = controller->GetThink()) think->SetTable(pattern);
}

CSpecialController::CSpecialController(CZp* owner, const ThinkSelector& selector)
    : CCpuController(owner, selector) {
    g_special = this;
}

CSpecialController::~CSpecialController() {
    // An older controller that dies after a newer one has registered must leave the newer
    // registration alone.
    if (g_special == this) g_special = nullptr;
}

void CSpecialController::SetThink(const ThinkTable* pattern) { CpuHandThink(this, pattern); }

CSpecialController* CSpecialController::Get() { return g_special; }
