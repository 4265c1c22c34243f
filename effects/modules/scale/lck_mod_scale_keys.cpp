// Keyed scale modules (48 to 50) over the shared key walk.
#include "effects/modules/scale/lck_scale_modules.h"
#include "framework/core/object.h"

namespace {

// Start factors of LckModMSAG50 only.
constexpr LckVec3 kScaleKeyedNothing = {0.0f, 0.0f, 0.0f, 0.0f};
// Serves in two roles: start factors for the goal modules 48 and 49, but start rate for
// LckModMSAG50.
constexpr LckVec3 kScaleKeyedUnit = {1.0f, 1.0f, 1.0f, 0.0f};

}  // namespace

LckModMSGO48::LckModMSGO48(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckGoalWalkModule(effect, emitter, slot, PlMakeTag("MSGO"), false, kScaleKeyedUnit) {}

LckModMSGO49::LckModMSGO49(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckRandomGoalWalkModule(effect, emitter, slot, PlMakeTag("MSGO"), kScaleKeyedUnit) {}

// The order of the last two arguments matters: start factors, then start rate. Swapped, the leaf
// would begin at full size with its rates easing up from 0.
LckModMSAG50::LckModMSAG50(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckRateWalkModule(effect, emitter, slot, PlMakeTag("MSAG"), kScaleKeyedNothing, kScaleKeyedUnit) {}

LCK_MODULE_ENTRY_DEFINE(LckModMSGO48)
LCK_MODULE_ENTRY_DEFINE(LckModMSGO49)
LCK_MODULE_ENTRY_DEFINE(LckModMSAG50)
