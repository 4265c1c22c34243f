/*
 * Decides what OpenGL state has to be sent before a mesh is drawn. A mesh goes to the installed
 * hook or to the default pass, which handles debug draws first, then returns early for a repeated
 * material, and otherwise applies flags, colours, blending and textures before binding the shader.
 * The cache here is shared with the apply functions, which update it themselves. The pass reads
 * the last material and last vertex buffer from the draw state but does not write them, so its
 * caller has to keep them current.
 */
#include "graphics/lib/material/qv_material_pass.h"

#include "graphics/lib/debug/qv_debug_bounds.h"
#include "graphics/lib/debug/qv_debug_color.h"
#include "graphics/lib/draw/qv_tex_unit.h"
#include "graphics/lib/immediate/qv_debug_lines.h"
#include "graphics/lib/material/qv_material_cache.h"
#include "graphics/lib/shader/qv_shader_bind.h"

namespace {

QvMaterialPassHook g_hook = nullptr;
QvMaterialCache g_cache;

constexpr uint32_t kDebugBits = QV_DRAW_DEBUG_MODE_MASK | QV_DRAW_SHOW_NORMALS | QV_DRAW_SHOW_TANGENTS;

void DebugColour(const QvMeshDrawState* state) {
    const QvListEntry* m = state->materialEntry;
    switch (state->drawFlags & QV_DRAW_DEBUG_MODE_MASK) {
        case 0x1000: qvDebugApplyWireColor(); break;
        case 0x2000: {
            int32_t count = 0;
            // The second kind is tested first, as in the default pass, so an entry with both flags
            // is treated as second kind.
            if (m->flags & QV_MATERIAL_SECOND_KIND) count = qvMaterialHead2(m)->textureCount;
            else if (m->flags & QV_MATERIAL_FIRST_KIND) count = qvMaterialHead1(m)->textureCount;
            qvDebugColorIndex(count);
            break;
        }
        case 0x4000: qvDebugColorPair(state->meshInGroup, state->group); break;
        case 0x5000: qvDebugColorSeed(state->material); break;
        case 0x6000: qvDebugColorByKind(state->vertexBufferEntry); break;
        case 0x7000: qvShaderDebugVariantColor(state); break;
        default: break;
    }
}

// Flags, colours and blend through the caches.
template <class Head>
void ApplyCached(const QvMeshDrawState* state, const Head* h, const QvColourRecord* back) {
    // haveFlags is needed because 0 is a valid flag word and would otherwise match an empty cache.
    if (!g_cache.haveFlags || g_cache.flags != h->flags) qvMaterialApplyFlags(state, h->flags);
    const QvColourRecord* colour = qvMaterialColour(h);
    // Records are compared by address, so one edited in place is not sent again until the cache is
    // reset. A null record leaves the earlier colours in force.
    if (colour != nullptr && colour != g_cache.colour) {
        if (back != nullptr) {
            qvMaterialApplyColors(GL_FRONT, state, colour);
            qvMaterialApplyColors(GL_BACK, state, back);
            // The call for the back face left the back record in the cache. The front record is
            // put back because the comparison above tests against it.
            g_cache.colour = colour;
        } else {
            qvMaterialApplyColors(GL_FRONT_AND_BACK, state, colour);
        }
    }
    const QvBlendRecord* blend = qvMaterialBlend(h);
    if (blend != nullptr && blend != g_cache.blend) qvMaterialApplyBlend(state, blend);
}

}  // namespace

QvMaterialCache* qvMaterialCache() { return &g_cache; }

void qvMaterialPassSetHook(QvMaterialPassHook hook) { g_hook = hook; }
QvMaterialPassHook qvMaterialPassGetHook() { return g_hook; }

int32_t qvMaterialPass(QvMeshDrawState* state) {
    // A hook replaces the default pass entirely; one that wants the standard state can call
    // qvMaterialPassDefault itself.
    return g_hook != nullptr ? g_hook(state) : qvMaterialPassDefault(state);
}

void qvMaterialPassReset() {
    g_cache = QvMaterialCache{};
    qvShaderResetCurrentKey();
}

int32_t qvMaterialPassDefault(QvMeshDrawState* state) {
    const uint32_t draw = state->drawFlags;
    if (draw & kDebugBits) {
        qvDebugDrawEnd();
        if (draw & (QV_DRAW_SHOW_NORMALS | QV_DRAW_SHOW_TANGENTS)) {
            qvDebugDrawBegin();
            return 1;
        }
        qvDebugDrawBegin();
        qvMaterialApplyFlags(state, g_cache.flags);
        DebugColour(state);
        return 1;
    }
    // At the start of a run or on a restart the caches are dropped, so the material below is sent
    // in full.
    if (state->lastMaterial == -1 || state->restart) {
        qvMaterialPassReset();
    } else if (state->material == state->lastMaterial) {
        // The material state is already set, but the shader binding also depends on the vertex
        // buffer and is renewed when that changes.
        if ((state->flags2 & QV_DRAW2_PROGRAMMABLE) &&
            state->vertexBuffer != state->lastVertexBuffer) {
            qvShaderBindMesh(state);
        }
        return 1;
    }
    const QvListEntry* m = state->materialEntry;
    if (m->flags & QV_MATERIAL_SECOND_KIND) {
        const QvMaterialHead2* h = qvMaterialHead2(m);
        ApplyCached(state, h, nullptr);
        if (draw & QV_DRAW_NO_TEXTURES) {
            qvDebugDrawEnd();
        } else {
            qvTexApplySecondKind(state, qvMaterialTextures(h), h->textureCount);
        }
    } else if (m->flags & QV_MATERIAL_FIRST_KIND) {
        const QvMaterialHead1* h = qvMaterialHead1(m);
        ApplyCached(state, h, (h->flags & QV_MAT_BACK_COLOUR) ? qvMaterialBackColour(h) : nullptr);
        if (draw & QV_DRAW_NO_TEXTURES) {
            qvDebugDrawEnd();
        } else {
            qvTexApplyFirstKind(state, qvMaterialTextures(h), h->textureCount);
        }
    }
    qvShaderBindMesh(state);
    return 1;
}
