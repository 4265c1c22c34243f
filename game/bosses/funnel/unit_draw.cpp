/*
 * Draws one model in the game pass and again for each of two shadow slots that accept it as a
 * caster, then puts back the draw context that was current on entry.
 */
#include "game/bosses/funnel/unit_draw.h"

#include <cstdint>

#include "engine/render_pass/render_pass_mgr.h"
#include "engine/shadow/shadow_mgr.h"
#include "game/chara/model_obj/model_obj.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {

constexpr uint32_t kUnitShadowFlag = 0x200000;
constexpr int32_t kUnitShadowPass0 = 1;

}  // namespace

void BossUnitDrawModel(CModelObj* model, int32_t lightSet) {
    HyDrawContext* before = HyDrawContextGetCurrent();
    const QvMatrix& at = model->GetMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    // Elements 12 to 14 hold the matrix's translation, so the light is taken at the model's
    // position.
    LightEnv_ApplyToPass(RENDER_PASS_GAME, lightSet, at.m[12], at.m[13], at.m[14]);
    model->Draw();
    for (int32_t slot = 0; slot < 2; ++slot) {
        if (ShadowMgr_IsCaster(RENDER_PASS_GAME, slot) == 0) continue;
        HyDrawContext* pass = RenderPassMgr_SetCurrent(kUnitShadowPass0 + slot);
        HyRenderAttr* attr = pass != nullptr ? pass->WritableAttr() : nullptr;
        // Raised for this draw only, since the attribute outlives the call.
        if (attr != nullptr) attr->flags |= kUnitShadowFlag;
        model->Draw();
        if (attr != nullptr) attr->flags &= ~kUnitShadowFlag;
    }
    HyDrawContextSetCurrent(before);
}
