// The cache's record, its defaults and its setters.
#include "graphics/objects/gl_state/hy_gl_state.h"

#include <cmath>

#include "graphics/objects/gl_state/hy_gl_state_record.h"

// Records the state that drawing should have, without calling OpenGL. Setters write into the one
// shared record and clear the valid bit of the group they touch, and HyGLStateApply later pushes
// the groups whose bit is clear. Integer and float values share one word array, so a float word
// must go through the float helpers to keep its bit pattern. HyGLStateInit has to run first, as it
// wipes the record before storing the defaults.
HyGLState g_hyGLState;

namespace {

HyGLState& S = g_hyGLState;

// Clears the valid bit even when the value is unchanged; callers that want to avoid a needless
// push compare first, as the fog switches do.
void Store(int word, uint32_t value) {
    S.general[word] = value;
    S.validity &= ~HY_GL_STATE_GENERAL_VALID;
}

void StoreFloat(int word, float value) {
    HyGLStateStoreFloat(word, value);
    S.validity &= ~HY_GL_STATE_GENERAL_VALID;
}

bool LightIndexOk(int32_t index) { return index >= 0 && index < HY_GL_STATE_LIGHTS; }

uint8_t ColourByte(float c) {
    const float scaled = c * 255.0f;
    // Written as a negated test so that NaN also gives 0. With the test for 255 below, it keeps
    // the cast within range, outside which the conversion is undefined. A component of 0.5 scales
    // to 127.5 and is stored as 127.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return uint8_t(scaled);
}

// Writes one offset pair when it differs; true when it did.
bool WriteOffset(int32_t stage, float u, float v) {
    // The pairs lie side by side, so stage 3 uses words 6 and 7.
    const int word = HY_GLS_OFFSETS + 2 * stage;
    if (HyGLStateFloat(word) == u && HyGLStateFloat(word + 1) == v) return false;
    HyGLStateStoreFloat(word, u);
    HyGLStateStoreFloat(word + 1, v);
    return true;
}

}  // namespace

void HyGLStateInit() {
    // Clearing by memset needs HyGLState to stay a plain struct, with no members that have
    // constructors or virtual functions.
    std::memset(&S, 0, sizeof S);
    const float white[3] = {1.0f, 1.0f, 1.0f};
    HyGLStateSetFogColourF(white);
    HyGLStateSetDepthWriteOff(0, 0, 0);
    HyGLStateSetDepthTest(1, 1, 1);
    HyGLStateSetFogRange(0.0f, 1000.0f, 0.0f, 0.5f);
    // Code 7 lies past the apply side's function table, which then gives GL_ALWAYS.
    HyGLStateSetStencilFunc(7);
    HyGLStateSetStencilMask(255);
    // Both groups start invalid, so the first HyGLStateApply pushes everything.
    S.validity = 0;
}

void HyGLStateInvalidate() {
    S.validity &= ~(HY_GL_STATE_GENERAL_VALID | HY_GL_STATE_LIGHTS_VALID);
}

// Unlike HyGLStateInvalidate, this also drops any other bits set through HyGLStateSetValid.
void HyGLStateReset() { S.validity = 0; }

void HyGLStateSetValid(uint32_t bits) { S.validity |= bits; }
// Asking for no bits gives 1.
int HyGLStateIsValid(uint32_t bits) { return (S.validity & bits) == bits ? 1 : 0; }
void HyGLStateClearValid(uint32_t bits) { S.validity &= ~bits; }
uint32_t HyGLStateGetValidity() { return S.validity; }
// Writing through this pointer or the lights pointer clears no valid bit; the writer must call
// HyGLStateClearValid, or the change is not pushed while the group counts as valid.
uint32_t* HyGLStateGetGeneral() { return S.general; }
QvLight* HyGLStateGetLights() { return S.lights; }

void HyGLStateFogOn() {
    if (S.general[HY_GLS_FOG_ON] == 0) Store(HY_GLS_FOG_ON, 1);
}

void HyGLStateFogOff() {
    if (S.general[HY_GLS_FOG_ON] != 0) Store(HY_GLS_FOG_ON, 0);
}

void HyGLStateSetFogColour(uint8_t r, uint8_t g, uint8_t b) {
    // Red 255, green 128, blue 0 is stored as 0xFF8000.
    Store(HY_GLS_FOG_COLOUR, uint32_t(r) << 16 | uint32_t(g) << 8 | b);
}

void HyGLStateSetFogColourF(const float rgb[3]) {
    HyGLStateSetFogColour(ColourByte(rgb[0]), ColourByte(rgb[1]), ColourByte(rgb[2]));
}

void HyGLStateSetFogRange(float near, float far, float a, float b) {
    const float n = std::fabs(near);
    const float f = std::fabs(far);
    float start = n, end = f, scale = 1.0f;
    // Equal distances or equal fog values would lead to a division by zero below. For near 100,
    // far 500, a 0.2 and b 0.6, the scale is 0.4 / 400 = 0.001, the start 100 - 200 = -100 and the
    // end 100 + 600 = 700.
    if (f - n > 0.0f && b != a) {
        scale = (b - a) / (f - n);
        start = n - a / scale;
        end = n + b / scale;
    }
    StoreFloat(HY_GLS_FOG_START, start);
    StoreFloat(HY_GLS_FOG_END, end);
    StoreFloat(HY_GLS_FOG_SCALE, scale);
}

void HyGLStateSetDepthWriteOff(int32_t opaque, int32_t third, int32_t translucent) {
    // A non-zero argument stores 0. The general bit is cleared too, although ApplyGeneral does not
    // push the depth words itself.
    Store(HY_GLS_DEPTH_WRITE + 0, opaque == 0 ? 1 : 0);
    Store(HY_GLS_DEPTH_WRITE + 1, third == 0 ? 1 : 0);
    Store(HY_GLS_DEPTH_WRITE + 2, translucent == 0 ? 1 : 0);
}

void HyGLStateSetDepthTest(int32_t opaque, int32_t third, int32_t translucent) {
    Store(HY_GLS_DEPTH_TEST + 0, opaque != 0 ? 1 : 0);
    Store(HY_GLS_DEPTH_TEST + 1, third != 0 ? 1 : 0);
    Store(HY_GLS_DEPTH_TEST + 2, translucent != 0 ? 1 : 0);
}

void HyGLStateSetDepthWord(int32_t index, int32_t flag) {
    if (index < 0 || index > 2) return;
    Store(HY_GLS_DEPTH_WRITE + index, flag == 0 ? 1 : 0);
}

void HyGLStateSetStencilFunc(int32_t code) { Store(HY_GLS_STENCIL_FUNC, uint32_t(code)); }
void HyGLStateSetStencilOp(int32_t code) { Store(HY_GLS_STENCIL_OP, uint32_t(code)); }
void HyGLStateSetStencilRef(int32_t ref) { Store(HY_GLS_STENCIL_REF, uint32_t(ref)); }
void HyGLStateSetStencilMask(int32_t mask) { Store(HY_GLS_STENCIL_MASK, uint32_t(mask)); }
void HyGLStateSetTexEnvValue(int32_t value) { Store(HY_GLS_TEX_ENV, uint32_t(value)); }
void HyGLStateSetTexCoordValue(float value) { StoreFloat(HY_GLS_TEX_COORD, value); }

void HyGLStateSetExtraMask(uint32_t low, uint32_t high) {
    // The bits are kept at their final mask positions, so applying them needs no shift, unlike the
    // seven-bit value, which is stored unshifted.
    Store(HY_GLS_EXTRA_LOW, low & 0x800u);
    Store(HY_GLS_EXTRA_HIGH, high & 0x03FFFC00u);
}

void HyGLStateSetSevenBit(uint32_t value) { Store(HY_GLS_SEVEN_BIT, value & 127u); }

void HyGLStateSetAllOffsets(float u, float v) {
    bool changed = false;
    // The |= evaluates WriteOffset for every stage; a short-circuiting || would stop writing after
    // the first change.
    for (int32_t stage = 0; stage < HY_GL_STATE_STAGES; ++stage) changed |= WriteOffset(stage, u, v);
    if (changed) S.validity &= ~HY_GL_STATE_GENERAL_VALID;
}

void HyGLStateSetOffset(int32_t stage, float u, float v) {
    if (stage < 0 || stage >= HY_GL_STATE_STAGES) return;
    if (WriteOffset(stage, u, v)) S.validity &= ~HY_GL_STATE_GENERAL_VALID;
}

void HyGLStateSetLight(int32_t index, const QvLight* light) {
    if (!LightIndexOk(index)) return;
    // Copies the light's values only; the enable word is separate and keeps its value.
    qvLightCopy(&S.lights[index], light);
    S.validity &= ~HY_GL_STATE_LIGHTS_VALID;
}

void HyGLStateEnableLight(int32_t index, uint32_t value) {
    if (!LightIndexOk(index)) return;
    S.lightEnable[index] = value;
    S.validity &= ~HY_GL_STATE_LIGHTS_VALID;
}

uint32_t HyGLStateLightEnabled(int32_t index) {
    return LightIndexOk(index) ? S.lightEnable[index] : 0;
}
