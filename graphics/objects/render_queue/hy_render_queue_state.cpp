/*
 * Applies one queue entry's state and tracks in g_effectActive whether the previous entry was an
 * effect draw. Runs of effect entries share a single start step, and the first ordinary entry
 * after a run ends it.
 */
#include "graphics/objects/render_queue/hy_render_queue_state.h"

#include <GL/gl.h>

#include "effects/base/view/lck_view.h"
#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/draw/qv_tex_state.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/gl_state/hy_gl_state.h"
#include "graphics/objects/render_queue/hy_effect_drawing.h"
#include "graphics/objects/render_queue/hy_render_queue.h"

namespace {

int32_t g_effectActive = 0;
constexpr int32_t kShaderSlots = 20;

// What effect drawing expects to find: no per-role uniforms, all colour
// channels, depth test and writes with GL_LEQUAL in both primitive sets.
void ResetEffectDrawing() {
    for (int32_t role = 0; role < kShaderSlots; ++role) qvTexSetRoleOffsetOverride(role, 0, 0.0f, 0.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    qvDrawSetDepthWrite(1);
    qvDrawSetDepthFunc(GL_LEQUAL);
    qvDrawSetAlphaWrite(1);
    qvPolySetDepthWrite(1);
    qvPolySetDepthFunc(GL_LEQUAL);
    qvPolySetAlphaWrite(1);
}

}  // namespace

void HyRenderQueueApplyEntry(const HyRenderQueueEntry& entry) {
    HyDrawContext* context = HyRenderQueueGetContext();
    if (context != nullptr) {
        context->ApplyAttr(entry.attr);
        context->ApplyLights(entry.light, HY_LIGHT_MASK_ALL);
        context->ApplyUniforms(entry.uniforms);
    }
    if (entry.effectDraw == 0) {
        if (g_effectActive != 0) {
            // ResetEffectDrawing sets GL directly, so the general state's valid mark is dropped
            // once when a run ends. For effectDraw values 0, 1, 1, 0 this happens at the fourth
            // entry, and drawingBegins runs only at the second.
            HyGLStateClearValid(HY_GL_STATE_GENERAL_VALID);
            g_effectActive = 0;
        }
        return;
    }
    HyGLStateApply();
    if (context != nullptr) context->ForgetAppliedAttr();
    if (g_effectActive == 0) {
        if (HyGetEffectDrawing().drawingBegins != nullptr) HyGetEffectDrawing().drawingBegins();
        if (context != nullptr && context->GetView() != nullptr) {
            context->ApplyProjUnits(context->GetView()->projUnitCount);
        }
        g_effectActive = 1;
    }
    // Repeated for each effect entry, not just the first of a run, because the effect drawn before
    // may have left other masks or depth settings.
    ResetEffectDrawing();
}
