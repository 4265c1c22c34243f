/*
 * Drives a demonstration fighter from its think program, or lays the cabinet's aim or pedals over
 * a held copy of the computer's input. Controllers enter themselves in a two-slot table when built
 * and leave it when destroyed; the script reaches them through that table to change mode or
 * program.
 */
#include "game/flow/game_exp/advts_demo_controller.h"

#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_exp/game_exp_script.h"

namespace {

CAdvtsDemoController* g_demoSlots[2] = {nullptr, nullptr};

bool SlotInRange(int32_t slot) { return slot == 0 || slot == 1; }

}  // namespace

CAdvtsDemoController::CAdvtsDemoController(CZp* owner, const ThinkSelector& selector)
    : CCpuController(owner, selector) {
    // Without an owner the slot is -1, which fails the range check, so the controller works but
    // stays unregistered.
    const int32_t slot = owner != nullptr ? owner->GetCharaSlot() : -1;
    if (SlotInRange(slot)) g_demoSlots[slot] = this;
}

CAdvtsDemoController::~CAdvtsDemoController() {
    // Searching by address needs no owner and leaves alone an entry that a newer controller has
    // taken over.
    for (CAdvtsDemoController*& entry : g_demoSlots) {
        if (entry == this) entry = nullptr;
    }
}

CAdvtsDemoController* CAdvtsDemoController::GetSlot(int32_t slot) {
    return SlotInRange(slot) ? g_demoSlots[slot] : nullptr;
}

void CAdvtsDemoController::KeepLastFrame() {
    m_current = m_previous;
    // The copied frame would otherwise repeat its presses on each pass of a pass-through mode.
    m_current.triggerPressed = 0;
    m_current.pedalAPressed = 0;
    m_current.pedalBPressed = 0;
    m_current.extra1Pressed = 0;
    m_current.extra2Pressed = 0;
    m_current.specialPressed = 0;
}

void CAdvtsDemoController::ReadInput() {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    const int32_t slot = m_owner != nullptr ? m_owner->GetCharaSlot() : -1;
    // The computer also plays on when there is no sync block or the slot is outside 0 and 1.
    if (m_mode == ADVTS_DEMO_CPU || block == nullptr || !SlotInRange(slot)) {
        CCpuController::ReadInput();
        return;
    }
    const InputFrame& cabinet = block->slot[slot].input;
    KeepLastFrame();
    if (m_mode == ADVTS_DEMO_AIM) {
        m_current.x = cabinet.x;
        m_current.y = cabinet.y;
        m_current.onScreen = cabinet.onScreen;
    } else if (m_mode == ADVTS_DEMO_PEDALS) {
        m_current.pedalAPressed = cabinet.pedalAPressed;
        m_current.pedalAHeld = cabinet.pedalAHeld;
        m_current.pedalBPressed = cabinet.pedalBPressed;
        m_current.pedalBHeld = cabinet.pedalBHeld;
    }
}

void AdvtsSelectThinkProgram(TAdvtsGameExpScript* script, int32_t slot, int32_t program) {
    // The script calls this on every pass of a step; the comparison makes the table change only
    // once. The program is recorded after a controller was found, so a call made too early is
    // tried again on the next pass.
    if (script == nullptr || !SlotInRange(slot) || script->GetProgram(slot) == program) return;
    CAdvtsDemoController* controller = g_demoSlots[slot];
    if (controller == nullptr) return;
    if (CThinkBase* think = controller->GetThink()) think->SetTable(AdvtsThinkProgram(program));
    script->SetProgram(slot, program);
}
