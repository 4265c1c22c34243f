/*
 * Chooses a shader variant for a draw, makes it current in OpenGL and sends its inputs. A mesh
 * draw becomes options, then a key, then a lookup among the built variants; primitives start from
 * a ready key. BindRecord alone switches programs and sets g_current, and the uploaders write to
 * the bound program, so binding comes first. g_currentKey follows mesh draws alone: after a
 * primitive or plain bind, qvShaderResetCurrentKey must run before a mesh with the same key, or
 * that mesh keeps the other program.
 */
#include "graphics/lib/shader/qv_shader_bind.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#include "graphics/lib/debug/qv_debug_color.h"
#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/draw/qv_material_records.h"
#include "graphics/lib/draw/qv_tex_role.h"
#include "graphics/lib/draw/qv_tex_state.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/shader/qv_shader_mesh_options.h"
#include "graphics/lib/view/qv_light_slots.h"

namespace {

// Stands for "no mesh key is current", so that the next mesh key compares as new and is looked up.
constexpr QvShaderKey kNoKey = {{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}};

// Written by BindRecord alone, so it names what was really bound, which can differ from what was
// asked for.
const QvShaderVariant* g_current = nullptr;
QvShaderKey g_currentKey = kNoKey;
int32_t g_autoRegister = 0;
// Kept on the CPU side, so the values outlive a change of variant and are sent again when a new
// mesh key binds.
float g_userUniforms[kQvUserUniforms][4] = {};

// ARB local parameters.
constexpr int32_t kVpCounts = 0, kVpPointEnd = 3, kVpPointScale = 7, kVpSpotEnd = 11,
                  kVpSpotScale = 15, kVpSpotAngle = 19, kVpUserTex = 22, kVpPalette = 31,
                  kVpNormal = 95, kVpUser = 143;
// Fragment slots: 0 to 7 point fall-off, 8 to 14 levels 0 to 6, 15 and 16 shadow colours, 17 to 24
// user levels, 25 to 27 the dual-paraboloid matrix, 28 upwards user uniforms. kFpUserTex lies one
// below the first user level because Level adds k - 6 with k starting at 7; kVpUserTex works the
// same way.
constexpr int32_t kFpPointEnd = 0, kFpPointScale = 4, kFpBaseAlpha = 8, kFpShadow = 15,
                  kFpUserTex = 16, kFpDualParaboloid = 25, kFpUser = 28;

int32_t Profile(int32_t word) { return qvShaderProfileCurrent()->words[word]; }
// The clamp keeps the upload loops inside g_userUniforms whatever the profile holds.
int32_t MaxUserUniforms() { return std::clamp(Profile(QV_PROF_MAX_USER_UNIFORM), 0, kQvUserUniforms); }

// Local parameters belong to the program bound to the target at the time of the call, so the
// variant must be bound first.
void Vp(int32_t index, float x, float y = 0, float z = 0, float w = 0) {
    qvgl::glProgramLocalParameter4fARB(GL_VERTEX_PROGRAM_ARB, GLuint(index), x, y, z, w);
}
void Fp(int32_t index, float x, float y = 0, float z = 0, float w = 0) {
    qvgl::glProgramLocalParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, GLuint(index), x, y, z, w);
}
void Vpv(int32_t index, const float* v) {
    qvgl::glProgramLocalParameter4fvARB(GL_VERTEX_PROGRAM_ARB, GLuint(index), v);
}
void Fpv(int32_t index, const float* v) {
    qvgl::glProgramLocalParameter4fvARB(GL_FRAGMENT_PROGRAM_ARB, GLuint(index), v);
}

// BindRecord needs just glBindProgramARB for a pair, so a pair can be current while its parameters
// cannot be sent. Uploads have to ask here first.
bool ArbReady() {
    return qvgl::glBindProgramARB && qvgl::glProgramLocalParameter4fARB &&
           qvgl::glProgramLocalParameter4fvARB;
}
// The uploaders call these entry points without testing them one by one, so a new glUniform call
// needs its entry added here.
bool GlslReady() {
    return qvgl::glUseProgramObjectARB && qvgl::glUniform1iARB && qvgl::glUniform1fARB &&
           qvgl::glUniform1fvARB && qvgl::glUniform3fvARB && qvgl::glUniform4fvARB &&
           qvgl::glUniformMatrix3fvARB && qvgl::glUniformMatrix4fvARB;
}

// Binds v, or falls back to the fixed pipeline when v is null or the entry point for its kind is
// missing. Both program systems are switched on each path, so no state of the previous variant
// stays active.
void BindRecord(const QvShaderVariant* v) {
    const bool arb = qvgl::glBindProgramARB != nullptr;
    if (v != nullptr && v->kind == QV_VARIANT_ARB && arb) {
        qvgl::glBindProgramARB(GL_VERTEX_PROGRAM_ARB, v->vertexProgram);
        qvgl::glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, v->fragmentProgram);
        // A GLSL program in use takes precedence over ARB programs, so it has to be released or
        // the pair would have no effect.
        if (qvgl::glUseProgramObjectARB) qvgl::glUseProgramObjectARB(0);
        glEnable(GL_VERTEX_PROGRAM_ARB);
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
    } else if (v != nullptr && v->kind == QV_VARIANT_GLSL && qvgl::glUseProgramObjectARB) {
        if (arb) {
            glDisable(GL_VERTEX_PROGRAM_ARB);
            glDisable(GL_FRAGMENT_PROGRAM_ARB);
        }
        qvgl::glUseProgramObjectARB(v->program);
    } else {
        // Clearing v makes g_current null, which tells the callers that there is no program to
        // upload to.
        v = nullptr;
        if (qvgl::glUseProgramObjectARB) qvgl::glUseProgramObjectARB(0);
        if (arb) {
            glDisable(GL_VERTEX_PROGRAM_ARB);
            glDisable(GL_FRAGMENT_PROGRAM_ARB);
        }
    }
    g_current = v;
}

// loc is an index into the variant's location table, not a GL location. A negative entry means
// there is no such uniform to set, and the value is dropped.
void Uniform1i(const QvShaderVariant* v, int32_t loc, int32_t value) {
    if (v->locations[loc] >= 0) qvgl::glUniform1iARB(v->locations[loc], value);
}
void Uniform1f(const QvShaderVariant* v, int32_t loc, float value) {
    if (v->locations[loc] >= 0) qvgl::glUniform1fARB(v->locations[loc], value);
}
void Uniform1fv(const QvShaderVariant* v, int32_t loc, int32_t n, const float* values) {
    if (v->locations[loc] >= 0) qvgl::glUniform1fvARB(v->locations[loc], n, values);
}

struct LightCounts {
    int32_t parallel, point, spot;
};

// The lights a shader may loop over: the current count cut to the profile limit. With 5 point
// lights set and a limit of 4, point is 4.
LightCounts UsedLights() {
    const QvLightState* l = qvLightStateCurrent();
    return {std::min(Profile(QV_PROF_MAX_PARALLEL_LIGHT), l->parallelCount),
            std::min(Profile(QV_PROF_MAX_POINT_LIGHT), l->pointCount),
            std::min(Profile(QV_PROF_MAX_SPOT_LIGHT), l->spotCount)};
}

// Counts and fall-off tables of the current variant.
void UploadLights(const QvShaderVariant* v) {
    const QvLightState* l = qvLightStateCurrent();
    const LightCounts n = UsedLights();
    // These clamped counts bound the reads from the fall-off tables; the shader itself is given
    // the counts from UsedLights.
    const int32_t nq = std::clamp(n.point, 0, kQvLightsPerKind);
    const int32_t ns = std::clamp(n.spot, 0, kQvLightsPerKind);
    if (v->kind == QV_VARIANT_ARB) {
        Vp(kVpCounts, float(n.parallel));
        Vp(kVpCounts + 1, float(n.point));
        Vp(kVpCounts + 2, float(n.spot));
        for (int32_t i = 0; i < nq; ++i) {
            Vp(kVpPointEnd + i, l->pointEnd[i]);
            // Point fall-off goes to both stages, spot fall-off below to the vertex program alone.
            Fp(kFpPointEnd + i, l->pointEnd[i]);
            Vp(kVpPointScale + i, l->pointScale[i]);
            Fp(kFpPointScale + i, l->pointScale[i]);
        }
        for (int32_t i = 0; i < ns; ++i) {
            Vp(kVpSpotEnd + i, l->spotEnd[i]);
            Vp(kVpSpotScale + i, l->spotScale[i]);
            Vp(kVpSpotAngle + i, l->spotAngleScale[i]);
        }
        return;
    }
    Uniform1i(v, QV_LOC_NUM_PARALLEL, n.parallel);
    Uniform1i(v, QV_LOC_NUM_POINT, n.point);
    Uniform1i(v, QV_LOC_NUM_SPOT, n.spot);
    if (nq > 0) {
        Uniform1fv(v, QV_LOC_POINT_END, nq, l->pointEnd);
        Uniform1fv(v, QV_LOC_POINT_SCALE, nq, l->pointScale);
    }
    if (ns > 0) {
        Uniform1fv(v, QV_LOC_SPOT_END, ns, l->spotEnd);
        Uniform1fv(v, QV_LOC_SPOT_SCALE, ns, l->spotScale);
        Uniform1fv(v, QV_LOC_SPOT_ANGLE_SCALE, ns, l->spotAngleScale);
    }
}

void UploadUsers(const QvShaderVariant* v) {
    const int32_t n = MaxUserUniforms();
    if (v->kind == QV_VARIANT_ARB) {
        // ARB stages have separate parameter sets, so uniform i is written twice: i = 2 goes to
        // vertex slot 145 and fragment slot 30.
        for (int32_t i = 0; i < n; ++i) {
            Vpv(kVpUser + i, g_userUniforms[i]);
            Fpv(kFpUser + i, g_userUniforms[i]);
        }
    } else if (n > 0 && v->locations[QV_LOC_USER_UNIFORM] >= 0) {
        qvgl::glUniform4fvARB(v->locations[QV_LOC_USER_UNIFORM], n, &g_userUniforms[0][0]);
    }
}

// Program-level inputs of a mesh variant.
void UploadProgram(const QvShaderVariant* v, const QvShaderOptions& o, bool secondKind) {
    const QvTexState* tex = qvTexStateCurrent();
    const int32_t* f = o.field;
    UploadLights(v);
    if (v->kind == QV_VARIANT_ARB) {
        if (secondKind) {
            for (int c = 0; c < 3; ++c) Fpv(kFpDualParaboloid + c, tex->dualParaboloid + 3 * c);
        }
        if (f[QV_OPT_SHADOWS] >= 1) Fpv(kFpShadow, tex->shadows[0].colour);
        if (f[QV_OPT_SHADOWS] >= 2) Fpv(kFpShadow + 1, tex->shadows[1].colour);
        UploadUsers(v);
        return;
    }
    // Samplers in unit order.
    int32_t unit = 0;
    // Units are handed out in call order to the textures that are present, so the textures must be
    // bound in this same order. With a normal map, base and one decal they get 0, 1 and 2; without
    // the normal map, base gets 0. A unit is used up even if the location is negative, which keeps
    // later samplers in step.
    auto sampler = [&](int32_t loc, bool present) {
        if (present) Uniform1i(v, loc, unit++);
    };
    sampler(QV_LOC_TEX_NORMAL, f[QV_OPT_NORMAL_MAP] != 0);
    sampler(QV_LOC_TEX_BASE, f[QV_OPT_BASE] != 0);
    sampler(QV_LOC_TEX_DECAL, f[QV_OPT_DECALS] >= 1);
    sampler(QV_LOC_TEX_DECAL2, f[QV_OPT_DECALS] >= 2);
    sampler(QV_LOC_TEX_DECAL3, f[QV_OPT_DECALS] >= 3);
    sampler(QV_LOC_TEX_SPECULAR, f[QV_OPT_SPECULAR_TEX] != 0);
    sampler(QV_LOC_TEX_SHININESS, f[QV_OPT_SHININESS] != 0);
    sampler(QV_LOC_TEX_DUAL_PARABOLOID, f[QV_OPT_DUAL_PARABOLOID] != 0);
    sampler(QV_LOC_TEX_ENV_MASK, f[QV_OPT_ENV_MASK] != 0);
    sampler(QV_LOC_TEX_MODULATE, f[QV_OPT_MODULATE] != 0);
    sampler(QV_LOC_TEX_ADD, f[QV_OPT_ADD] != 0);
    sampler(QV_LOC_TEX_OPACITY, f[QV_OPT_OPACITY] != 0);
    // Relies on the eight user locations and the eight user options being consecutive.
    for (int32_t k = 0; k < 8; ++k) sampler(QV_LOC_TEX_USER1 + k, f[QV_OPT_USER1 + k] != 0);
    if (v->locations[QV_LOC_DUAL_PARABOLOID_MATRIX] >= 0) {
        qvgl::glUniformMatrix3fvARB(v->locations[QV_LOC_DUAL_PARABOLOID_MATRIX], 1, GL_FALSE,
                                    tex->dualParaboloid);
    }
    // Shadow samplers take the units after the material textures and before the extra 2D samplers.
    // Just two shadow entries are read, hence the cut to 2.
    for (int32_t s = 0; s < std::min(f[QV_OPT_SHADOWS], 2); ++s) {
        sampler(QV_LOC_TEX_SHADOW + s, true);
        const int32_t loc = v->locations[QV_LOC_SHADOW_COLOR + s];
        if (loc >= 0) qvgl::glUniform3fvARB(loc, 1, tex->shadows[s].colour);
    }
    for (int32_t k = 0; k < 6; ++k) sampler(QV_LOC_TEX_SAMPLER2D1 + k, f[QV_OPT_SAMPLER2D1 + k] != 0);
    UploadUsers(v);
}

// Texture level k of the level table: base, decal 1..3, shininess, dual
// paraboloid, add, then user 1..8.
void Level(const QvShaderVariant* v, int32_t k, float value) {
    if (v->kind == QV_VARIANT_ARB) {
        // Levels 0 to 6 are needed by the fragment program alone; user levels go to both. For k =
        // 7 the slots are vertex 23 and fragment 17, for k = 14 vertex 30 and fragment 24.
        if (k < 7) Fp(kFpBaseAlpha + k, value);
        else Vp(kVpUserTex + (k - 6), value), Fp(kFpUserTex + (k - 6), value);
        return;
    }
    Uniform1f(v, k < 7 ? QV_LOC_BASE_ALPHA + k : QV_LOC_USER1_PARAM + (k - 7), value);
}

// Maps a single role bit to its index in the level table, or -1 for a role that has no level.
int32_t LevelSlot(uint32_t role) {
    switch (role) {
        case QV_ROLE_BASE: return 0;
        case QV_ROLE_DECAL: return 1;
        case QV_ROLE_DECAL2: return 2;
        case QV_ROLE_DECAL3: return 3;
        case QV_ROLE_SHININESS: return 4;
        case QV_ROLE_DUAL_PARABOLOID: return 5;
        case QV_ROLE_ADD: return 6;
        default:
            for (int32_t k = 0; k < 8; ++k) {
                // User roles are consecutive bits, so shifting the first by k gives user texture k
                // + 1.
                if (role == (QV_ROLE_USER1 << k)) return 7 + k;
            }
            return -1;
    }
}

// A material of the first kind has no levels to read here, so base and first decal get 1. One of
// the second kind stores a packed texture array, with an entry for each role in use, in
// kQvRoleOrder order.
void UploadLevels(const QvShaderVariant* v, const QvListEntry* material) {
    if (!qvMaterialIsSecondKind(material->flags)) {
        Level(v, 0, 1.0f);
        Level(v, 1, 1.0f);
        return;
    }
    const QvMaterialHead2* m = qvMaterialHead2(material);
    const QvTexEntry2* t = qvMaterialTextures(m);
    int32_t e = 0;
    for (int32_t r = 0; r < kQvRoleCount && e < m->textureCount; ++r) {
        if (!(m->textureUsage & kQvRoleOrder[r])) continue;
        const int32_t slot = LevelSlot(kQvRoleOrder[r]);
        if (slot >= 0) Level(v, slot, t[e].level);
        // Advances for a used role even without a level slot; otherwise the roles after it would
        // read the level of the wrong texture.
        ++e;
    }
}

// Binds the variant of key for a simple primitive or standard draw.
const QvShaderVariant* BindKey(const QvShaderKey& key, bool plainFallback) {
    if (qvShaderBuiltCount() == 0) {
        BindRecord(nullptr);
        return nullptr;
    }
    const QvShaderVariant* v = qvShaderFindVariant(key);
    if (v == nullptr) {
        // The plain variant may now be current, yet null is returned, so the caller sends no
        // inputs meant for the variant it asked for.
        if (plainFallback) qvShaderBindPlain();
        else BindRecord(nullptr);
        return nullptr;
    }
    BindRecord(v);
    // Returns g_current rather than v, because BindRecord may have dropped v for want of an entry
    // point.
    return g_current;
}

// Sets base level 1 for draws that have no material. The GLSL path also points the base sampler at
// unit 0, so the caller's texture belongs there.
void BaseAlphaOne(const QvShaderVariant* v, bool textured) {
    if (v->kind == QV_VARIANT_ARB) {
        if (ArbReady()) Fp(kFpBaseAlpha, 1.0f);
    } else if (textured && GlslReady()) {
        Uniform1i(v, QV_LOC_TEX_BASE, 0);
        Uniform1f(v, QV_LOC_BASE_ALPHA, 1.0f);
    }
}

}  // namespace

// Works in two steps: a new key binds the program and sends its program-level inputs, while
// material levels also go out when the material changes or the state restarts. The result is 0 on
// each path, so it does not tell whether a variant was found.
int32_t qvShaderBindMesh(QvMeshDrawState* state) {
    if (qvShaderBuiltCount() == 0) {
        BindRecord(nullptr);
        return 0;
    }
    QvShaderOptions o;
    if (qvShaderMeshOptions(&o, state->materialEntry, state->vertexBufferEntry, state->drawFlags,
                            state->flags2) != 0) {
        qvShaderOptionsInit(&o);  // an unknown material draws plain
    }
    int32_t* f = o.field;
    if (f[QV_OPT_LIGHTING] && (f[QV_OPT_FRAG_PARALLEL] || f[QV_OPT_FRAG_POINT])) {
        const QvLightState* l = qvLightStateCurrent();
        // The counts requested in the draw flags (bits 16-17 parallel, 18-19 point) are cut to the
        // lights that are set and to the profile limit before the key is made. A request for 3
        // with 2 lights set and a limit of 4 selects the variant for 2.
        f[QV_OPT_FRAG_PARALLEL] = std::min({int32_t((state->drawFlags >> 16) & 3), l->parallelCount,
                                            Profile(QV_PROF_MAX_PARALLEL_LIGHT)});
        f[QV_OPT_FRAG_POINT] = std::min({int32_t((state->drawFlags >> 18) & 3), l->pointCount,
                                         Profile(QV_PROF_MAX_POINT_LIGHT)});
    }
    const QvShaderKey key = qvShaderMakeKey(&o);
    const bool newKey = !qvShaderKeyEqual(key, g_currentKey);
    if (newKey) {
        const QvShaderVariant* v = qvShaderFindVariant(key);
        if (v == nullptr) {
            if (g_autoRegister) qvShaderRegisterKey(key);
            // Forgetting the key makes the next mesh search again, so a variant built in the
            // meantime is picked up even if the key is the same.
            g_currentKey = kNoKey;
            qvShaderBindPlain();
            return 0;
        }
        BindRecord(v);
        if (g_current != nullptr &&
            (g_current->kind == QV_VARIANT_ARB ? ArbReady() : GlslReady())) {
            // Sent on a new key alone. Lights, shadow colours or the matrix changed between meshes
            // of one key reach the program after qvShaderResetCurrentKey; user uniforms can also
            // go through qvShaderUploadUserUniforms.
            UploadProgram(g_current, o, qvMaterialIsSecondKind(state->materialEntry->flags));
        }
    }
    if (g_current == nullptr) return 0;
    // A newly bound program still holds the levels of its last use, so a new key forces the upload
    // even for an unchanged material.
    if ((newKey || state->material != state->lastMaterial || state->restart) &&
        (g_current->kind == QV_VARIANT_ARB ? ArbReady() : GlslReady())) {
        UploadLevels(g_current, state->materialEntry);
    }
    g_currentKey = key;
    return 0;
}

// If the plain variant is not built either, this ends in the fixed pipeline.
void qvShaderBindPlain() {
    const QvShaderVariant* v =
        qvShaderBuiltCount() > 0 ? qvShaderFindVariant(qvShaderPlainKey()) : nullptr;
    BindRecord(v);
}

// Unlike the primitive binds, a missing variant leads to the fixed pipeline, not to the plain
// variant.
void qvShaderBindTextured() {
    const QvShaderVariant* v = BindKey(qvShaderTexturedKey(), false);
    if (v != nullptr) BaseAlphaOne(v, true);
}

void qvShaderBindPrim(int32_t textured) {
    const QvShaderVariant* v = BindKey(qvShaderPrimKey(textured), true);
    if (v != nullptr) BaseAlphaOne(v, textured != 0);
}

// There is no key check here, so the light tables are sent again on each lit call.
void qvShaderBindLitPrim(int32_t lit, int32_t textured, int32_t sphere) {
    const QvShaderVariant* v = BindKey(qvShaderLitPrimKey(lit, textured, sphere), true);
    if (v == nullptr) return;
    if (lit && (v->kind == QV_VARIANT_ARB ? ArbReady() : GlslReady())) UploadLights(v);
    if (textured) BaseAlphaOne(v, true);
}

// Uses the same key function as qvShaderBindPrim, so what is registered here is what that bind
// looks up.
int32_t qvShaderRegisterPrimVariant(int32_t textured) {
    return qvShaderRegisterKey(qvShaderPrimKey(textured));
}

int32_t qvShaderRegisterLitPrimVariant(int32_t lit, int32_t textured, int32_t sphere) {
    return qvShaderRegisterKey(qvShaderLitPrimKey(lit, textured, sphere));
}

// Needs the variant bound beforehand, since the matrices go straight to g_current. Slots gather
// scattered matrices into a dense palette: slots {5, 2} put matrices[5] at 0 and matrices[2] at 1.
// Normal matrices are derived from the gathered copies.
void qvShaderUploadPalette(const QvMatrix* matrices, const uint16_t* slots, int32_t count) {
    const QvShaderVariant* v = g_current;
    if (v == nullptr) return;
    count = std::clamp(count, 0, kQvPaletteMax);
    QvMatrix palette[kQvPaletteMax];
    float normals[kQvPaletteMax][9];
    for (int32_t j = 0; j < count; ++j) {
        palette[j] = matrices[slots[j]];
        qvMtxNormal3x3(normals[j], &palette[j]);
    }
    if (v->kind == QV_VARIANT_ARB) {
        if (!ArbReady()) return;
        for (int32_t j = 0; j < count; ++j) {
            // Four parameters per matrix from slot 31: column c = 1 of matrix j = 2 lands in 40.
            // Its normal matrix takes three from slot 95, so the same j and c give 102.
            for (int c = 0; c < 4; ++c) Vpv(kVpPalette + 4 * j + c, palette[j].m + 4 * c);
            for (int c = 0; c < 3; ++c) {
                const float* n = normals[j] + 3 * c;
                // Sent by value because the vector call reads four floats and a normal column has
                // three.
                Vp(kVpNormal + 3 * j + c, n[0], n[1], n[2], 0.0f);
            }
        }
    } else if (GlslReady() && count > 0) {
        if (v->locations[QV_LOC_POSITION_MATRIX] >= 0) {
            qvgl::glUniformMatrix4fvARB(v->locations[QV_LOC_POSITION_MATRIX], count, GL_FALSE,
                                        palette[0].m);
        }
        if (v->locations[QV_LOC_NORMAL_MATRIX] >= 0) {
            qvgl::glUniformMatrix3fvARB(v->locations[QV_LOC_NORMAL_MATRIX], count, GL_FALSE,
                                        normals[0]);
        }
    }
}

// Stores the value without touching GL; it reaches a program at the next mesh key change or
// through qvShaderUploadUserUniforms.
void qvShaderSetUserUniform(int32_t index, const float values[4]) {
    if (index < 0 || index >= kQvUserUniforms) return;
    std::memcpy(g_userUniforms[index], values, sizeof g_userUniforms[index]);
}

void qvShaderGetUserUniform(int32_t index, float out[4]) {
    if (index < 0 || index >= kQvUserUniforms) {
        std::memset(out, 0, sizeof g_userUniforms[0]);
        return;
    }
    std::memcpy(out, g_userUniforms[index], sizeof g_userUniforms[index]);
}

// Updates the current variant alone; other programs keep their old values until they are bound for
// a new mesh key.
void qvShaderUploadUserUniforms() {
    if (g_current == nullptr) return;
    if (g_current->kind == QV_VARIANT_ARB ? ArbReady() : GlslReady()) UploadUsers(g_current);
}

void qvShaderSetAutoRegister(int32_t on) { g_autoRegister = on; }

// Colours a mesh by its variant key, or black when the options fail or no such variant is built.
void qvShaderDebugVariantColor(const QvMeshDrawState* state) {
    const QvListEntry* vb = state->vertexBufferEntry;
    if (state->model != nullptr && state->vertexBuffer >= 0) {
        // The model's own buffer, when there is one, replaces the entry stored in the state.
        vb = &qvObjectVertexBuffers(state->model)[state->vertexBuffer];
    }
    QvShaderOptions o;
    const bool ok = qvShaderMeshOptions(&o, state->materialEntry, vb,
                                        state->drawFlags & ~QV_DRAW_DEBUG_MODE_MASK,
                                        state->flags2) == 0;
    if (ok && qvShaderBuiltCount() > 0) {
        const QvShaderKey key = qvShaderMakeKey(&o);
        if (qvShaderFindVariant(key) != nullptr) {
            qvDebugHashColor(4, key.words);
            return;
        }
    }
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glColor4fv(black);
}

const QvShaderVariant* qvShaderCurrentVariant() { return g_current; }
QvShaderKey qvShaderCurrentKey() { return g_currentKey; }
// The bound program and g_current stay as they are; just the shortcut for an equal key is lost.
void qvShaderResetCurrentKey() { g_currentKey = kNoKey; }
