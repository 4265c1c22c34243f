// Applying the cache's two groups to the drawing core, OpenGL and the shader
// mask.
#include <GL/gl.h>

#include "graphics/lib/draw/qv_tex_state.h"
#include "graphics/lib/view/qv_fog.h"
#include "graphics/lib/view/qv_light_slots.h"
#include "graphics/objects/gl_state/hy_gl_state.h"
#include "graphics/objects/gl_state/hy_gl_state_record.h"
#include "graphics/objects/render_attr/hy_render_state.h"

namespace {

// Pushes the cached record to its receivers, one group at a time and only while that group's valid
// bit is clear. The general group goes out as fog, texture offsets, stencil, texture-coordinate
// value and shader-mask bits; the light group as an ambient term followed by the light slots. Each
// group sets its valid bit after its last push, so further calls do nothing until a setter or a
// reset clears it. Shader-mask changes name the bits to keep and the bits to add, which leaves the
// bits of other owners alone.
HyGLState& ApplyState = g_hyGLState;

constexpr uint32_t kOffsetBit = 1u << 28;      // shader mask low
constexpr uint32_t kTexCoordBit = 1u << 26;    // shader mask low
constexpr uint32_t kExtraLowBits = 0x800u;     // shader mask low bit 11
constexpr uint32_t kExtraHighBits = 0x03FFFC00u;  // shader mask high bits 10-25
constexpr uint32_t kSevenBitBits = 0x1FCu;     // shader mask high bits 2-8

GLenum StencilFunction(uint32_t code) {
    // The table is needed because these codes do not follow the numeric order of the GL constants:
    // code 2 is GL_LEQUAL, while GL_NEVER + 2 would be GL_EQUAL.
    static const GLenum kFunctions[] = {GL_NEVER,  GL_LESS,  GL_LEQUAL,  GL_GREATER,
                                        GL_GEQUAL, GL_EQUAL, GL_NOTEQUAL};
    return code < 7 ? kFunctions[code] : GL_ALWAYS;
}

GLenum StencilDepthPass(uint32_t code) {
    switch (code) {
        case 1: return GL_INCR;
        case 2: return GL_DECR;
        case 3: return GL_REPLACE;
        // Code 0 and unknown codes leave the stencil value unchanged.
        default: return GL_KEEP;
    }
}

void ApplyFog() {
    const uint32_t colour = ApplyState.general[HY_GLS_FOG_COLOUR];
    qvFogSetMode(int32_t(ApplyState.general[HY_GLS_FOG_ON]));
    // Undoes the packing of HyGLStateSetFogColour: a stored byte of 255 becomes 1.0 again.
    qvFogSetColor(float(colour >> 16 & 255) / 255.0f, float(colour >> 8 & 255) / 255.0f,
                  float(colour & 255) / 255.0f);
    qvFogSetLinear(HyGLStateFloat(HY_GLS_FOG_START), HyGLStateFloat(HY_GLS_FOG_END));
    qvFogSetDensity(HyGLStateFloat(HY_GLS_FOG_SCALE));
}

void ApplyOffsets() {
    bool any = false;
    for (int word = HY_GLS_OFFSETS; word < HY_GLS_OFFSETS + 2 * HY_GL_STATE_STAGES; ++word) {
        any |= HyGLStateFloat(word) != 0.0f;
    }
    // One mask bit covers all stages. With every offset at zero, clearing it is enough, and the
    // stage overrides are left as they are.
    if (!any) {
        HyShaderMaskSet(~kOffsetBit, ~0u, 0, 0);
        return;
    }
    // Sends the zero pairs too, so that a stage whose offset went back to zero does not keep its
    // old override while another stage holds the bit on.
    for (int32_t stage = 0; stage < HY_GL_STATE_STAGES; ++stage) {
        qvTexSetRoleOffsetOverride(stage, 2, HyGLStateFloat(HY_GLS_OFFSETS + 2 * stage),
                                   HyGLStateFloat(HY_GLS_OFFSETS + 2 * stage + 1));
    }
    HyShaderMaskSet(~0u, ~0u, kOffsetBit, 0);
}

void ApplyStencil() {
    glStencilFunc(StencilFunction(ApplyState.general[HY_GLS_STENCIL_FUNC]),
                  GLint(ApplyState.general[HY_GLS_STENCIL_REF]), GLuint(ApplyState.general[HY_GLS_STENCIL_MASK]));
    // Only a pixel that passes both the stencil and the depth test can change the stencil value.
    glStencilOp(GL_KEEP, GL_KEEP, StencilDepthPass(ApplyState.general[HY_GLS_STENCIL_OP]));
}

void ApplyTexCoordValue() {
    const float value = HyGLStateFloat(HY_GLS_TEX_COORD);
    // Zero switches the feature off through its mask bit; any other value goes to every stage
    // alike.
    if (value == 0.0f) {
        HyShaderMaskSet(~kTexCoordBit, ~0u, 0, 0);
        return;
    }
    for (int32_t stage = 0; stage < HY_GL_STATE_STAGES; ++stage) {
        qvTexSetRoleLodOverride(stage, 2, value);
    }
    HyShaderMaskSet(~0u, ~0u, kTexCoordBit, 0);
}

void ApplyGeneral() {
    ApplyFog();
    ApplyOffsets();
    ApplyStencil();
    // The texture-environment value (word 56) has no receiver in the drawing
    // core; it stays in the record.
    ApplyTexCoordValue();
    // Clears the whole bit range before adding the stored bits, so bits from an earlier value do
    // not linger.
    HyShaderMaskSet(~kExtraLowBits, ~kExtraHighBits, ApplyState.general[HY_GLS_EXTRA_LOW] & kExtraLowBits,
                    ApplyState.general[HY_GLS_EXTRA_HIGH] & kExtraHighBits);
    // The shift by 2 puts the seven bits exactly on the range just cleared, since 127 << 2 is
    // 0x1FC. A stored 5 becomes 0x14.
    HyShaderMaskSet(~0u, ~kSevenBitBits, 0, (ApplyState.general[HY_GLS_SEVEN_BIT] & 127u) << 2);
    ApplyState.validity |= HY_GL_STATE_GENERAL_VALID;
}

// Other non-zero enable words count as off.
bool Enabled(int index) { return ApplyState.lightEnable[index] == 1; }

void ApplyAmbient() {
    const float* one = ApplyState.lights[1].diffuse;
    const float* two = ApplyState.lights[2].diffuse;
    if (Enabled(1)) qvLightSetAmbient(one[0], one[1], one[2]);
    if (Enabled(2)) {
        // Record 1 is added only if it is enabled itself. With reds of 0.2 in record 1 and 0.3 in
        // record 2, both enabled gives 0.5, and record 2 alone gives 0.3. With neither enabled, no
        // ambient call is made.
        const float k = Enabled(1) ? 1.0f : 0.0f;
        qvLightSetAmbient(two[0] + k * one[0], two[1] + k * one[1], two[2] + k * one[2]);
    }
}

// Hands record (3 + slot) to GL light slot in the form its type byte gives.
void ApplyLight(int32_t slot, const QvLight& light) {
    // Starts from zeros, so fields the chosen light type does not use hold no stray values.
    QvLightData data = {};
    for (int k = 0; k < 4; ++k) data.lit.colour[k] = light.diffuse[k];
    data.lit.intensity = light.param;
    const QvVector position = {light.position[0], light.position[1], light.position[2]};
    uint32_t type = 0;
    // Only the low byte selects the type; the upper bits of the word are ignored.
    switch (light.typeWord & 0xFF) {
        case 1:
        case 3:  // the record holds the direction negated
            type = QV_LIGHTTYPE_PARALLEL;
            data.lit.parallel.direction = {-position.x, -position.y, -position.z};
            break;
        case 2:
        case 4:
            type = QV_LIGHTTYPE_POINT;
            data.lit.point.position = position;
            data.lit.point.innerDist = light.range[2];
            data.lit.point.outerDist = light.range[3];
            break;
        case 7:
            type = QV_LIGHTTYPE_SPOT;
            data.lit.spot.position = position;
            data.lit.spot.target = {light.spotDirection[0], light.spotDirection[1],
                                    light.spotDirection[2]};
            data.lit.spot.innerAngle = QvAngle(light.spotA);
            data.lit.spot.outerAngle = QvAngle(light.spotB);
            data.lit.spot.innerDist = light.range[2];
            data.lit.spot.outerDist = light.range[3];
            break;
        default: break;
    }
    if (type != 0) {
        qvLightSetFromData(slot, &data, type);
        qvLightSetSpecular(slot, light.specular[0], light.specular[1], light.specular[2]);
    }
    qvLightSetSlot(slot, 1);
}

void ApplyLights() {
    ApplyAmbient();
    for (int32_t slot = 0; slot < kQvLightSlots; ++slot) {
        // Records 0 to 2 feed no slot. The highest slot plus 3 must stay below HY_GL_STATE_LIGHTS,
        // so 11 records serve eight slots, with slot 7 reading record 10.
        const int index = 3 + slot;
        if (Enabled(index)) {
            ApplyLight(slot, ApplyState.lights[index]);
        } else {
            // Switched off explicitly, so a light enabled in an earlier apply does not stay on.
            qvLightSetSlot(slot, 0);
        }
    }
    // Comes after the loop, once every slot has its data and its on or off state.
    qvLightApplyAll();
    ApplyState.validity |= HY_GL_STATE_LIGHTS_VALID;
}

}  // namespace

void HyGLStateApply() {
    // The groups are tested separately, so changing a light does not send the fog and stencil
    // state again.
    if ((ApplyState.validity & HY_GL_STATE_GENERAL_VALID) == 0) ApplyGeneral();
    if ((ApplyState.validity & HY_GL_STATE_LIGHTS_VALID) == 0) ApplyLights();
}
