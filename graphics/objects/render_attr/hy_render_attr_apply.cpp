// Applying an attribute record: its ten groups in order.
#include <GL/gl.h>

#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/material/qv_material_pass.h"
#include "graphics/objects/gl_state/hy_gl_state.h"
#include "graphics/objects/draw_context/hy_proj_unit.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "graphics/objects/render_attr/hy_render_state.h"
#include "graphics/objects/system/hy_system.h"

namespace {

// Shader-mask bits.
constexpr uint32_t kBlendStageBit = 1u << 25;      // low
constexpr uint32_t kDepthWriteOffBit = 1u << 9;    // high
// A count of 2 becomes 1 << 30; the limit of two units keeps it clear of bit 31, which has a
// feature of its own.
constexpr uint32_t kUnitCountShift = 29;           // low bits 29-30
// Low-word bits that the shader-feature group leaves as they are.
constexpr uint32_t kFeatureKeep = 0x1Fu | 0x300u | 0xF000u | 0x0C000000u;
// Flag 21's bits.
constexpr uint32_t kFeature21Low = 1u << 6 | 1u << 7 | 1u << 10 | 1u << 31;
constexpr uint32_t kFeature21High = 0x0001FC00u | 0x03FC0000u;  // 10-16, 18-25
constexpr uint32_t kFeature21Extra = 0x03FE0000u;               // 17-25
constexpr uint32_t kModeBits = 0xF0000u;

// True when at least one bit of the argument is set, which lets callers test a pair of mode bits
// in one call.
bool Has(uint32_t flags, uint32_t bit) { return (flags & bit) != 0; }

// With the flag clear only the switches change; the state cache keeps the colour and range it last
// received.
void ApplyFog(const HyRenderAttr& a) {
    HyDisplayInfo* info = HyGetDisplayInfo();
    if (Has(a.flags, HY_ATTR_FOG)) {
        info->fogActive = 1;
        HyGLStateFogOn();
        // The casts keep the low byte of each shift: 0x00336699 gives 0x33, 0x66, 0x99, and the
        // top byte is ignored.
        HyGLStateSetFogColour(uint8_t(a.fogColour >> 16), uint8_t(a.fogColour >> 8),
                              uint8_t(a.fogColour));
        HyGLStateSetFogRange(a.fogNear, a.fogFar, a.fogNearValue, a.fogFarValue);
    } else {
        info->fogActive = 0;
        HyGLStateFogOff();
    }
}

// The state cache receives the settings of all three passes, while the drawing core receives only
// those that fit the current pass.
void ApplyDepth(const HyRenderAttr& a) {
    HyGLStateSetDepthWriteOff(a.depthWriteOffOpaque, a.depthWriteOffThird,
                              a.depthWriteOffTranslucent);
    HyGLStateSetDepthTest(a.depthTestOpaque, a.depthTestThird, a.depthTestTranslucent);
    // The pass comes from the render-state word, so it must be chosen before Apply runs. A value
    // that is neither translucent nor opaque, such as the initial 7, leaves both conditions below
    // false: depth writes stay on and the function is GL_LEQUAL.
    const uint32_t pass = HyRenderStateGet() & HY_PASS_MASK;
    const bool translucent = pass == HY_PASS_TRANSLUCENT;
    const bool opaque = pass == HY_PASS_OPAQUE;
    const bool writeOff =
        (translucent && a.depthWriteOffTranslucent != 0) || (opaque && a.depthWriteOffOpaque != 0);
    const bool always =
        (translucent && a.depthTestTranslucent == 0) || (opaque && a.depthTestOpaque == 0);
    const GLenum function = always ? GL_ALWAYS : GL_LEQUAL;
    const int32_t third = a.depthStateOff != 0 ? 0 : 1;
    qvDrawSetDepthWrite(writeOff ? 0 : 1);
    qvPolySetDepthWrite(writeOff ? 0 : 1);
    qvDrawSetDepthFunc(function);
    qvPolySetDepthFunc(function);
    qvDrawSetAlphaWrite(third);
    qvPolySetAlphaWrite(third);
    // Offset stays enabled even for factor and units of 0, so each record overwrites the offset of
    // the one before it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(a.polygonOffsetFactor, a.polygonOffsetUnits);
    const uint8_t passByte = translucent ? a.depthWriteOffTranslucent : a.depthWriteOffOpaque;
    // Only high bit 9 changes; the full masks carry the rest of both words over.
    HyShaderMaskSet(~0u, ~kDepthWriteOffBit, 0, passByte != 0 ? kDepthWriteOffBit : 0);
}

void ApplyStencil(const HyRenderAttr& a) {
    HyGLStateSetStencilFunc(a.stencilFunc);
    HyGLStateSetStencilOp(a.stencilOp);
    HyGLStateSetStencilRef(a.stencilRef);
    HyGLStateSetStencilMask(a.stencilMask);
}

// This numbering differs from that of ApplyBlendMode: mode 4 is 1 here but 0 there, and the plain
// case is 0 here but 1 there.
int32_t BlendStageMode(uint8_t blendMode) { return blendMode == 4 ? 1 : blendMode == 5 ? 2 : 0; }

// ApplyFeatures runs later and rebuilds bit 25 from the same flag, so the two must agree on it.
void ApplyBlendStage(const HyRenderAttr& a) {
    if (Has(a.flags, HY_ATTR_BLEND_STAGE)) {
        HyShaderMaskSet(~0u, ~0u, kBlendStageBit, 0);
        qvMatSetBlendOverride(BlendStageMode(a.blendMode));
    } else {
        HyShaderMaskSet(~kBlendStageBit, ~0u, 0, 0);
    }
}

// Applies the selected projected-texture units to slots 0 and 1 in order;
// answers how many applied (at most two).
uint32_t ApplyProjUnits(uint32_t flags, const HyProjUnit* units) {
    uint32_t count = 0;
    if (units == nullptr) return 0;
    // count is both the next free slot and the result. With units 0, 2 and 3 selected and unit 0
    // not answering 1, unit 2 goes to slot 0 and unit 3 to slot 1.
    for (int32_t i = 0; i < HY_PROJ_UNITS && count < 2; ++i) {
        if (Has(flags, HY_ATTR_PROJ_UNIT0 << i) && units[i].Apply(int32_t(count)) == 1) ++count;
    }
    return count;
}

// Both words are built up from zero and stored once at the end, so a low bit outside kFeatureKeep
// disappears when its flag is clear.
void ApplyFeatures(const HyRenderAttr& a, const HyProjUnit* units) {
    const uint32_t f = a.flags;
    uint32_t low = 0, high = 0;
    const float* v = a.colour;
    if (Has(f, HY_ATTR_STAGE1_MODE1 | HY_ATTR_STAGE1_MODE2)) {
        // Mode 1 wins when both mode bits are set. The second stage below reads the same three
        // colour values.
        qvMatSetDiffuseOverride(Has(f, HY_ATTR_STAGE1_MODE1) ? 1 : 2, v[0], v[1], v[2]);
        low |= 1u << 20;
    }
    if (Has(f, HY_ATTR_STAGE2_MODE1 | HY_ATTR_STAGE2_MODE2)) {
        qvMatSetAmbientOverride(Has(f, HY_ATTR_STAGE2_MODE1) ? 1 : 2, v[0], v[1], v[2]);
        low |= 1u << 21;
    }
    // Placed after the coloured form of this stage so that the zero values replace it when both
    // flags are set.
    if (Has(f, HY_ATTR_STAGE2_ZERO)) {
        qvMatSetAmbientOverride(1, 0.0f, 0.0f, 0.0f);
        low |= 1u << 21;
    }
    if (Has(f, HY_ATTR_STAGE3)) {
        qvMatSetAlphaOverride(1, a.stageValue);
        low |= 1u << 23;
    }
    if (Has(f, HY_ATTR_BLEND_STAGE)) low |= kBlendStageBit;
    if (Has(f, HY_ATTR_FEATURE4)) low |= 1u << 7;
    if (Has(f, HY_ATTR_FEATURE15)) low |= 1u << 10;
    if (Has(f, HY_ATTR_FEATURE22)) low |= 1u << 31;
    if (Has(f, HY_ATTR_FEATURE24)) low |= 1u << 5;
    if (Has(f, HY_ATTR_FEATURE21)) {
        low |= kFeature21Low;
        high |= kFeature21High;
    }
    low |= ApplyProjUnits(f, units) << kUnitCountShift;
    // The mode word supplies bits 16-19; with the flag set they end up 0 in the mask.
    if (!Has(f, HY_ATTR_NO_MODE_BITS)) low |= uint32_t(HyRenderModeBits()) & kModeBits;
    // Masking low again stops a feature from touching the kept bits. The high word is only added
    // to, so the depth-write bit that ApplyDepth set earlier survives.
    HyShaderMaskSet(kFeatureKeep, ~0u, low & ~kFeatureKeep, high);
    HySetCullFlag(Has(f, HY_ATTR_NO_CULL) ? 0 : 1);
}

}  // namespace

// Depth and blend stage must come before the features, which finish the shader mask from what
// those groups left in it.
void HyRenderAttr::Apply(const HyProjUnit* units) const {
    ApplyFog(*this);
    ApplyDepth(*this);
    ApplyStencil(*this);
    // (The fourth group is empty.)
    ApplyBlendStage(*this);
    ApplyFeatures(*this, units);
    HyGLStateSetTexEnvValue(texEnvValue);
    HyGLStateSetTexCoordValue(texCoordValue);
    // Flag 21 adds its bits only to the value passed on; the record's own extraMask stays as it
    // was.
    HyGLStateSetExtraMask(extraMask[0],
                          extraMask[1] | (Has(flags, HY_ATTR_FEATURE21) ? kFeature21Extra : 0));
    HyGLStateSetSevenBit(sevenBit);
}
