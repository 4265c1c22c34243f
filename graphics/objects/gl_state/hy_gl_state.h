// The object layer's cached fixed-function and shader state. Render
// attributes, light sets and draw callbacks write it; HyGLStateApply pushes
// it to the drawing core, OpenGL and the shader mask only when something
// changed. Two groups, each with a valid bit: the general group (fog,
// stencil, texture-coordinate offsets, texture-environment values,
// shader-mask contributions) and the light group (eleven light records).
// Every setter clears its group's bit; applying a group works only while
// its bit is clear and sets it afterwards. Main thread only; GL context
// current for HyGLStateApply.
#pragma once

#include <cstdint>

#include "graphics/lib/view/qv_light.h"

constexpr int HY_GL_STATE_WORDS = 60;  // general record, 240 bytes
constexpr int HY_GL_STATE_LIGHTS = 11;
constexpr int HY_GL_STATE_STAGES = 20;  // texture stages with an offset pair

enum : uint32_t {
    HY_GL_STATE_GENERAL_VALID = 0x01,
    HY_GL_STATE_LIGHTS_VALID = 0x10,
};

// General record word indexes (the record's words 1-60 less one).
enum : int {
    HY_GLS_OFFSETS = 0,        // 20 (u, v) float pairs
    HY_GLS_FOG_ON = 40,
    HY_GLS_FOG_COLOUR = 41,    // 0x..RRGGBB
    HY_GLS_DEPTH_WRITE = 42,   // 3 words: depth-write-off flags, inverted
    HY_GLS_DEPTH_TEST = 45,    // 3 words
    HY_GLS_FOG_START = 48,     // float
    HY_GLS_FOG_END = 49,       // float
    HY_GLS_FOG_SCALE = 50,     // float
    HY_GLS_STENCIL_FUNC = 51,
    HY_GLS_STENCIL_OP = 52,
    HY_GLS_STENCIL_REF = 53,
    HY_GLS_STENCIL_MASK = 54,
    HY_GLS_TEX_ENV = 55,
    HY_GLS_TEX_COORD = 56,     // float
    HY_GLS_EXTRA_LOW = 57,     // shader-mask low bit 11
    HY_GLS_EXTRA_HIGH = 58,    // shader-mask high bits 10-25
    HY_GLS_SEVEN_BIT = 59,     // shader-mask high bits 2-8
};

// Clears the validity word, the general record and the light block, then
// writes the defaults (fog white over 0 to 1000, scale 0.0005; depth flags
// 1; stencil always, keep, 0, 255).
void HyGLStateInit();
// Clears both valid bits (shut-down); HyGLStateReset: validity word 0 (the
// draw context, before each pass).
void HyGLStateInvalidate();
void HyGLStateReset();
// Applies the general group, then the light group, each only while invalid.
void HyGLStateApply();

void HyGLStateSetValid(uint32_t bits);
// 1 when every one of the bits is valid.
int HyGLStateIsValid(uint32_t bits);
void HyGLStateClearValid(uint32_t bits);
uint32_t HyGLStateGetValidity();
uint32_t* HyGLStateGetGeneral();  // HY_GL_STATE_WORDS words
QvLight* HyGLStateGetLights();    // HY_GL_STATE_LIGHTS records

// General setters; each stores and clears the general valid bit.
void HyGLStateFogOn();   // only while fog is off
void HyGLStateFogOff();  // only while fog is on
void HyGLStateSetFogColour(uint8_t r, uint8_t g, uint8_t b);
// Each component times 255, truncated (clamped to 0..255).
void HyGLStateSetFogColourF(const float rgb[3]);
// near and far are view-space distances (their absolute values are used),
// a and b the fog values there: scale = (b - a) / (|far| - |near|),
// start = |near| - a / scale, end = |near| + b / scale; when |far| - |near|
// is not above 0 (or the values are equal): start |near|, end |far|, scale 1.
void HyGLStateSetFogRange(float near, float far, float a, float b);
// Stored inverted.
void HyGLStateSetDepthWriteOff(int32_t opaque, int32_t third, int32_t translucent);
// Stored as 0 or 1.
void HyGLStateSetDepthTest(int32_t opaque, int32_t third, int32_t translucent);
// The inverse of flag into depth-write word index (0 to 2; others ignored).
void HyGLStateSetDepthWord(int32_t index, int32_t flag);
void HyGLStateSetStencilFunc(int32_t code);
void HyGLStateSetStencilOp(int32_t code);
void HyGLStateSetStencilRef(int32_t ref);
void HyGLStateSetStencilMask(int32_t mask);
void HyGLStateSetTexEnvValue(int32_t value);
void HyGLStateSetTexCoordValue(float value);
// Keeps low-word bit 11 and high-word bits 10-25.
void HyGLStateSetExtraMask(uint32_t low, uint32_t high);
void HyGLStateSetSevenBit(uint32_t value);  // AND 127
// Offsets: only pairs that differ are written, and the group is invalidated
// only when one did. Stages outside 0..19 are ignored.
void HyGLStateSetAllOffsets(float u, float v);
void HyGLStateSetOffset(int32_t stage, float u, float v);

// Light setters (indexes 0 to 10; others ignored); each clears the light
// valid bit. A record counts as enabled only while its word is exactly 1.
// Record 1 and 2 are ambient terms, 3 to 10 feed GL lights 0 to 7, record 0
// is not applied.
void HyGLStateSetLight(int32_t index, const QvLight* light);
void HyGLStateEnableLight(int32_t index, uint32_t value);
uint32_t HyGLStateLightEnabled(int32_t index);
