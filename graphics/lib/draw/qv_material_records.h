// Material and texture records of the model format (material heads of both
// kinds, colour and blend records, texture entries with their combiner,
// filter and level-of-detail records), used in place after relocation.
// Reference fields are address words (framework/core/address_word.h): read
// them with the accessors below; 0 reads as null. Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "framework/core/address_word.h"
#include "graphics/lib/model/qv_object.h"

// Material flags (word 0 of either head).
enum : uint32_t {
    QV_MAT_NO_CULL = 0x1,
    QV_MAT_UNLIT = 0x2,
    QV_MAT_NO_FOG = 0x4,
    QV_MAT_TWO_SIDED = 0x8,
    QV_MAT_BACK_COLOUR = 0x10,  // two-sided; first kind: separate back-face colour
    QV_MAT_NO_DEPTH_WRITE = 0x100,
    QV_MAT_NO_RED_WRITE = 0x200,
    QV_MAT_NO_GREEN_WRITE = 0x400,
    QV_MAT_NO_BLUE_WRITE = 0x800,
    QV_MAT_NO_ALPHA_WRITE = 0x1000,
};

// Head of a second-kind (shader) material: 28 bytes, 32 with the user
// profile word (entry flag QV_MATERIAL_USER_PROFILE).
struct QvMaterialHead2 {
    uint32_t flags;
    uint32_t userFlags;     // 0x100, 0x200 feed the shader's user profile
    uint32_t colour;        // address word: QvColourRecord
    uint32_t blend;         // address word: QvBlendRecord
    uint32_t textureUsage;  // one role bit per texture present
    int32_t textureCount;
    uint32_t textures;      // address word: QvTexEntry2[textureCount], canonical role order
    int32_t userProfile;    // only with QV_MATERIAL_USER_PROFILE
};
static_assert(sizeof(QvMaterialHead2) == 32 && std::is_standard_layout_v<QvMaterialHead2>);
static_assert(offsetof(QvMaterialHead2, textureCount) == 20 &&
              offsetof(QvMaterialHead2, userProfile) == 28);

// Head of a first-kind (fixed-pipeline) material, 28 bytes.
struct QvMaterialHead1 {
    uint32_t flags;
    uint32_t userFlags;  // animated, not read when drawing
    uint32_t colour;     // address word: both faces, or the front with QV_MAT_BACK_COLOUR
    uint32_t backColour; // address word: used with QV_MAT_BACK_COLOUR
    uint32_t blend;      // address word
    int32_t textureCount;
    uint32_t textures;   // address word: QvTexEntry1[textureCount], one per unit
};
static_assert(sizeof(QvMaterialHead1) == 28 && std::is_standard_layout_v<QvMaterialHead1>);

// Both heads keep the texture count and entries at the same place.
inline constexpr size_t kQvMaterialTexCountAt = 20;
inline constexpr size_t kQvMaterialTexturesAt = 24;
static_assert(offsetof(QvMaterialHead1, textureCount) == kQvMaterialTexCountAt &&
              offsetof(QvMaterialHead2, textureCount) == kQvMaterialTexCountAt &&
              offsetof(QvMaterialHead1, textures) == kQvMaterialTexturesAt &&
              offsetof(QvMaterialHead2, textures) == kQvMaterialTexturesAt);

// Colour flags.
enum : uint32_t {
    QV_COLOUR_MATERIAL = 0x1,        // modeOrLevel is the colour-material mode
    QV_COLOUR_SPECULAR_LEVEL = 0x2,  // modeOrLevel is the specular level (float)
};

// Colour record, 76 bytes.
struct QvColourRecord {
    uint32_t flags;
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float emission[4];
    float shininess;
    union {
        uint32_t mode;  // GL colour-material mode, with QV_COLOUR_MATERIAL
        float level;    // specular level, with QV_COLOUR_SPECULAR_LEVEL
    } modeOrLevel;
};
static_assert(sizeof(QvColourRecord) == 76 && offsetof(QvColourRecord, shininess) == 68);

// Blend flags.
enum : uint32_t {
    QV_BLEND_ON = 0x1,
    QV_BLEND_SEPARATE_ALPHA = 0x2,
    QV_BLEND_LOGIC_OP = 0x4,
    QV_BLEND_ALPHA_TEST = 0x8,
    QV_BLEND_DEPTH_TEST = 0x10,
};

// Blend record, 40 bytes.
struct QvBlendRecord {
    uint32_t flags;
    uint16_t srcRgb, dstRgb, srcAlpha, dstAlpha;
    float colour[4];
    uint16_t equation;
    uint16_t logicOp;
    uint16_t alphaFunc;
    uint16_t depthFunc;
    float alphaRef;
};
static_assert(sizeof(QvBlendRecord) == 40 && offsetof(QvBlendRecord, equation) == 28 &&
              offsetof(QvBlendRecord, alphaRef) == 36);

// Role word of a second-kind texture entry besides its role bit.
enum : uint32_t {
    QV_TEX2_ROLE_MASK = 0xFFFFF,
    QV_TEX2_AXLY_NORMAL = 0x10000000,
    QV_TEX2_APPLY_SCALE = 0x20000000,
    QV_TEX2_NO_OFFSET = 0x40000000,
};

// Coordinate sources of a second-kind entry besides the sets 0..3.
enum : int32_t {
    QV_TEX_COORD_ENVIRONMENT = -1,
    QV_TEX_COORD_PROJECTED = -2,
};

// Texture entry of a second-kind material, 64 bytes.
struct QvTexEntry2 {
    uint32_t role;
    int32_t index;   // in the current texture list
    int32_t source;  // 0..3 coordinate set, or QV_TEX_COORD_*
    float level;
    float offset[2];
    float scale[2];
    int32_t wrap[2];
    uint32_t border;   // address word: four floats, or 0
    uint32_t filter;   // address word: QvFilterRecord, or 0
    uint32_t lod;      // address word: QvLodRecord, or 0
    uint32_t texture;  // texture object reference, or 0
    uint32_t unused[2];
};
static_assert(sizeof(QvTexEntry2) == 64 && offsetof(QvTexEntry2, border) == 40 &&
              offsetof(QvTexEntry2, texture) == 52);

// Flags of a first-kind texture entry.
enum : uint32_t {
    QV_TEX1_ENVIRONMENT = 0x1,
    QV_TEX1_COORD_SET_MASK = 0xF00,  // 0x100 << set
    QV_TEX1_APPLY_SCALE = 0x10000,
    QV_TEX1_NO_OFFSET = 0x40000000,
};

// Texture entry of a first-kind material, 80 bytes.
struct QvTexEntry1 {
    uint32_t flags;
    int32_t index;
    int32_t envMode;    // GL_TEXTURE_ENV_MODE value
    uint32_t combiner;  // address word: QvCombinerRecord, or 0
    float envColour[4];
    float offset[2];
    float scale[2];
    int32_t wrap[2];
    uint32_t border;
    uint32_t filter;
    uint32_t lod;
    uint32_t texture;
    uint32_t unused[2];
};
static_assert(sizeof(QvTexEntry1) == 80 && offsetof(QvTexEntry1, border) == 56 &&
              offsetof(QvTexEntry1, texture) == 68);

// GL_COMBINE_RGB, then source and operand 0..2 RGB, GL_COMBINE_ALPHA, then
// source and operand 0..2 alpha.
struct QvCombinerRecord {
    uint16_t values[14];
};
struct QvFilterRecord {
    uint16_t magFilter;
    uint16_t minFilter;
    float maxAnisotropy;
};
// maxLevel 1000: leave the texture's maximum level unchanged.
struct QvLodRecord {
    int32_t baseLevel;
    int32_t maxLevel;
    float minLod;
    float maxLod;
    float bias;
};
static_assert(sizeof(QvCombinerRecord) == 28 && sizeof(QvFilterRecord) == 8 &&
              sizeof(QvLodRecord) == 20);
inline constexpr size_t kQvBorderColourBytes = 16;
inline constexpr int32_t kQvLodKeepMaxLevel = 1000;

// Bytes of the head an entry refers to: 32 for a second-kind material with
// its user-profile word, else 28.
inline constexpr size_t qvMaterialHeadBytes(uint32_t entryFlags) {
    return (entryFlags & QV_MATERIAL_SECOND_KIND) && (entryFlags & QV_MATERIAL_USER_PROFILE)
               ? sizeof(QvMaterialHead2)
               : sizeof(QvMaterialHead1);
}
inline constexpr bool qvMaterialIsSecondKind(uint32_t entryFlags) {
    return (entryFlags & QV_MATERIAL_SECOND_KIND) != 0;
}

// Views of a material entry's records.
inline QvMaterialHead2* qvMaterialHead2(const QvListEntry* e) {
    return qvEntryRecord<QvMaterialHead2>(e);
}
inline QvMaterialHead1* qvMaterialHead1(const QvListEntry* e) {
    return qvEntryRecord<QvMaterialHead1>(e);
}
inline QvColourRecord* qvMaterialColour(const QvMaterialHead2* h) {
    return PlAddrWordGet<QvColourRecord>(&h->colour);
}
inline QvColourRecord* qvMaterialColour(const QvMaterialHead1* h) {
    return PlAddrWordGet<QvColourRecord>(&h->colour);
}
inline QvColourRecord* qvMaterialBackColour(const QvMaterialHead1* h) {
    return PlAddrWordGet<QvColourRecord>(&h->backColour);
}
inline QvBlendRecord* qvMaterialBlend(const QvMaterialHead2* h) {
    return PlAddrWordGet<QvBlendRecord>(&h->blend);
}
inline QvBlendRecord* qvMaterialBlend(const QvMaterialHead1* h) {
    return PlAddrWordGet<QvBlendRecord>(&h->blend);
}
inline QvTexEntry2* qvMaterialTextures(const QvMaterialHead2* h) {
    return PlAddrWordGet<QvTexEntry2>(&h->textures);
}
inline QvTexEntry1* qvMaterialTextures(const QvMaterialHead1* h) {
    return PlAddrWordGet<QvTexEntry1>(&h->textures);
}
// The user profile of a second-kind entry; 0 without the profile word.
inline int32_t qvMaterialUserProfile(const QvListEntry* e) {
    return (e->flags & QV_MATERIAL_USER_PROFILE) && qvMaterialIsSecondKind(e->flags)
               ? qvMaterialHead2(e)->userProfile
               : 0;
}
template <class Entry>
const float* qvTexBorderColour(const Entry* t) {
    return PlAddrWordGet<const float>(&t->border);
}
template <class Entry>
QvFilterRecord* qvTexFilter(const Entry* t) {
    return PlAddrWordGet<QvFilterRecord>(&t->filter);
}
template <class Entry>
QvLodRecord* qvTexLod(const Entry* t) {
    return PlAddrWordGet<QvLodRecord>(&t->lod);
}
inline QvCombinerRecord* qvTexCombiner(const QvTexEntry1* t) {
    return PlAddrWordGet<QvCombinerRecord>(&t->combiner);
}
