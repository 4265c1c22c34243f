// The base of the rotation and scale modules: a value (angles or factors)
// applied to the leaf matrix right after each update while the module is
// applying; the common end of a window keeps it applied only under record
// flag 0x02. Mode-word bit 0 marks a module that has had one update.
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"

template <class V, void (*Apply)(LckMatrix*, const V*, const LckMatrix*)>
class LckHeldValueModule : public LckModFrame {
public:
    void OnAfterEnd(LckMatrix*, float) override { KeepOrDropValue(); }
    void OnApply(LckMatrix* matrix, float) override {
        if (matrix == nullptr || !IsApplying() || (!m_applyWhileStopped && IsStopped())) return;
        Apply(matrix, &m_held, nullptr);
    }

protected:
    // applyWhileStopped: false for the keyed classes that apply nothing once
    // their walk has stopped.
    LckHeldValueModule(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag,
                       bool applyWhileStopped, const V& start)
        : LckModFrame(effect, emitter, slot, tag), m_held(start), m_applyWhileStopped(applyWhileStopped) {}
    bool UpdatedOnce() const { return (m_word & kUpdatedOnce) != 0; }
    void MarkUpdated() { m_word |= kUpdatedOnce; }

    V m_held;

private:
    static constexpr uint16_t kUpdatedOnce = 0x01;
    bool m_applyWhileStopped;
};
