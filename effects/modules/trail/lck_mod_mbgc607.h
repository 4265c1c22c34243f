// The view-colour module (type 607, tag "MBGC"): hands the render node's
// colour, packed, to the colour word of the runtime's current view.
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"

class LckModMBGC607 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 607;

    LckModMBGC607(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);

    void OnUpdate(LckMatrix* matrix, float step) override;
};

LCK_MODULE_ENTRY_DECLARE(LckModMBGC607)
