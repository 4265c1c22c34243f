/*
 * Works out which standard-shader variant a mesh needs from its material, vertex buffer and draw
 * flags, and queues the variants of a whole model. qvShaderMeshOptions sets lighting first, then
 * walks the material's textures, and gives the texture units left over to shadow maps and then to
 * user samplers, so the order of these steps decides what is dropped when units run out.
 * qvShaderRegisterModel runs it for each mesh and hands the result to the variant cache. The one
 * shared setting is g_materialProfileBits, read while options are made.
 */
#include "graphics/lib/shader/qv_shader_mesh_options.h"

#include <GL/gl.h>

#include <algorithm>

#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/draw/qv_material_records.h"
#include "graphics/lib/draw/qv_tex_role.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/shader/qv_shader_cache.h"

namespace {

// Nonzero lets second-kind materials add 4 and 8 to their user profile number.
int32_t g_materialProfileBits = 1;

constexpr int32_t kCoordSlots = 8;

// A second-kind material also needs a nonzero level, since a specular colour at level zero adds
// nothing; the first kind is judged by colour alone.
bool SpecularOf(const QvColourRecord* c, bool secondKind) {
    if (c == nullptr) return false;
    const bool colour = c->specular[0] != 0.0f || c->specular[1] != 0.0f || c->specular[2] != 0.0f;
    if (!secondKind) return colour;
    return c->modeOrLevel.level != 0.0f && colour;
}

// Second-kind entries; answers the entries examined.
int32_t TexturesSecondKind(int32_t* f, const QvMaterialHead2* m, int32_t limit, uint32_t mask) {
    const QvTexEntry2* t = qvMaterialTextures(m);
    // Entries beyond the available texture units are ignored, as are those after the eighth
    // coordinate slot is filled.
    const int32_t n = std::min(limit, m->textureCount);
    int32_t j = 0, i = 0;
    for (; i < n && j < kCoordSlots; ++i) {
        const uint32_t role = t[i].role & mask;
        int32_t field = -1;
        switch (role) {
            case QV_ROLE_NORMAL:
                // Sets its own value and leaves field at -1, but still takes a coordinate slot
                // below.
                f[QV_OPT_NORMAL_MAP] = (t[i].role & QV_TEX2_AXLY_NORMAL) ? 2 : 1;
                break;
            case QV_ROLE_BASE: field = QV_OPT_BASE; break;
            // The field holds one number, so the last decal entry met decides it: decal followed
            // by decal 3 gives 3.
            case QV_ROLE_DECAL: f[QV_OPT_DECALS] = 1; break;
            case QV_ROLE_DECAL2: f[QV_OPT_DECALS] = 2; break;
            case QV_ROLE_DECAL3: f[QV_OPT_DECALS] = 3; break;
            case QV_ROLE_SPECULAR: field = QV_OPT_SPECULAR_TEX; break;
            case QV_ROLE_MODULATE: field = QV_OPT_MODULATE; break;
            case QV_ROLE_ADD: field = QV_OPT_ADD; break;
            case QV_ROLE_OPACITY: field = QV_OPT_OPACITY; break;
            case QV_ROLE_SHININESS: field = QV_OPT_SHININESS; break;
            // The continue acts on the loop, not the switch: the entry is counted as examined but
            // takes no coordinate slot.
            case QV_ROLE_DUAL_PARABOLOID: f[QV_OPT_DUAL_PARABOLOID] = 1; continue;
            case QV_ROLE_ENV_MASK: field = QV_OPT_ENV_MASK; break;
            default: {
                int32_t user = -1;
                for (int32_t k = 0; k < 8; ++k) {
                    // User roles are consecutive single bits, so the matching shift count is the
                    // user texture's index.
                    if (role == (QV_ROLE_USER1 << k)) user = k;
                }
                if (user < 0) continue;  // not a role of its own
                field = QV_OPT_USER1 + user;
            }
        }
        if (field >= 0) f[field] = 1;
        // Slots are packed by use, not by entry. For base, dual paraboloid, add, the first two
        // slots hold the sources of base and add, and 3 entries are reported as examined.
        f[QV_OPT_COORD0 + j++] = t[i].source;
    }
    return i;
}

// The lowest flag wins, so 0x300 gives set 0. An explicit set also overrides the environment flag,
// whose -1 is used only when none is given.
int32_t CoordOfFirstKind(uint32_t flags) {
    if (flags & 0x100) return 0;
    if (flags & 0x200) return 1;
    if (flags & 0x400) return 2;
    if (flags & 0x800) return 3;
    return (flags & QV_TEX1_ENVIRONMENT) ? -1 : 0;
}

int32_t TexturesFirstKind(int32_t* f, const QvMaterialHead1* m, int32_t limit, uint32_t mask) {
    const QvTexEntry1* t = qvMaterialTextures(m);
    const int32_t n = std::min(limit, m->textureCount);
    int32_t j = 0, i = 0;
    // Lives outside the loop because an entry with an unlisted mode takes over the role of the one
    // before it.
    uint32_t role = 0;
    for (; i < n && j < kCoordSlots; ++i) {
        switch (t[i].envMode) {
            case GL_REPLACE: role = QV_ROLE_BASE; break;
            // A modulating first texture has no earlier texture to modulate, so it becomes the
            // base. Modes MODULATE, MODULATE, ADD give base, modulate and add, if the mask allows
            // them.
            case GL_MODULATE: role = i == 0 ? QV_ROLE_BASE : QV_ROLE_MODULATE; break;
            case GL_DECAL:
            case GL_COMBINE: role = QV_ROLE_DECAL; break;
            case GL_BLEND: role = QV_ROLE_MODULATE; break;
            case GL_ADD: role = QV_ROLE_ADD; break;
            default: break;  // the role of the entry before
        }
        switch (role & mask) {
            case QV_ROLE_BASE: f[QV_OPT_BASE] = 1; break;
            case QV_ROLE_DECAL: f[QV_OPT_DECALS] = 1; break;
            case QV_ROLE_MODULATE: f[QV_OPT_MODULATE] = 1; break;
            case QV_ROLE_ADD: f[QV_OPT_ADD] = 1; break;
            // A role removed by the mask uses no coordinate slot, yet the entry still counts as
            // examined.
            default: continue;
        }
        f[QV_OPT_COORD0 + j++] = CoordOfFirstKind(t[i].flags);
    }
    return i;
}

// Answers the component count of the bone attribute, or 0 when the entry has no arrays, no bone
// data or no matching attribute.
int32_t BlendOf(const QvListEntry* vbEntry) {
    if (vbEntry == nullptr || !(vbEntry->flags & QV_VB_ENTRY_ARRAYS)) return 0;
    const QvVertexBuffer* vb = qvEntryRecord<QvVertexBuffer>(vbEntry);
    if (vb == nullptr || !(vb->flags & QV_ATTR_BONES)) return 0;
    const QvVertexAttrib* a = qvVertexBufferAttribs(vb);
    for (int32_t i = 0; a != nullptr && i < vb->attribCount; ++i) {
        if (a[i].kind == QV_ATTR_BONES) return a[i].components;
    }
    return 0;
}

}  // namespace

// Answers -1 for a material of neither kind, with the options only initialised; otherwise 0.
int32_t qvShaderMeshOptions(QvShaderOptions* options, const QvListEntry* material,
                            const QvListEntry* vertexBuffer, uint32_t drawFlags, uint32_t flags2) {
    qvShaderOptionsInit(options);
    int32_t* f = options->field;
    const bool second = (material->flags & QV_MATERIAL_SECOND_KIND) != 0;
    if (!second && !(material->flags & QV_MATERIAL_FIRST_KIND)) return -1;
    const QvMaterialHead2* m2 = second ? qvMaterialHead2(material) : nullptr;
    const QvMaterialHead1* m1 = second ? nullptr : qvMaterialHead1(material);
    const uint32_t matFlags = second ? m2->flags : m1->flags;
    const int32_t limit = qvLibraryGetCaps()->textureUnits;
    const uint32_t mask = qvTexRoleMask(flags2);

    if (!(matFlags & QV_MAT_UNLIT) && !(drawFlags & QV_DRAW_NO_LIGHTING)) {
        f[QV_OPT_LIGHTING] = 1;
        // Suppressing specular wins over forcing it; the material's own colour is consulted only
        // when neither flag is set.
        if (drawFlags & QV_DRAW_NO_SPECULAR) f[QV_OPT_SPECULAR] = 0;
        else if (drawFlags & QV_DRAW_SPECULAR_OVERRIDE) f[QV_OPT_SPECULAR] = 1;
        else f[QV_OPT_SPECULAR] = SpecularOf(second ? qvMaterialColour(m2) : qvMaterialColour(m1), second);
        f[QV_OPT_TWO_SIDED] = (matFlags & QV_MAT_TWO_SIDED) ? 1 : 0;
        // Two 2-bit counts sit side by side in the draw flags: 0x60000 gives 2 parallel and 1
        // point light.
        f[QV_OPT_FRAG_PARALLEL] = int32_t((drawFlags >> 16) & 3);
        f[QV_OPT_FRAG_POINT] = int32_t((drawFlags >> 18) & 3);
    }
    int32_t examined = 0;
    if (!(drawFlags & QV_DRAW_NO_TEXTURES)) {
        examined = second ? TexturesSecondKind(f, m2, limit, mask)
                          : TexturesFirstKind(f, m1, limit, mask);
    }
    if (second) {
        f[QV_OPT_USER_PROFILE] = qvMaterialUserProfile(material);
        if (g_materialProfileBits) {
            // The lit test relies on the lighting field set above. With both flags on a lit
            // material, profile 1 becomes 1 + 4 + 8 = 13.
            if ((m2->userFlags & 0x200) && f[QV_OPT_LIGHTING]) f[QV_OPT_USER_PROFILE] += 4;
            if (m2->userFlags & 0x100) f[QV_OPT_USER_PROFILE] += 8;
        }
    }
    if (!(drawFlags & QV_DRAW_NO_TEXTURES)) {
        // From here c is the next free texture unit. Skipped material entries count too, so it
        // starts after everything examined.
        int32_t c = examined;
        const uint32_t shadow = (drawFlags >> 29) & 3;
        if (shadow == 2) {
            // Two shadow maps fall back to one when a single unit is left: with 8 units and 7
            // examined, one is set and no sampler fits. A request value of 3 matches neither
            // branch and sets none.
            if (c + 1 < limit) f[QV_OPT_SHADOWS] = 2, c += 2;
            else if (c < limit) f[QV_OPT_SHADOWS] = 1, c += 1;
        } else if (shadow == 1 && c < limit) {
            f[QV_OPT_SHADOWS] = 1, c += 1;
        }
        for (int32_t k = 0; k < 6; ++k) {
            // Bits 26 to 31 request the six samplers; when units run out, the later ones are
            // dropped.
            if ((flags2 & (0x4000000u << k)) && c < limit) f[QV_OPT_SAMPLER2D1 + k] = 1, ++c;
        }
    }
    f[QV_OPT_USER_PROFILE_DRAWOBJ] = int32_t((flags2 >> 2) & 0x7F);
    // The vertex buffer entry is read only for programmable drawing, so otherwise the blend count
    // keeps its initial value.
    if (flags2 & QV_DRAW2_PROGRAMMABLE) f[QV_OPT_VERTEX_BLEND] = BlendOf(vertexBuffer);
    return 0;
}

// The same flags apply to every mesh. Meshes with equal options share one cache record, and a
// failure stops the walk with the earlier registrations kept.
int32_t qvShaderRegisterModel(const QvObject* model, uint32_t drawFlags, uint32_t flags2) {
    const QvListEntry* materials = qvObjectMaterials(model);
    const QvListEntry* buffers = qvObjectVertexBuffers(model);
    const QvMeshGroup* groups = qvObjectMeshGroups(model);
    for (int32_t g = 0; g < model->meshGroupCount; ++g) {
        const QvMesh* meshes = qvMeshGroupMeshes(&groups[g]);
        for (int32_t i = 0; i < groups[g].meshCount; ++i) {
            QvShaderOptions o;
            if (qvShaderMeshOptions(&o, &materials[meshes[i].material],
                                    &buffers[meshes[i].vertexBuffer], drawFlags, flags2) != 0) {
                return -1;
            }
            if (qvShaderRegisterOptions(&o) < 0) return -1;
        }
    }
    // This is the cache's whole count, standard variants and other models included, not the number
    // added here.
    return qvShaderRegisteredCount();
}

// Affects options made afterwards; keys already registered keep their old profile numbers.
void qvShaderSetMaterialProfileBits(int32_t on) { g_materialProfileBits = on; }
