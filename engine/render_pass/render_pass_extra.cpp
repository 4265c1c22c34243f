// Render-pass manager operations without callers in the game.
#include "engine/render_pass/render_pass_internal.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_target/hy_render_target.h"
#include "graphics/objects/screen/hy_screen.h"

// Index of "UIEnv" in the manager's pass name list.
constexpr int32_t kUIEnvPass = 15;

int RenderPassMgr_ReleaseTargetsEx(int32_t n, int32_t flag) {
    RenderPassManager* m = g_renderPassMgr;
    if (m == nullptr) return 0;
    if (n != RENDER_PASS_GAME) return RenderPassMgr_ReleaseTargets(n);
    // With flag 0 the "Game" buffers stay as they are and the call still answers 1.
    if (flag != 0) {
        RenderPassReleaseTexture(&m->gameDepth);
        for (int32_t i = 0; i < 2; ++i) {
            RenderPassReleaseTexture(&m->gameColour[i]);
            RenderPassDeleteHolder(&m->gameHolder[i]);
        }
        // Pass 4 only borrows the "Game" buffers released above, so its pointers must be cleared
        // too or they would dangle.
        m->passes[RENDER_PASS_GAME].texture = m->passes[RENDER_PASS_GAME].texture2 = nullptr;
        m->passes[RENDER_PASS_GAME].holder = nullptr;
        // With -1, RenderPassMgr_GetGameTexture and RenderPassMgr_GetPrevGameTexture return null
        // instead of indexing the released pair.
        m->flipIndex = -1;
    }
    return 1;
}

void RenderPassMgr_CopyFrameBuffer(int32_t n) {
    if (g_renderPassMgr == nullptr || n < 0 || n > 1) return;
    HyCopyToTexture(g_renderPassMgr->copyTargets[n].texture);
}

void RenderPassMgr_ReleaseCopyTarget(int32_t n) {
    RenderPassManager* m = g_renderPassMgr;
    if (m == nullptr) return;
    for (int32_t i = 0; i < 2; ++i) {
        // -1 selects both targets; a number other than -1, 0 or 1 matches neither and releases
        // nothing.
        if (n != -1 && n != i) continue;
        RenderPassReleaseTexture(&m->copyTargets[i].texture);
        m->copyTargets[i].width = m->copyTargets[i].height = 0;
    }
}

void RenderPassMgr_CreateCopyTarget(int32_t n, int32_t width, int32_t height) {
    RenderPassManager* m = g_renderPassMgr;
    if (m == nullptr || n < 0 || n > 1) return;
    // Frees the old texture before its pointer is overwritten. The range check above keeps -1 from
    // getting here, where it would release both targets.
    RenderPassMgr_ReleaseCopyTarget(n);
    m->copyTargets[n].width = uint32_t(width);
    m->copyTargets[n].height = uint32_t(height);
    m->copyTargets[n].texture = RenderPassNewTexture(width, height, RENDER_TEX_COLOUR);
}

void RenderPassMgr_CompositeGame() { RenderPassMgr_Composite(RENDER_PASS_GAME); }

void RenderPassMgr_ShiftUIEnv(float dx, float dy) {
    HyDrawContext* context = RenderPassMgr_Get(kUIEnvPass);
    HyScreen* screen = context != nullptr ? context->GetScreen() : nullptr;
    // Opposite edges move by the same amount, so the rectangle keeps its size.
    if (screen != nullptr) screen->OffsetRect(dx, dy, dx, dy);
}

// The two "third" bytes are zeroed but not saved, and the restore gives them the opaque values.
// The round trip is therefore exact only where they matched the opaque ones, and nonzero bytes
// come back as 1. With a null context `saved` is left unwritten.
void RenderPassMgr_SaveDepthBytes(HyDrawContext* context, uint8_t saved[4]) {
    if (context == nullptr) return;
    HyRenderAttr* a = context->WritableAttr();
    saved[0] = a->depthWriteOffOpaque != 0;
    saved[1] = a->depthWriteOffTranslucent != 0;
    saved[2] = a->depthTestOpaque != 0;
    saved[3] = a->depthTestTranslucent != 0;
    a->depthWriteOffOpaque = a->depthWriteOffThird = a->depthWriteOffTranslucent = 0;
    a->depthTestOpaque = a->depthTestThird = a->depthTestTranslucent = 0;
}

// Takes the array filled by RenderPassMgr_SaveDepthBytes for the same context; the index order
// must match there.
void RenderPassMgr_RestoreDepthBytes(HyDrawContext* context, const uint8_t saved[4]) {
    if (context == nullptr) return;
    HyRenderAttr* a = context->WritableAttr();
    a->depthWriteOffOpaque = a->depthWriteOffThird = saved[0];
    a->depthWriteOffTranslucent = saved[1];
    a->depthTestOpaque = a->depthTestThird = saved[2];
    a->depthTestTranslucent = saved[3];
}
