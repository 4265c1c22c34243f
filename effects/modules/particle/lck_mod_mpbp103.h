// The billboard particle emitter (type 103, tag "MPBP"): type 101's system
// whose particles follow the leaf's full matrix or stay in the world, move
// in the update pass and are drawn as one billboard each.
#pragma once

#include "effects/modules/particle/lck_mod_mpbe101.h"

class LckModMPBP103 : public LckModMPBE101 {
public:
    static constexpr uint32_t kTypeId = 103;

    LckModMPBP103(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);

    void OnBegin(LckMatrix* matrix, float step) override;
    // Spawns whole bursts, then moves, ages and writes every billboard.
    void OnUpdate(LckMatrix* matrix, float step) override;
    // Submits the billboards.
    void OnDraw(LckMatrix* matrix, float step) override;

    // Moves, ages and writes the particle's billboard; false when it died.
    bool Step(LckParticle* particle, const LckMatrix* matrix, float step);

    const LckBillboard* Billboards() const { return m_billboards; }
    uint32_t BillboardCount() const { return m_billboardCount; }

private:
    LckVec3 m_leafScale = {1.0f, 1.0f, 1.0f, 0.0f};
};

LCK_MODULE_ENTRY_DECLARE(LckModMPBP103)
