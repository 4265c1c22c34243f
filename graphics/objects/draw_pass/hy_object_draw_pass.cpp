// The object draw pass: per record the pass filter, texture offsets, table
// and slots, the draw word and the path; the render-state word is restored
// after the list.
#include "graphics/objects/draw_pass/hy_object_draw_pass.h"

#include "graphics/lib/draw/qv_tex_state.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/draw_pass/hy_object_draw_paths.h"
#include "graphics/objects/gl_state/hy_gl_state.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_draw_record.h"
#include "graphics/objects/render_attr/hy_render_state.h"
#include "graphics/objects/texture/hy_tex_image.h"
#include "graphics/objects/texture/hy_tex_unit.h"

namespace {

constexpr uint32_t kFlagStage3 = 1u << 3;
constexpr uint32_t kFlagAllPasses = (1u << 25) | (1u << 27);
// Slot n uses high bit 26 + n, so slot 5 takes bit 31, the last one in the word.
constexpr int32_t kBoundSlots = 6;
constexpr uint32_t kSlotBitsHigh = 0x3Fu << 26;  // shader-mask high bits 26-31

// Slots 0 to 5 to the extra samplers; high bit 26 + n for each bound one.
void BindSlots(const HyDrawRecord* record) {
    uint32_t bits = 0;
    for (int32_t n = 0; n < kBoundSlots; ++n) {
        const HyTexUnit* unit = record->textureSlots[n];
        const HyTexGLRecord* gl = unit != nullptr ? unit->GetGLRecord() : nullptr;
        // A slot without a GL record leaves its sampler as it was and its bit clear.
        if (gl == nullptr) continue;
        qvTexSetExtraSampler(n, gl->name);
        bits |= 1u << (26 + n);
    }
    if (bits != 0) HyShaderMaskSet(~0u, ~0u, 0, bits);
}

// The context's bits sit at 58 to 63, which are bits 26 to 31 of the high word, the ones BindSlots
// sets. With context bit 26 set, a record that binds slot 0 is therefore not drawn.
bool ContextMasksRecord(const HyDrawContext* context) {
    return context != nullptr && (HyShaderMaskGet() & context->GetShaderMaskHigh()) != 0;
}

}  // namespace

// Gives the pass bits to draw with, 0 meaning skip the record. Without flags, the model's opaque
// part goes in pass 1 and its translucent part in pass 2. Flag bit 3 moves the whole model to pass
// 2, bit 25 or 27 moves it to pass 1, and with both kinds set it is drawn whole in each.
uint32_t HyObjectDrawPassBits(int32_t pass, uint32_t f, uint32_t m) {
    switch (pass) {
        case 1:
            if ((f & kFlagAllPasses) != 0) return HY_PASS_MASK;
            return (f & kFlagStage3) != 0 ? 0 : (m & HY_PASS_OPAQUE);
        case 2:
            if ((f & kFlagStage3) != 0) return HY_PASS_MASK;
            return (f & kFlagAllPasses) != 0 ? 0 : (m & HY_PASS_TRANSLUCENT);
        default:
            // Other pass numbers ignore the packet's flags and keep the model's own bits.
            return m & HY_PASS_MASK;
    }
}

// The order of the tests is the precedence: morph motion, then morph, then the instance words,
// then the plain paths. A record with both a morph and instance matrices thus takes a morph path.
// A blend motion counts only beside a base motion.
HyObjectDrawPath HyObjectDrawPathOf(const HyDrawRecord* r) {
    const HyDrawBlock& b = r->block;
    const bool own = r->ownNodeMatrices != nullptr;
    const bool noMotion = b.motion == nullptr;
    const bool blend = b.blendMotion != nullptr;
    if (b.morphMotion != nullptr) {
        if (own) return HY_DRAW_PATH_MORPH_MOTION_OWN;
        if (noMotion) return HY_DRAW_PATH_MORPH_MOTION_BASE;
        return blend ? HY_DRAW_PATH_MORPH_MOTION_BLEND : HY_DRAW_PATH_MORPH_MOTION_MOTION;
    }
    if (b.morph != nullptr) {
        if (own) return HY_DRAW_PATH_NONE;
        if (noMotion) return HY_DRAW_PATH_MORPH_BASE;
        return blend ? HY_DRAW_PATH_MORPH_BLEND : HY_DRAW_PATH_MORPH_MOTION;
    }
    if (r->words.wordC != nullptr) return HY_DRAW_PATH_NONE;
    // Tested before the matrices because the per-instance path applies those as well.
    if (r->words.motions != nullptr || r->words.frames != nullptr) return HY_DRAW_PATH_PER_INSTANCE;
    if (r->words.matrices != nullptr) return HY_DRAW_PATH_INSTANCES;
    if (own) return HY_DRAW_PATH_OWN_MATRICES;
    if (noMotion) return HY_DRAW_PATH_BASE;
    return blend ? HY_DRAW_PATH_BLEND : HY_DRAW_PATH_MOTION;
}

void HyObjectDrawPass(HyDrawPacket* packet, HyDrawContext* context, int32_t pass) {
    if (packet == nullptr) return;
    const uint32_t savedState = HyRenderStateGet();
    for (const HyDrawRecord* r = static_cast<const HyDrawRecord*>(packet->userData); r != nullptr;
         r = r->next) {
        const QvObject* model = r->block.model != nullptr ? r->block.model->GetModelObject() : nullptr;
        if (model == nullptr) continue;
        const uint32_t d = HyObjectDrawPassBits(pass, packet->flags, model->flags & HY_PASS_MASK);
        if (d == 0) continue;
        // Replaces just the pass bits and keeps the rest of the state word.
        HyRenderStateSetMask(~HY_PASS_MASK, d);

        for (int32_t i = 0; i < HY_TEX_OFFSET_COUNT; ++i) {
            HyGLStateSetOffset(i, r->block.texOffsetU[i], r->block.texOffsetV[i]);
        }
        // Has to precede the mask test, which looks at the bits set here.
        BindSlots(r);
        if (!ContextMasksRecord(context)) {
            HySetDrawWord(r->block.copyFlag != 0 ? 1 : 0);
            HyObjectDrawRecord(r, HyObjectDrawPathOf(r), packet, context);
        }
        // Runs for skipped draws too, so that one record's slot bits do not reach the next.
        HyShaderMaskSet(~0u, ~kSlotBitsHigh, 0, 0);
    }
    // A keep mask of 0 discards the whole word, so the saved one returns exactly.
    HyRenderStateSetMask(0, savedState);
}
