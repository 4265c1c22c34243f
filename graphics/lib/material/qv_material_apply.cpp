/*
 * Turns the flag, colour and blend records of a material into OpenGL state, letting the draw flags
 * of the mesh state override parts of them. The overrides set through the qvMatSet functions are
 * kept in file-level variables and read only when a draw flag asks for them. Each of the three
 * apply functions sends its state unconditionally and then notes in the shared material cache what
 * it applied, which lets the material pass skip records already in force.
 */
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/material/qv_material_cache.h"
#include "graphics/lib/material/qv_material_pass.h"
#include "graphics/lib/view/qv_fog.h"

namespace {

// Colour overrides use all of v as red, green and blue, while the alpha override uses v[0] alone.
struct Override {
    int32_t mode = 0;
    float v[3] = {0, 0, 0};
};
Override g_diffuse, g_ambient, g_specular, g_alpha;
int32_t g_blendMode = 0;

// out = base by the override (mode 1 replaces, 2 adds, 3 multiplies) over n values.
void ApplyOverride(float* out, const Override& o, int n) {
    // With a base of 0.5 and an override value of 0.4, mode 1 gives 0.4, mode 2 gives 0.9 and mode
    // 3 gives 0.2. Other modes leave 0.5, and nothing is clamped here.
    for (int i = 0; i < n; ++i) {
        if (o.mode == 1) out[i] = o.v[i];
        else if (o.mode == 2) out[i] += o.v[i];
        else if (o.mode == 3) out[i] *= o.v[i];
    }
}

void Set(Override* o, int32_t mode, float r, float g, float b) {
    o->mode = mode;
    o->v[0] = r;
    o->v[1] = g;
    o->v[2] = b;
}

}  // namespace

// Setting an override sends nothing to OpenGL. It takes effect when a colour record is next
// applied, so the material pass must first see a different record or be reset.
void qvMatSetDiffuseOverride(int32_t mode, float r, float g, float b) { Set(&g_diffuse, mode, r, g, b); }
void qvMatSetAmbientOverride(int32_t mode, float r, float g, float b) { Set(&g_ambient, mode, r, g, b); }
void qvMatSetSpecularOverride(int32_t mode, float r, float g, float b) {
    Set(&g_specular, mode, r, g, b);
}
void qvMatSetAlphaOverride(int32_t mode, float a) { Set(&g_alpha, mode, a, 0, 0); }
void qvMatSetBlendOverride(int32_t mode) { g_blendMode = mode; }

void qvMaterialApplyFlags(const QvMeshDrawState* state, uint32_t flags) {
    const uint32_t draw = state->drawFlags;
    // A cull mode in the draw flags wins over the material; only the default case looks at
    // QV_MAT_NO_CULL.
    switch (draw & QV_DRAW_CULL_MASK) {
        case QV_DRAW_CULL_NONE: glDisable(GL_CULL_FACE); break;
        case QV_DRAW_CULL_FRONT:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        case QV_DRAW_CULL_BACK:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
        default:
            if (flags & QV_MAT_NO_CULL) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            }
            break;
    }
    // The light model covers fixed-function lighting, and the vertex program switch does the same
    // for programs that write separate back colours.
    if (flags & (QV_MAT_TWO_SIDED | QV_MAT_BACK_COLOUR)) {
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
        glEnable(GL_VERTEX_PROGRAM_TWO_SIDE_ARB);
    } else {
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
        glDisable(GL_VERTEX_PROGRAM_TWO_SIDE_ARB);
    }
    if ((draw & QV_DRAW_NO_LIGHTING) || (flags & QV_MAT_UNLIT)) {
        glDisable(GL_LIGHTING);
    } else {
        glEnable(GL_LIGHTING);
    }
    qvFogEnable(qvFogGetMode() != 0 && !(flags & QV_MAT_NO_FOG));
    // Either the material or the draw can turn depth writes off; neither can force them on against
    // the other.
    glDepthMask((flags & QV_MAT_NO_DEPTH_WRITE) || (state->flags2 & QV_DRAW2_NO_DEPTH_WRITE)
                    ? GL_FALSE
                    : GL_TRUE);
    if (draw & QV_DRAW_NO_COLOUR_WRITES) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    } else {
        glColorMask(!(flags & QV_MAT_NO_RED_WRITE), !(flags & QV_MAT_NO_GREEN_WRITE),
                    !(flags & QV_MAT_NO_BLUE_WRITE), !(flags & QV_MAT_NO_ALPHA_WRITE));
    }
    // Only the material flags are remembered, although the draw flags also shaped this state. A
    // change of draw flags alone does not show up in the cache comparison.
    qvMaterialCache()->flags = flags;
    qvMaterialCache()->haveFlags = true;
}

void qvMaterialApplyColors(GLenum face, const QvMeshDrawState* state, const QvColourRecord* c) {
    const uint32_t draw = state->drawFlags;
    if (c->flags & QV_COLOUR_MATERIAL) {
        // The tracked parameter is chosen before tracking is enabled, so that the current colour
        // is not written into whichever parameter was tracked before.
        glColorMaterial(face, GLenum(c->modeOrLevel.mode));
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_COLOR_MATERIAL);
    }
    static constexpr float kWhite[4] = {1, 1, 1, 1};
    glColor4fv(kWhite);
    // The entry point is null where the driver lacks it, and the call is then skipped.
    if (qvgl::glSecondaryColor3fv != nullptr) qvgl::glSecondaryColor3fv(kWhite);

    float ambient[4] = {c->ambient[0], c->ambient[1], c->ambient[2], c->ambient[3]};
    if (draw & QV_DRAW_AMBIENT_OVERRIDE) {
        ApplyOverride(ambient, g_ambient, 3);
        // The override carries no alpha, so replacing the colour also sets alpha to 1. Adding and
        // multiplying keep the record's alpha.
        if (g_ambient.mode == 1) ambient[3] = 1.0f;
    }
    float diffuse[4] = {c->diffuse[0], c->diffuse[1], c->diffuse[2], c->diffuse[3]};
    if (draw & QV_DRAW_DIFFUSE_OVERRIDE) ApplyOverride(diffuse, g_diffuse, 3);
    // Passing diffuse + 3 with a count of 1 applies v[0] of the override to alpha alone.
    // Fixed-function lighting takes the vertex alpha from the diffuse material.
    if (draw & QV_DRAW_ALPHA_OVERRIDE) ApplyOverride(diffuse + 3, g_alpha, 1);
    float specular[4] = {0, 0, 0, 1};
    if (!(draw & QV_DRAW_NO_SPECULAR)) {
        // The level scales only red, green and blue: specular 0.25 at level 2 becomes 0.5, while
        // alpha is copied unscaled. Without the flag, modeOrLevel is not read as a level.
        const float level = (c->flags & QV_COLOUR_SPECULAR_LEVEL) ? c->modeOrLevel.level : 1.0f;
        for (int i = 0; i < 3; ++i) specular[i] = c->specular[i] * level;
        specular[3] = c->specular[3];
        if (draw & QV_DRAW_SPECULAR_OVERRIDE) {
            ApplyOverride(specular, g_specular, 3);
            if (g_specular.mode == 1) specular[3] = 1.0f;
        }
    }
    glMaterialfv(face, GL_AMBIENT, ambient);
    glMaterialfv(face, GL_DIFFUSE, diffuse);
    glMaterialfv(face, GL_SPECULAR, specular);
    // OpenGL rejects a shininess above its limit and keeps the old value, so the record's value is
    // capped first.
    glMaterialf(face, GL_SHININESS, std::min(c->shininess, qvLibraryGetCaps()->maxShininess));
    glMaterialfv(face, GL_EMISSION, c->emission);
    qvMaterialCache()->colour = c;
}

void qvMaterialApplyBlend(const QvMeshDrawState* state, const QvBlendRecord* b) {
    // The override replaces only the record's blending. The logic operation, alpha test and depth
    // test below still come from b, which must not be null.
    if (state->drawFlags & QV_DRAW_BLEND_OVERRIDE) {
        glEnable(GL_BLEND);
        const bool equation = qvgl::glBlendEquation != nullptr;
        if (g_blendMode == 0) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            if (equation) qvgl::glBlendEquation(GL_FUNC_ADD);
        } else if (g_blendMode == 1 || g_blendMode == 2) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            if (equation) {
                qvgl::glBlendEquation(g_blendMode == 1 ? GL_FUNC_ADD : GL_FUNC_REVERSE_SUBTRACT);
            }
        }
    } else if (b->flags & QV_BLEND_ON) {
        glEnable(GL_BLEND);
        // Without the separate entry point, the RGB factors serve for alpha as well.
        if ((b->flags & QV_BLEND_SEPARATE_ALPHA) && qvgl::glBlendFuncSeparate != nullptr) {
            qvgl::glBlendFuncSeparate(b->srcRgb, b->dstRgb, b->srcAlpha, b->dstAlpha);
        } else {
            glBlendFunc(b->srcRgb, b->dstRgb);
        }
        if (qvgl::glBlendColor != nullptr) {
            qvgl::glBlendColor(b->colour[0], b->colour[1], b->colour[2], b->colour[3]);
        }
        if (qvgl::glBlendEquation != nullptr) qvgl::glBlendEquation(b->equation);
    } else {
        glDisable(GL_BLEND);
    }
    // While the colour logic operation is enabled, OpenGL does no blending, whatever was set
    // above.
    if (b->flags & QV_BLEND_LOGIC_OP) {
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(b->logicOp);
    } else {
        glDisable(GL_COLOR_LOGIC_OP);
    }
    if ((state->flags2 & QV_DRAW2_NO_ALPHA_TEST) || !(b->flags & QV_BLEND_ALPHA_TEST)) {
        glDisable(GL_ALPHA_TEST);
    } else {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(b->alphaFunc, b->alphaRef);
    }
    if (b->flags & QV_BLEND_DEPTH_TEST) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(b->depthFunc);
    } else {
        // Disabling the depth test also stops depth writes in OpenGL, even when the depth mask is
        // on.
        glDisable(GL_DEPTH_TEST);
    }
    qvMaterialCache()->blend = b;
}
