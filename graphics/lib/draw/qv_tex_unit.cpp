/*
 * Sets up texture units for one draw of a material. Apply walks the entries, skips those the role
 * mask excludes and puts the rest on consecutive units through the step for their kind; shadow
 * maps and extra samplers then take what is left below the unit limit. Each step binds its texture
 * first, because the matrix, environment and parameter calls after it rely on the active unit and
 * its bound texture. Overrides, shadow maps and the environment matrix come from the shared
 * texture state, which must be filled beforehand.
 */
#include "graphics/lib/draw/qv_tex_unit.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <initializer_list>

#include "graphics/lib/draw/qv_tex_role.h"
#include "graphics/lib/draw/qv_tex_state.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/view/qv_tex_list.h"

namespace {

// Maps t to 1 - t.
constexpr float kFlip[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};

// Draw flag bits 29 and 30 choose the shadow maps: 1 binds map 0, 2 binds both, and 0 and 3 bind
// none.
constexpr uint32_t kShadowShift = 29;
// Sampler 2 is 0x4000000 << 2 = 0x10000000, which is bit 28.
constexpr uint32_t kExtraSamplerBit = 0x4000000;  // second flag word, sampler 0; << k

// Translates by offset with an override {mode, u, v}; false when the
// override has no mode.
bool TranslateOverride(const QvTexOffsetOverride& o, const float offset[2]) {
    // For an offset of (0.5, 0.25) and an override of (0.1, 2), mode 1 moves by (0.1, 2), mode 2
    // by (0.6, 2.25) and mode 3 by (0.05, 0.5).
    switch (o.mode) {
        case 1:
            glTranslatef(o.u, o.v, 0);
            return true;
        case 2:
            glTranslatef(offset[0] + o.u, offset[1] + o.v, 0);
            return true;
        case 3:
            glTranslatef(offset[0] * o.u, offset[1] * o.v, 0);
            return true;
        default:
            return false;
    }
}

// Binds the entry's texture object, else its index in the current list.
// The word is read in place: it is relative to its own address.
void Bind(int32_t unit, const uint32_t* textureWord, int32_t index) {
    const auto* object = PlAddrWordGet<const QvTexListEntry>(textureWord);
    if (object != nullptr) {
        qvShaderSetTexture(unit, object);
    } else {
        qvTexUnitBindCurrent(unit, index);
    }
}

// Wrap, border colour and filter of an entry of either kind.
template <class Entry>
void Parameters(const Entry* e) {
    // These values are stored in the bound texture object, not in the unit, so entries that share
    // a texture also share whatever was set last. A null border or filter record leaves the
    // object's present values.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, e->wrap[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, e->wrap[1]);
    if (const float* border = qvTexBorderColour(e)) {
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    }
    if (const QvFilterRecord* f = qvTexFilter(e)) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f->magFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f->minFilter);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, f->maxAnisotropy);
    }
}

// The four level-of-detail parameters; maximum level 1000 is left alone.
void LodParameters(const QvLodRecord* l) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, l->baseLevel);
    if (l->maxLevel != kQvLodKeepMaxLevel) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, l->maxLevel);
    }
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, l->minLod);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_LOD, l->maxLod);
}

// This bias belongs to the active unit's environment, not to the texture object, so it stays on
// the unit when another texture is bound.
void SetBias(float bias) { glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, bias); }

int32_t UnitLimit() { return qvLibraryGetCaps()->textureUnits; }

// Shadow maps and extra samplers from unit `unit` on.
void ApplyShadowsAndSamplers(const QvMeshDrawState* state, int32_t unit) {
    const int32_t limit = UnitLimit();
    // Each map that is bound uses up one unit. With unit = 6, a limit of 8 and both maps chosen,
    // no unit remains for the extra samplers.
    const uint32_t shadows = (state->drawFlags >> kShadowShift) & 3;
    if (shadows == 1 && unit < limit) {
        qvTexBindShadowMap(unit++, 0);
    } else if (shadows == 2) {
        if (unit < limit) qvTexBindShadowMap(unit++, 0);
        if (unit < limit) qvTexBindShadowMap(unit++, 1);
    }
    static constexpr GLenum kTargets[kQvTexExtraSamplers] = {
        GL_TEXTURE_2D, GL_TEXTURE_2D,       GL_TEXTURE_3D,
        GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_CUBE_MAP};
    for (int k = 0; k < kQvTexExtraSamplers && unit < limit; ++k) {
        // A sampler whose bit is clear takes no unit, so the chosen ones stay packed: from unit 3,
        // samplers 0 and 2 go on units 3 and 4.
        if (!(state->flags2 & (kExtraSamplerBit << k))) continue;
        if (qvgl::glActiveTexture != nullptr) qvgl::glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(kTargets[k], qvTexStateCurrent()->extraSamplers[k]);
        ++unit;
    }
}

// The member pointer names the word that holds an entry's role bits, so one loop serves both
// kinds. Skipped entries use no unit: if the second of three is masked out, the third goes on unit
// 1.
template <class Entry, class Unit>
void Apply(const QvMeshDrawState* state, const Entry* entries, int32_t count, uint32_t Entry::*word,
           Unit unitStep) {
    const uint32_t mask = qvTexRoleMask(state->flags2);
    const int32_t limit = UnitLimit();
    int32_t unit = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!(mask & (entries[i].*word))) continue;
        // Returning here also skips the shadow maps and samplers, as no unit is left for them.
        if (unit >= limit) return;
        unitStep(unit++, state, &entries[i]);
    }
    if (unit >= limit) return;
    ApplyShadowsAndSamplers(state, unit);
}

}  // namespace

// Each GL matrix call multiplies on the right, so the last one issued acts first on the
// coordinates: flip, environment matrix, scale, then offset. Reordering the calls changes the
// result, for example by scaling the offset too.
void qvTexUnitSecondKind(int32_t unit, const QvMeshDrawState* state, const QvTexEntry2* e) {
    Bind(unit, &e->texture, e->index);
    const QvTexState* ts = qvTexStateCurrent();
    const uint32_t flags = state->drawFlags;
    // The index is needed only for the override tables, so it is looked up only when one of them
    // is switched on.
    const int32_t role = (flags & (QV_DRAW_OFFSET_OVERRIDE | QV_DRAW_LOD_OVERRIDE))
                             ? qvTexRoleIndex(e->role & QV_TEX2_ROLE_MASK)
                             : -1;
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // Dual paraboloid entries keep the identity texture matrix; offset, scale and environment
    // steps do not apply to them.
    if ((e->role & QV_TEX2_ROLE_MASK) != QV_ROLE_DUAL_PARABOLOID) {
        const bool noOffset = (e->role & QV_TEX2_NO_OFFSET) != 0;
        if (flags & QV_DRAW_OFFSET_OVERRIDE) {
            // A role override comes before a unit override, and the entry's own offset is used
            // when neither has a mode. The no-offset bit holds back only the entry's own offset,
            // not an override.
            if (role >= 0 && !TranslateOverride(ts->roleOffsets[role], e->offset) &&
                !TranslateOverride(ts->unitOffsets[unit], e->offset) && !noOffset) {
                glTranslatef(e->offset[0], e->offset[1], 0);
            }
        } else if (!noOffset) {
            glTranslatef(e->offset[0], e->offset[1], 0);
        }
        if (e->role & QV_TEX2_APPLY_SCALE) glScalef(e->scale[0], e->scale[1], 1);
        if (e->source == QV_TEX_COORD_ENVIRONMENT) {
            if (flags & QV_DRAW_ENV_PROJECTION) glMultMatrixf(ts->envMatrix.m);
            glMultMatrixf(kFlip);
        } else if (e->source == QV_TEX_COORD_PROJECTED && (flags & QV_DRAW_ENV_PROJECTION)) {
            glMultMatrixf(ts->envMatrix.m);
        }
    }
    Parameters(e);
    // Starting from 0 and setting the bias in every case keeps a unit from inheriting the bias of
    // an earlier entry. The override acts on the record's value: 0.5 with mode 3 and value 2 gives
    // 1.
    float bias = 0.0f;
    if (const QvLodRecord* l = qvTexLod(e)) {
        LodParameters(l);
        bias = l->bias;
    }
    if ((flags & QV_DRAW_LOD_OVERRIDE) && role >= 0) {
        const QvTexLodOverride& o = ts->roleLods[role];
        if (o.mode == 1)
            bias = o.value;
        else if (o.mode == 2)
            bias += o.value;
        else if (o.mode == 3)
            bias *= o.value;
    }
    SetBias(bias);
}

// Works like the second kind but knows only unit overrides, and it also sets coordinate
// generation, the environment mode and the combiner of the unit.
void qvTexUnitFirstKind(int32_t unit, const QvMeshDrawState* state, const QvTexEntry1* e) {
    Bind(unit, &e->texture, e->index);
    const QvTexState* ts = qvTexStateCurrent();
    const uint32_t flags = state->drawFlags;
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    const bool noOffset = (e->flags & QV_TEX1_NO_OFFSET) != 0;
    // TranslateOverride does its translation while the condition is evaluated, so the entry's own
    // offset is added only when no override took effect.
    if (!((flags & QV_DRAW_OFFSET_OVERRIDE) &&
          TranslateOverride(ts->unitOffsets[unit], e->offset)) &&
        !noOffset) {
        glTranslatef(e->offset[0], e->offset[1], 0);
    }
    if (e->flags & QV_TEX1_APPLY_SCALE) glScalef(e->scale[0], e->scale[1], 1);
    // Tests bit 0 and bits 8 to 11 together; a mix that matches no case leaves coordinate
    // generation as it is.
    switch (e->flags & 0xF01) {
        case QV_TEX1_ENVIRONMENT:
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
            glDisable(GL_TEXTURE_GEN_R);
            if ((flags & QV_DRAW_ENV_PROJECTION) && ts->sphereMap == 0) {
                glEnable(GL_TEXTURE_GEN_Q);
                for (GLenum c : {GL_S, GL_T, GL_Q})
                    glTexGeni(c, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
                const float* m = ts->envMatrix.m;
                // The matrix is stored by columns, so steps of four pick out its rows: s becomes
                // m[0]x + m[4]y + m[8]z + m[12]w in eye space. The q plane passes eye w through.
                const float s[4] = {m[0], m[4], m[8], m[12]};
                const float t[4] = {m[1], m[5], m[9], m[13]};
                const float q[4] = {0, 0, 0, 1};
                // GL multiplies an eye plane by the inverse of the modelview in force when it is
                // given. Loading identity keeps the planes in eye space, and the pop restores the
                // caller's matrix.
                glMatrixMode(GL_MODELVIEW);
                glPushMatrix();
                glLoadIdentity();
                glTexGenfv(GL_S, GL_EYE_PLANE, s);
                glTexGenfv(GL_T, GL_EYE_PLANE, t);
                glTexGenfv(GL_Q, GL_EYE_PLANE, q);
                glPopMatrix();
                glMatrixMode(GL_TEXTURE);
            } else {
                // Sphere mapping produces only s and t, so a q generation left on by an earlier
                // projected entry must go off.
                glDisable(GL_TEXTURE_GEN_Q);
                glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
                glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
                if (flags & QV_DRAW_ENV_PROJECTION) glMultMatrixf(ts->envMatrix.m);
                glMultMatrixf(kFlip);
            }
            break;
        case 0x100:
        case 0x200:
        case 0x400:
        case 0x800:
            // Generation enabled by an earlier environment entry on this unit would replace the
            // supplied coordinates, so all four are turned off.
            for (GLenum g :
                 {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q}) {
                glDisable(g);
            }
            break;
        default:
            break;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, e->envMode);
    if (const QvCombinerRecord* c = qvTexCombiner(e)) {
        // The order must match that of the record's fourteen values. GL uses these settings only
        // while the environment mode is GL_COMBINE.
        static constexpr GLenum kNames[14] = {
            GL_COMBINE_RGB,   GL_SOURCE0_RGB,    GL_OPERAND0_RGB,  GL_SOURCE1_RGB,
            GL_OPERAND1_RGB,  GL_SOURCE2_RGB,    GL_OPERAND2_RGB,  GL_COMBINE_ALPHA,
            GL_SOURCE0_ALPHA, GL_OPERAND0_ALPHA, GL_SOURCE1_ALPHA, GL_OPERAND1_ALPHA,
            GL_SOURCE2_ALPHA, GL_OPERAND2_ALPHA};
        for (int k = 0; k < 14; ++k) glTexEnvi(GL_TEXTURE_ENV, kNames[k], c->values[k]);
    }
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, e->envColour);
    Parameters(e);
    if (const QvLodRecord* l = qvTexLod(e)) {
        LodParameters(l);
        SetBias(l->bias);
    }
}

// The flags word serves twice: Apply tests it against the role mask, and the unit step reads its
// matrix and coordinate switches.
void qvTexApplyFirstKind(const QvMeshDrawState* state, const QvTexEntry1* entries, int32_t count) {
    Apply(state, entries, count, &QvTexEntry1::flags, qvTexUnitFirstKind);
}

void qvTexApplySecondKind(const QvMeshDrawState* state, const QvTexEntry2* entries, int32_t count) {
    Apply(state, entries, count, &QvTexEntry2::role, qvTexUnitSecondKind);
}
