// Stands in for the module classes whose families have not landed: a class
// per registered id with that id, its tag and the base's empty operations,
// so that every id of the catalogue registers. Each family removes its lines
// from the table of module_pending_placeholder.cpp.
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"

template <uint32_t Id, uint32_t Tag>
class LckModPending : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = Id;
    LckModPending(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
        : LckModFrame(effect, emitter, slot, Tag) {}
};

#define LCK_MODULE_PENDING(cls, id, tag)                    \
    using cls = LckModPending<id, PlMakeTag(tag)>;          \
    LCK_MODULE_ENTRY_DEFINE(cls)
