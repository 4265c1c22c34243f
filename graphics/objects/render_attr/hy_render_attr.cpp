// The attribute record's defaults, flag edit and blend mode.
#include "graphics/objects/render_attr/hy_render_attr.h"

#include "graphics/lib/draw/qv_prim.h"

// colour and stageValue keep their old contents, so they must be filled before a stage flag is
// set; with flags at 0 no stage reads them.
void HyRenderAttr::SetDefaults() {
    extraMask[0] = extraMask[1] = 0;
    flags = 0;
    words[0] = words[1] = 0;
    lineWidth = 0.5f;
    commandColour = 0xFFFFFFFFu;
    fogFar = -65536.0f;
    fogNear = -1.0f;
    fogNearValue = 0.0f;
    fogFarValue = 0.0f;
    fogColour = 0xFFFFFFFFu;
    spareFloat[0] = 0.5f;
    spareFloat[1] = 1.0f;
    texEnvValue = 0;
    texCoordValue = 0.0f;
    sevenBit = 0;
    priority = HY_ATTR_DEFAULT_PRIORITY;
    depthWriteOffOpaque = 0;
    depthWriteOffThird = 0;
    depthWriteOffTranslucent = 1;
    depthTestOpaque = 1;
    depthTestThird = 1;
    depthTestTranslucent = 1;
    spareByte = 0;
    depthStateOff = 0;
    pad0[0] = pad0[1] = 0;
    polygonOffsetFactor = 0.0f;
    polygonOffsetUnits = 0.0f;
    blendMode = 3;
    secondMode = 7;
    pad1[0] = pad1[1] = 0;
    stencilFunc = 7;
    stencilOp = 0;
    stencilRef = 0;
    stencilMask = 255;
}

// mask names the bits to keep, not those to change: flags 0x41 with mask ~0x40 and bits 0x4 become
// 0x5.
uint32_t HyRenderAttr::SetFlags(uint32_t mask, uint32_t bits) {
    flags = (flags & mask) | bits;
    return flags;
}

// Mode 4 selects 0, mode 5 selects 2, and the default 3 falls through to 1.
void HyRenderAttr::ApplyBlendMode() const {
    qvDrawSetBlendMode(blendMode == 4 ? 0 : blendMode == 5 ? 2 : 1);
}
