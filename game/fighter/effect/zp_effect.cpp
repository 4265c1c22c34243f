// The character effect task's states.
#include "game/fighter/effect/zp_effect.h"


#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_frame_step.h"

namespace {

constexpr int32_t kFadeInEmitter = 100;
constexpr int32_t kLoopEmitter = 200;
constexpr int32_t kFadeOutEmitter = 300;

}  // namespace

// The table is indexed by the state number, so its rows must stay in the order of the enum. A
// number outside kStart to kOff gives the empty kNone row.
const CZpEffect::Rec& CZpEffect::StateRec(int32_t state) {
    static const Rec kStates[5] = {
        Rec::NoState(),
        {"CZpEffect::Start", 1, nullptr, &CZpEffect::StartInit, &CZpEffect::StartExec, &CZpEffect::StartExit, 1, 0},
        {"CZpEffect::Loop", 1, nullptr, &CZpEffect::LoopInit, &CZpEffect::LoopExec, &CZpEffect::LoopExit, 1, 0},
        {"CZpEffect::End", 1, nullptr, &CZpEffect::EndInit, &CZpEffect::EndExec, &CZpEffect::EndExit, 1, 0},
        {"CZpEffect::Off", 1, nullptr, nullptr, &CZpEffect::OffExec, nullptr, 1, 0},
    };
    return kStates[state >= kStart && state <= kOff ? state : kNone];
}

CZpEffect::CZpEffect(CZp* owner, LckDataSet* set, const ZpEffectSetup& setup)
    : TDrawTaskEndless(owner, set, setup.effect, owner), m_machine(this), m_setup(setup) {}

CZpEffect* CZpEffect::Create(CZp* owner, const ZpEffectSetup& setup) {
    return new CZpEffect(owner, CZp::CachedDataSet(setup.bank), setup);
}

void CZpEffect::Main() { m_machine.Step(); }

void CZpEffect::ForceOff() {
    // The wish must be cleared along with the switch, or OffExec would see 1 and start the effect
    // again.
    m_on = 0;
    m_machine.Switch(StateRec(kOff));
}

// Finds the number by comparing the machine's current state with each table row; the machine
// itself does not hand out the number.
int32_t CZpEffect::GetStateNo() const {
    for (int32_t state = kStart; state <= kOff; ++state) {
        if (m_machine.GetCurrentId() != 0 && m_machine.IsCurrent(StateRec(state))) return state;
    }
    return kNone;
}

void CZpEffect::StartInit() {
    m_holder.StartEmitter(kFadeInEmitter, 1);
    m_timer = 0.0f;
}

void CZpEffect::StartExec() {
    m_timer += ZpFrameAdvance();
    if (m_timer > m_setup.fadeIn) m_machine.Switch(StateRec(kLoop));
    // Requested after the loop switch, so when the fade-in runs out in the same step as the wish
    // goes off, the fade-out is the last request.
    if (m_on == 0) m_machine.Switch(StateRec(kEnd));
}

void CZpEffect::StartExit() { m_holder.PauseEmitter(kFadeInEmitter); }

void CZpEffect::LoopInit() { m_holder.StartEmitter(kLoopEmitter, 1); }

void CZpEffect::LoopExec() {
    if (m_on == 0) m_machine.Switch(StateRec(kEnd));
}

void CZpEffect::LoopExit() { m_holder.PauseEmitter(kLoopEmitter); }

void CZpEffect::EndInit() {
    m_holder.StartEmitter(kFadeOutEmitter, 1);
    m_timer = 0.0f;
}

// The wish is not read here: an effect switched on during its fade-out finishes it, reaches Off,
// and OffExec then starts it from the beginning. The comparison is strict, so with fadeOut 10 and
// an advance of 1 the switch comes at the 11th step.
void CZpEffect::EndExec() {
    m_timer += ZpFrameAdvance();
    if (m_timer > m_setup.fadeOut) m_machine.Switch(StateRec(kOff));
}

void CZpEffect::EndExit() { m_holder.PauseEmitter(kFadeOutEmitter); }

void CZpEffect::OffExec() {
    if (m_on == 1) m_machine.Switch(StateRec(kStart));
}
