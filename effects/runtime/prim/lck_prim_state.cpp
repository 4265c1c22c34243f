// The runtime's immediate-mode primitive state.
#include "effects/runtime/prim/lck_prim_state.h"

#include <GL/gl.h>

#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/view/qv_fog.h"

namespace {

// The one record all functions here share. It starts ended with no texture and blend kind 0, so
// the first real mode, texture or blend kind counts as a change.
LckPrimState g_prim = {LCK_PRIM_ENDED, 0, 0, 0, 0, nullptr, -1, 0};

void MaterialSetUp() {
    static const float kDiffuse[4] = {1.0f, 1.0f, 1.0f, 0.7f};
    static const float kAmbient[3] = {0.2f, 0.2f, 0.2f};
    qvPolySetMaterial(kDiffuse, kAmbient, 0.5f);
}

// The library's set-up of a mode.
void ApplyModeSetUp(int32_t mode) {
    switch (mode) {
        case LCK_PRIM_STRIPS:
        case LCK_PRIM_BILLBOARDS:
            MaterialSetUp();
            qvDrawSetPolyState(4, 1, 0, 0);
            break;
        case LCK_PRIM_SCREEN:
            qvDrawSetState2D(2, 1);
            break;
        case LCK_PRIM_SCREEN_UNTEXTURED:
            qvDrawSetState2D(1, 1);
            break;
        case LCK_PRIM_LIT_BILLBOARDS:
            MaterialSetUp();
            qvDrawSetPolyState(3, 1, 1, 0);
            break;
        default:
            break;
    }
}

// With a null list the library keeps whatever texture was selected before.
void SelectTexture() {
    if (g_prim.texList == nullptr) return;
    qvDrawSetTexture(g_prim.texList, g_prim.texIndex);
    qvDrawSetTexEnv(0, 0, 0, 0);
}

}  // namespace

const LckPrimState& LckPrimGetState() { return g_prim; }

void LckPrimSetMode(int32_t mode) {
    // The comparison uses the stored byte, so 258 is the same mode as 2.
    const uint8_t low = uint8_t(mode);
    if (low == g_prim.mode) return;
    g_prim.changed = 1;
    g_prim.mode = low;
}

void LckPrimSetBlend(int32_t kind) {
    if (kind == g_prim.blend) return;
    g_prim.changed = 1;
    if (kind == 4) {
        qvDrawSetBlendMode(0);
    } else if (kind == 5) {
        qvDrawSetBlendMode(2);
    } else if (kind == 3) {
        qvDrawSetBlendMode(1);
    }
    // Kinds outside 3 to 5 are recorded too, though the library's blend mode stays as it was.
    // Going from 4 to 0 and back to 4 therefore sends the additive mode again.
    g_prim.blend = kind;
}

void LckPrimSetTexture(const QvTexList* list, int32_t index) {
    if (list == g_prim.texList && index == g_prim.texIndex) return;
    g_prim.changed = 1;
    g_prim.texList = list;
    g_prim.texIndex = index;
    SelectTexture();
}

// Batches do not nest: a second begin overwrites the flags and fog mode that LckPrimEnd needs.
void LckPrimBegin(uint32_t flags) {
    g_prim.changed = 1;
    g_prim.flags = flags;
    // Must be read before the fog is switched off below, or the restore would put back 0.
    g_prim.savedFog = qvFogGetMode();
    const int32_t mode = g_prim.mode;
    if (mode == LCK_PRIM_SCREEN || mode == LCK_PRIM_SCREEN_UNTEXTURED ||
        ((mode == LCK_PRIM_STRIPS || mode == LCK_PRIM_BILLBOARDS || mode == LCK_PRIM_LIT_BILLBOARDS) &&
         g_prim.blend == 4)) {
        qvFogSetMode(0);
    }
    ApplyModeSetUp(mode);
    g_prim.changed = 0;

    if (g_prim.lost && g_prim.texList != nullptr) {
        // The values are copied first because LckPrimReset wipes them. The wipe is what makes the
        // setters see a difference and call the library again; without it they would return early.
        // The flags are put back for LckPrimEnd. With no texture list the lost mark stays for a
        // later begin.
        const QvTexList* list = g_prim.texList;
        const int32_t index = g_prim.texIndex, blend = g_prim.blend;
        LckPrimReset();
        LckPrimSetBlend(blend);
        g_prim.flags = flags;
        LckPrimSetTexture(list, index);
        ApplyModeSetUp(mode);
        g_prim.lost = 0;
    }

    // The flags come after both set-ups so that they have the last word. Depth writing and testing
    // are only ever switched off here and rely on LckPrimEnd to return them, while the alpha mask
    // is set either way.
    if ((flags & LCK_PRIM_NO_DEPTH_WRITE) != 0) glDepthMask(GL_FALSE);
    LckPrimSetAlphaWrite((flags & LCK_PRIM_NO_ALPHA_WRITE) != 0 ? 0 : 1);
    if ((flags & LCK_PRIM_NO_DEPTH_TEST) != 0) glDisable(GL_DEPTH_TEST);
    qvFogSetMode(g_prim.savedFog);
}

// Works from the flags stored at begin, so LckPrimReset must not run inside a batch: it zeroes
// them, and depth writing or testing would stay off.
void LckPrimEnd() {
    if ((g_prim.flags & LCK_PRIM_NO_DEPTH_WRITE) != 0) glDepthMask(GL_TRUE);
    if ((g_prim.flags & LCK_PRIM_NO_ALPHA_WRITE) != 0) LckPrimSetAlphaWrite(1);
    if ((g_prim.flags & LCK_PRIM_NO_DEPTH_TEST) != 0) glEnable(GL_DEPTH_TEST);
    g_prim.mode = LCK_PRIM_ENDED;
    qvFogSetMode(g_prim.savedFog);
}

// Changes only the record and makes no GL or library call. The mode, the saved fog and the lost
// mark are kept.
void LckPrimReset() {
    g_prim.texIndex = -1;
    g_prim.changed = 0;
    g_prim.flags = 0;
    g_prim.texList = nullptr;
    g_prim.blend = 0;
}

void LckSetDebugDraw() { g_prim.lost = 1; }

uint32_t LckGetDebugDraw() { return g_prim.lost; }

void LckPrimSetAlphaWrite(int32_t flag) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, flag != 0 ? GL_TRUE : GL_FALSE);
}
