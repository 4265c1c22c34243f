// The effect that hangs on a fighting character and is switched on and off
// by it: an endless draw task anchored on the character whose own state
// machine fades in (emitter 100), holds (200), fades out (300) and rests.
#pragma once

#include <cstdint>

#include "game/chara/effect_task/draw_task.h"
#include "game/fighter/state_machine/zp_state_machine.h"
#include "game/fighter/zp/zp_type_records.h"

class CZp;

class CZpEffect : public TDrawTaskEndless {
public:
    using Rec = CZpStateRec<CZpEffect>;
    enum : int32_t { kNone = 0, kStart, kLoop, kEnd, kOff };

    // Under the character, for the data set of the set-up's bank (none when
    // the bank is not cached: the task then shows nothing), anchored on it.
    CZpEffect(CZp* owner, LckDataSet* set, const ZpEffectSetup& setup);
    // Null when memory runs out.
    static CZpEffect* Create(CZp* owner, const ZpEffectSetup& setup);

    void Main() override;

    void SetOn() { m_on = 1; }
    void SetOff() { m_on = 0; }
    // Off at once, its wish off.
    void ForceOff();
    int32_t IsOn() const { return m_on; }
    // kStart..kOff by the running state's handlers, kNone before the first.
    int32_t GetStateNo() const;
    float GetTimer() const { return m_timer; }
    const ZpEffectSetup& GetSetup() const { return m_setup; }
    const CZpStateMachine<CZpEffect>& GetMachine() const { return m_machine; }

private:
    void StartInit();
    void StartExec();
    void StartExit();
    void LoopInit();
    void LoopExec();
    void LoopExit();
    void EndInit();
    void EndExec();
    void EndExit();
    void OffExec();
    static const Rec& StateRec(int32_t state);

    CZpStateMachine<CZpEffect> m_machine;
    int32_t m_on = 0;
    float m_timer = 0.0f;
    ZpEffectSetup m_setup;
};
