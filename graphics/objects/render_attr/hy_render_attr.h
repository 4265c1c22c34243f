// The render-attribute record: every per-draw setting that is not geometry
// (shader-feature flags, fog, per-pass depth behaviour, polygon offset,
// stencil, texture-environment values, draw priority). Draw contexts edit it
// copy-on-write and every queued packet keeps the record it was queued with;
// Apply hands a record to the GL state cache, the drawing core and the
// shader mask before its packet is drawn.
#pragma once

#include <cstddef>
#include <cstdint>

struct HyProjUnit;

// Flag bits of the attribute flag word.
enum : uint32_t {
    HY_ATTR_STAGE1_MODE1 = 1u << 0,   // texture-environment stage, values 1-3
    HY_ATTR_STAGE1_MODE2 = 1u << 1,
    HY_ATTR_BLEND_STAGE = 1u << 2,    // blend stage from the blend mode byte
    HY_ATTR_STAGE3 = 1u << 3,         // stage 3 with the stage value
    HY_ATTR_FEATURE4 = 1u << 4,
    HY_ATTR_STAGE2_ZERO = 1u << 5,    // second stage, mode 1, values 0
    HY_ATTR_FOG = 1u << 6,
    HY_ATTR_MV_TRANSLATION = 1u << 8,  // model-view forms of the packet
    HY_ATTR_MV_ROTATION = 1u << 9,
    HY_ATTR_MV_PLAIN = 1u << 10,
    HY_ATTR_MV_SCREEN = 1u << 11,
    HY_ATTR_BILLBOARD_Y = 1u << 12,
    HY_ATTR_BILLBOARD_X = 1u << 13,
    HY_ATTR_BILLBOARD_FREE = 1u << 14,
    HY_ATTR_FEATURE15 = 1u << 15,
    HY_ATTR_NO_CULL = 1u << 16,        // set: the render-state cull flag is cleared
    HY_ATTR_PROJ_UNIT0 = 1u << 17,     // projected-texture units 0-3 (shadow receive)
    HY_ATTR_PROJ_UNIT1 = 1u << 18,
    HY_ATTR_PROJ_UNIT2 = 1u << 19,
    HY_ATTR_PROJ_UNIT3 = 1u << 20,
    HY_ATTR_FEATURE21 = 1u << 21,
    HY_ATTR_FEATURE22 = 1u << 22,
    HY_ATTR_NO_MODE_BITS = 1u << 23,   // the mode word is not merged into the shader mask
    HY_ATTR_FEATURE24 = 1u << 24,
    HY_ATTR_STAGE2_MODE1 = 1u << 28,   // second stage, values 1-3
    HY_ATTR_STAGE2_MODE2 = 1u << 29,
};

// 124 bytes; fields in the record's order.
struct HyRenderAttr {
    float colour[3];           // 1-3 texture-environment stage values
    float stageValue;          // 4   stage 3 value
    uint32_t extraMask[2];     // 5, 6 to the GL state cache (low, high word)
    uint32_t flags;            // 7
    uint32_t words[2];         // 8, 9 no applier reads them
    float lineWidth;           // 10  line draw commands
    uint32_t commandColour;    // 11  line draw commands
    float fogFar;              // 12  fog distances are negative (view-space z)
    float fogNear;             // 13
    float fogNearValue;        // 14
    float fogFarValue;         // 15
    uint32_t fogColour;        // 16  0x..RRGGBB
    float spareFloat[2];       // 17, 18 read by nothing
    int32_t texEnvValue;       // 19
    float texCoordValue;       // 20
    uint32_t sevenBit;         // 21  shader mask high-word bits 2-8
    uint16_t priority;         // 22  lower draws first
    uint8_t depthWriteOffOpaque;
    uint8_t depthWriteOffThird;
    uint8_t depthWriteOffTranslucent;  // 23
    uint8_t depthTestOpaque;           // 0: depth function always
    uint8_t depthTestThird;
    uint8_t depthTestTranslucent;
    uint8_t spareByte;        // 24
    uint8_t depthStateOff;    // set: the drawing core's third depth state off
    uint8_t pad0[2];
    float polygonOffsetFactor;  // 25
    float polygonOffsetUnits;   // 26
    uint8_t blendMode;          // 27  4 additive, 5 reverse subtract, else alpha
    uint8_t secondMode;
    uint8_t pad1[2];
    int32_t stencilFunc;  // 28  0 never ... 6 notequal, other always
    int32_t stencilOp;    // 29  on depth pass: 1 incr, 2 decr, 3 replace, other keep
    int32_t stencilRef;   // 30
    int32_t stencilMask;  // 31

    // Every field but 1 to 4 to its default.
    void SetDefaults();
    // flags = (flags AND mask) OR bits; answers the new word.
    uint32_t SetFlags(uint32_t mask, uint32_t bits);
    // The primitive drawer's blend mode from the blend mode byte.
    void ApplyBlendMode() const;
    // The ten groups in order: fog, depth and polygon offset, stencil, (an
    // empty group), blend stage, shader features, texture-environment value,
    // texture-coordinate value, extra mask, 7-bit value. units are the
    // executing context's four projected-texture units (null: none apply).
    // Writes the GL state cache, the drawing core's state and the shader
    // mask; GL context current (polygon offset).
    void Apply(const HyProjUnit* units) const;
};
static_assert(sizeof(HyRenderAttr) == 124, "HyRenderAttr is 124 bytes");
static_assert(offsetof(HyRenderAttr, priority) == 84 && offsetof(HyRenderAttr, spareByte) == 92 &&
                  offsetof(HyRenderAttr, blendMode) == 104 && offsetof(HyRenderAttr, stencilMask) == 120,
              "HyRenderAttr field layout");

// Default priority of a record.
constexpr uint16_t HY_ATTR_DEFAULT_PRIORITY = 127;
