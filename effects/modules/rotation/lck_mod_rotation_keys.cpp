// Keyed rotation modules (28 to 30) over the shared key walk.
#include "effects/modules/rotation/lck_rotation_modules.h"
#include "framework/core/object.h"

namespace {

// Starting angles of all three modules; LckModMSAG30 adds its steps to them.
constexpr LckAngles kKeyedNoTurn = {0, 0, 0, 0};
constexpr LckVec3 kKeyedNoRate = {0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

// The true keeps the module applying after a stop; LckModMSGO48 passes false in the same place.
LckModMRGO28::LckModMRGO28(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckGoalWalkModule(effect, emitter, slot, PlMakeTag("MRGO"), true, kKeyedNoTurn) {}

LckModMRGO29::LckModMRGO29(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckRandomGoalWalkModule(effect, emitter, slot, PlMakeTag("MRGO"), kKeyedNoTurn) {}

// The start angles come before the start rate. With a start rate of 0, the first move eases up
// from rest.
LckModMSAG30::LckModMSAG30(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckRateWalkModule(effect, emitter, slot, PlMakeTag("MSAG"), kKeyedNoTurn, kKeyedNoRate) {}

LCK_MODULE_ENTRY_DEFINE(LckModMRGO28)
LCK_MODULE_ENTRY_DEFINE(LckModMRGO29)
LCK_MODULE_ENTRY_DEFINE(LckModMSAG30)
