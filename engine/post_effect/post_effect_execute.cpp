// The frame's post-effect lists: glare chain, afterimage, screen filter and
// the sprite-pass preview, each a quad drawn with one program record into
// its pass.
#include <GL/gl.h>

#include "engine/post_effect/post_effect.h"
#include "engine/post_effect/post_effect_slots.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "graphics/lib/draw/qv_prim.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

namespace {

// As unsigned 16-bit values these are 65534 for the effects and 65535 for the afterimage, the top
// of the range.
constexpr uint16_t kEffectPriority = uint16_t(-2);
constexpr uint16_t kAfterimagePriority = uint16_t(-1);
constexpr int32_t kRepeatBoth = 3;
constexpr int32_t kAdditive = 4;

// Counting on from 5, the glare passes are 5 to 8 and the filter passes 9 to 11.
// PostEffect_ComputeOutputPass returns 8 and 11 as plain numbers, so the two must change together.
enum : int32_t { kGlare1 = 5, kGlare2, kGlare3, kGlare4, kEffect1, kEffect2, kEffect3 };

// The surfaces and the quad are borrowed; queueing a list frees none of them.
struct ListDesc {
    int32_t pass;
    HyTexSurface* texture;
    int32_t slot;            // program record; -1: none
    const PostEffectQuad* quad;
    int32_t type, translucent;
    HyTexSurface* extra[2];  // texture slots 0 and 1 (units 4 and 5)
    int32_t extraCount;
    int32_t modeA;           // -1: the context's own
    int32_t modeB;           // -1: the context's own
    uint16_t priority;
};

// One list in its pass, with the pass's priority and matrix as they were
// afterwards.
void Queue(const ListDesc& d) {
    HyDrawContext* context = RenderPassMgr_SetCurrent(d.pass);
    if (context == nullptr) return;
    // The priority is saved by hand and the matrix through the context's stack. Both are put back
    // even when HyPrimBegin refuses, because the restoring lines stand outside that branch.
    const uint16_t priority = context->CurrentAttr()->priority;
    context->WritableAttr()->priority = d.priority;
    context->PushMatrix();
    context->LoadMatrix(kQvMtxIdentity.m);
    if (HyPrimBegin() == 1) {
        HyPrimSetType(d.type, d.translucent);
        if (d.texture != nullptr) HyPrimSetTexture(d.texture);
        // Extra textures take slots 0 and 1, after which the number of stages is set to match.
        for (int32_t k = 0; k < d.extraCount; ++k) HyPrimSetTextureN(d.extra[k], k);
        if (d.extraCount > 0) HyPrimSetTexStage(d.extraCount);
        if (d.modeA >= 0) HyPrimSetModeA(d.modeA);
        if (d.modeB >= 0) HyPrimSetModeB(d.modeB);
        if (d.slot >= 0) HyPrimSetParams(PostEffect_GetProgram(d.slot));
        HyPrimAddBatch(*d.quad, 4, 4, nullptr);
        HyPrimEnd();
    }
    context->PopMatrix();
    context->WritableAttr()->priority = priority;
}

// The settings shared by the program-driven lists: no extra textures, mode A left to the context,
// repeat in both directions and the common effect priority. Callers change single fields on the
// returned copy.
ListDesc Effect(int32_t pass, HyTexSurface* texture, int32_t slot, const PostEffectQuad* quad,
                int32_t translucent) {
    return {pass, texture, slot, quad, 21, translucent, {nullptr, nullptr}, 0, -1, kRepeatBoth, kEffectPriority};
}

ListDesc WithExtras(ListDesc d, HyTexSurface* a, HyTexSurface* b, int32_t count) {
    d.extra[0] = a;
    d.extra[1] = b;
    d.extraCount = count;
    return d;
}

// The "Game" picture goes through the bright-area program into pass 5, is blurred horizontally
// into 6 and vertically into 7, and is then combined with the untouched "Game" picture in 8. Each
// list reads the target of the one before, so the order matters. The first three use the 256 x 256
// quad and the last one the layout size.
void QueueGlare(const PostEffectManager* m) {
    PeSetUpPasses(m, 0, kGlare1, kGlare4);
    const PostEffectQuad* a = &m->quadA;
    Queue(Effect(kGlare1, RenderPassMgr_GetTexture(RENDER_PASS_GAME), PE_SLOT_BRIGHT_AREA, a, 0));
    Queue(Effect(kGlare2, RenderPassMgr_GetTexture(kGlare1), PE_SLOT_GLARE_BLUR_H, a, 0));
    Queue(Effect(kGlare3, RenderPassMgr_GetTexture(kGlare2), PE_SLOT_GLARE_BLUR_V, a, 0));
    Queue(WithExtras(Effect(kGlare4, RenderPassMgr_GetTexture(RENDER_PASS_GAME),
                            PE_SLOT_GLARE_COMPOSE, &m->quadB, 0),
                     RenderPassMgr_GetTexture(kGlare3), nullptr, 1));
}

// The previous "Game" picture laid over this one with the weight as alpha
// (the blend mode ends as alpha blending).
void QueueAfterimage(const PostEffectManager* m) {
    // A weight of 0.5 gives 127 (0x7F), and so the colour 0x7FFFFFFF. Weights belong in 0 to 1:
    // the mask keeps only the low eight bits, so 1.5 would give 382 and wrap to 126.
    const uint32_t alpha = uint32_t(m->afterimage * 255.0f) & 0xFF;
    // A private copy of the layout quad, so that quadB keeps its white corners for the other
    // lists.
    PostEffectQuad quad;
    for (int32_t i = 0; i < 4; ++i) {
        quad[i] = m->quadB[i];
        quad[i].colour = alpha << 24 | 0xFFFFFFu;
    }
    HyTexSurface* previous =
        RenderPassMgr_GetCopyTexture(0) != nullptr ? RenderPassMgr_GetGameTexture() : nullptr;
    Queue({RENDER_PASS_GAME, previous, -1, &quad, 3, 1, {nullptr, nullptr}, 0, 3, -1,
           kAfterimagePriority});
}

void QueueFilter(const PostEffectManager* m) {
    PeSetUpPasses(m, 0, kEffect1, kEffect3);
    // With glare on, the filter works on the combined glare picture, which is why the glare chain
    // has to be queued first.
    HyTexSurface* source = RenderPassMgr_GetTexture(m->glareWord != -1 ? kGlare4 : RENDER_PASS_GAME);
    HyTexSurface* depth = RenderPassMgr_GetTexture2(RENDER_PASS_GAME);
    const PostEffectQuad* a = &m->quadA;
    const PostEffectQuad* b = &m->quadB;
    // Indexed by filter mode. Modes and slots agree only up to 3: the Gaussian takes two slots, so
    // the Laplacian is mode 6 but slot 7. The -1 entries stand for modes that have their own case
    // below.
    static const int32_t kSingleSlot[] = {PE_SLOT_MONOCHROME, PE_SLOT_SEPIA, PE_SLOT_SOLARIZATION,
                                          PE_SLOT_POSTERIZATION, -1, -1, PE_SLOT_LAPLACIAN};
    switch (m->mode) {
        case PE_MODE_MONOCHROME:
        case PE_MODE_SEPIA:
        case PE_MODE_SOLARIZATION:
        case PE_MODE_POSTERIZATION:
        case PE_MODE_LAPLACIAN:
            Queue(Effect(kEffect3, source, kSingleSlot[m->mode], b, 1));
            break;
        case PE_MODE_GAUSS:
            // The blur is split into a horizontal step at 256 x 256 and a vertical step at layout
            // size. Whatever the mode, the last list goes to pass 11, the one reported as the
            // output.
            Queue(Effect(kEffect2, source, PE_SLOT_GAUSS_H, a, 1));
            Queue(Effect(kEffect3, RenderPassMgr_GetTexture(kEffect2), PE_SLOT_GAUSS_V, b, 1));
            break;
        case PE_MODE_DOF: {
            // Passes 9 and 10 make a blurred copy of the source; the last list then gives the
            // program the sharp source, the depth and that blurred copy together.
            Queue(Effect(kEffect1, source, PE_SLOT_DOF_BLUR_H, a, 1));
            Queue(Effect(kEffect2, RenderPassMgr_GetTexture(kEffect1), PE_SLOT_DOF_BLUR_V, a, 1));
            ListDesc d = WithExtras(Effect(kEffect3, source, PE_SLOT_DOF, b, 1), depth,
                                    RenderPassMgr_GetTexture(kEffect2), 2);
            d.modeA = kAdditive;
            Queue(d);
            break;
        }
        case PE_MODE_EDGE: {
            qvDrawSetDepthFunc(GL_LEQUAL);
            // The edge program reads the source and the depth alone, so the depth texture fills
            // both extra slots.
            ListDesc d = WithExtras(Effect(kEffect3, source, PE_SLOT_EDGE, b, 1), depth, depth, 2);
            d.modeA = kAdditive;
            Queue(d);
            break;
        }
        case PE_MODE_FOCUS_BLUR: {
            Queue(Effect(kEffect1, source, PE_SLOT_FOCUS_BLUR_H, a, 1));
            Queue(Effect(kEffect2, RenderPassMgr_GetTexture(kEffect1), PE_SLOT_FOCUS_BLUR_V, a, 1));
            HyTexSurface* first = m->glareWord != -1 ? RenderPassMgr_GetTexture(kGlare4) : depth;
            Queue(WithExtras(Effect(kEffect3, source, PE_SLOT_FOCUS_BLUR, b, 1), first,
                             RenderPassMgr_GetTexture(kEffect2), 2));
            break;
        }
        default:  // no such filter: nothing is drawn
            break;
    }
}

}  // namespace

void PostEffect_Execute() {
    PostEffectManager* m = PostEffect_Get();
    if (m == nullptr) return;
    // Each queued list switches the current pass, so the caller's pass is remembered here and set
    // again at the end.
    const int32_t current = RenderPassMgr_GetCurrentIndex();
    if (m->glareWord != -1) QueueGlare(m);
    // Blends into the "Game" pass itself, so it needs no output pass of its own.
    if (m->afterimage > 0.0f) QueueAfterimage(m);
    if (m->filterSwitch != 0) QueueFilter(m);
    // The sprite-pass preview shows the glare pass's picture: without the
    // glare chain that target is never drawn and would lay a dark square
    // over the screen's corner.
    if (m->glareWord != -1) {
        Queue(Effect(RENDER_PASS_SPRITE, RenderPassMgr_GetTexture(kGlare4), PE_SLOT_GAUSS_H, &m->quadA, 1));
    }
    // Stored once per call, so readers of the output pass see the choice that goes with the lists
    // just queued. A filter mode above 8 draws nothing, and the result then falls back to the
    // glare or "Game" pass.
    m->outputPass = PostEffect_ComputeOutputPass();
    RenderPassMgr_SetCurrent(current);
}
