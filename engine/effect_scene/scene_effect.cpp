/*
 * Thin forwards from game code to the effect runtime; the one addition is the null check on the
 * placement matrix.
 */
#include "engine/effect_scene/scene_effect.h"

#include "effects/base/maths/lck_matrix.h"
#include "effects/runtime/effect/lck_draw_hook.h"

CSceneEffect::CSceneEffect() : LckEffect(1.0f) {}

CSceneEffect::~CSceneEffect() = default;

int32_t CSceneEffect::Bind(LckDataSet* set, uint32_t index, LckNode* user, LckModuleRegistry* registry) {
    return LckEffect::Bind(set, index, user, registry);
}

void CSceneEffect::SetMatrix(const LckMatrix* matrix) {
    // A null matrix leaves the last placement in force.
    if (matrix != nullptr) LckMtxCopy(World(), matrix);
}

void CSceneEffect::Draw() { LckDrawHookQueue(this); }

void CSceneEffect::Advance(float step) { LckEffect::Advance(step); }
