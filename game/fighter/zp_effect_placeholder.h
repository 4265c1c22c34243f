// Placeholder for the character effect task until it lands: a task under the
// character that keeps its set-up and the wanted state (on or off); forcing
// it off puts it in Off at once. It draws nothing.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/fighter/zp/zp_type_records.h"

class CZp;

class CZpEffect : public ApTask {
public:
    enum : int32_t { kNone = 0, kStart, kLoop, kEnd, kOff };

    CZpEffect(CZp* owner, const ZpEffectSetup& setup);
    // A new task under the character, null when memory runs out.
    static CZpEffect* Create(CZp* owner, const ZpEffectSetup& setup);

    void SetOn() { m_on = 1; }
    void SetOff() { m_on = 0; }
    void ForceOff() {
        m_on = 0;
        m_state = kOff;
    }
    int32_t IsOn() const { return m_on; }
    int32_t GetStateNo() const { return m_state; }
    const ZpEffectSetup& GetSetup() const { return m_setup; }

private:
    ZpEffectSetup m_setup;
    int32_t m_on = 0;
    int32_t m_state = kNone;
};
