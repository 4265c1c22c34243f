// Frames that repeat the last: the record of what every pass would draw,
// compared with the last drawn frame's.
#include <GL/gl.h>

#include "engine/post_effect/post_effect.h"
#include "engine/render_pass/render_pass_internal.h"
#include "engine/shader_startup/std_shader_build.h"
#include "framework/app/screen_mode.h"
#include "framework/app/window_exposed.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "graphics/lib/gl/qv_tex_generation.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/draw_context/hy_frame_record.h"
#include "graphics/objects/render_attr/hy_render_state.h"

namespace {

struct RepeatState {
    int32_t on = 0;
    int32_t equalDrawn = 0;  // drawn frames in a row whose record equals the one before
    int32_t repeat = 0;      // this frame was left out
    HyFrameRecord last;
    HyFrameRecord now;
};

RepeatState g_repeat;

// A pass drawing into textures changes what later frames read.
bool DrawsIntoTextures(const RenderPassManager* m, int32_t n) {
    const RenderPass& p = m->passes[n];
    if (p.context == nullptr || p.context->PacketCount() == 0) return false;
    if (p.texture != nullptr || p.texture2 != nullptr) return true;
    return n == RENDER_PASS_GAME &&
           (m->gameColour[0] != nullptr || m->gameColour[1] != nullptr || m->gameDepth != nullptr);
}

// Everything this frame's passes would draw; false when some of it cannot be
// told from records.
bool RecordPasses(const RenderPassManager* m, HyFrameRecord* record) {
    if (m->copyRequest != 0 || qvDebugTextQueued() != 0) return false;
    for (int32_t n = 0; n < RENDER_PASS_COUNT; ++n) {
        if (DrawsIntoTextures(m, n)) return false;
        const bool ready = RenderPassMgr_IsReady(n);
        record->AddValue(ready);
        if (ready && m->passes[n].context->RecordFrame(record) == 0) return false;
    }
    record->AddValue(PostEffect_ComputeOutputPass());
    record->AddValue(m->compositeColour);
    record->AddValue(m->fadeOn);
    if (m->fadeOn != 0) {
        record->AddValue(uint32_t(m->fadeLevel * 255.0f) & 0xFF);
        record->AddValue(m->fadeColour);
    }
    record->AddValue(HyRenderStateGet());
    record->AddValue(qvTexGeneration());
    // A standard-shader variant built since may draw a list another way.
    record->AddValue(StdShader_GetBuiltCount());
    record->AddValue(StdShader_GetWarmedCount());
    int32_t size[2] = {0, 0};
    ScreenModeGetSize(&size[0], &size[1]);
    record->AddValue(size);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    record->AddValue(viewport);
    GLfloat clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    record->AddValue(clear);
    return true;
}

}  // namespace

void RenderPassMgr_SetRepeatSkip(int32_t on) {
    g_repeat.on = on != 0 ? 1 : 0;
    g_repeat.equalDrawn = 0;
    g_repeat.last.Clear();
}

int32_t RenderPassMgr_TakeFrameRepeat() {
    const int32_t repeat = g_repeat.repeat;
    g_repeat.repeat = 0;
    return repeat;
}

bool RenderPassRepeatsLastFrame(const RenderPassManager* m) {
    g_repeat.repeat = 0;
    if (g_repeat.on == 0) return false;
    g_repeat.now.Clear();
    const bool exposed = PlWindowTakeExposed() != 0;
    if (!RecordPasses(m, &g_repeat.now)) {
        g_repeat.equalDrawn = 0;
        g_repeat.last.Clear();
        return false;
    }
    if (exposed || !g_repeat.now.SameAs(g_repeat.last)) {
        g_repeat.equalDrawn = 0;
        g_repeat.last.Swap(g_repeat.now);
        return false;
    }
    // Two drawn frames alike: the GL state they leave is what this frame
    // would start from, so its picture is theirs.
    if (g_repeat.equalDrawn == 0) {
        g_repeat.equalDrawn = 1;
        return false;
    }
    g_repeat.repeat = 1;
    return true;
}
