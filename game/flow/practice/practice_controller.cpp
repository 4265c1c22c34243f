/*
 * Registers each new controller in a file-level pointer, through which Get lets other tasks reach
 * it without holding it themselves.
 */
#include "game/flow/practice/practice_controller.h"

#include "game/flow/special_mission/special_controller.h"

namespace {
CPracticeController* g_practice = nullptr;
}  // namespace

CPracticeController::CPracticeController(CZp* owner, const ThinkSelector& selector)
    : CCpuController(owner, selector) {
    g_practice = this;
}

CPracticeController::~CPracticeController() {
    // An older controller that dies after a newer one was made must leave the newer one
    // registered.
    if (g_practice == this) g_practice = nullptr;
}

void CPracticeController::SetThink(const ThinkTable* pattern) { CpuHandThink(this, pattern); }

CPracticeController* CPracticeController::Get() { return g_practice; }
