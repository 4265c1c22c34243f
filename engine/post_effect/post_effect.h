// The post-effect manager: turns the "Game" pass's picture into the final
// picture with full-screen GLSL passes: an optional glare chain (passes 5 to
// 8), an afterimage blend into the "Game" pass and one of several screen
// filters (passes 9 to 11). Each effect is a primitive list drawing a
// textured quad with one program record into one render pass; the render
// passes composite the output pass onto the screen.
//
// One manager through a global pointer. Main thread only.
#pragma once

#include <cstdint>

#include "graphics/objects/prim_list/hy_prim_list.h"

constexpr int32_t POST_EFFECT_SLOTS = 18;
constexpr int32_t POST_EFFECT_GAUSS_TAPS = 8;
// The value index of "GaussFactor[0]" in slots 4, 5 and their copies.
constexpr int32_t PE_GAUSS_FACTOR0 = 4;

// Program slots.
enum : int32_t {
    PE_SLOT_MONOCHROME = 0,
    PE_SLOT_SEPIA = 1,
    PE_SLOT_SOLARIZATION = 2,
    PE_SLOT_POSTERIZATION = 3,
    PE_SLOT_GAUSS_H = 4,
    PE_SLOT_GAUSS_V = 5,
    PE_SLOT_DOF = 6,
    PE_SLOT_LAPLACIAN = 7,
    PE_SLOT_EDGE = 8,         // "Test0"
    PE_SLOT_FOCUS_BLUR = 9,   // "Test1"
    PE_SLOT_BRIGHT_AREA = 10,
    PE_SLOT_GLARE_COMPOSE = 11,
    PE_SLOT_DOF_BLUR_H = 12,  // copies of slots 4 and 5 with their own factors
    PE_SLOT_DOF_BLUR_V = 13,
    PE_SLOT_GLARE_BLUR_H = 14,
    PE_SLOT_GLARE_BLUR_V = 15,
    PE_SLOT_FOCUS_BLUR_H = 16,
    PE_SLOT_FOCUS_BLUR_V = 17,
};

// Filter modes.
enum : int32_t {
    PE_MODE_MONOCHROME = 0,
    PE_MODE_SEPIA = 1,
    PE_MODE_SOLARIZATION = 2,
    PE_MODE_POSTERIZATION = 3,
    PE_MODE_GAUSS = 4,
    PE_MODE_DOF = 5,
    PE_MODE_LAPLACIAN = 6,
    PE_MODE_EDGE = 7,
    PE_MODE_FOCUS_BLUR = 8,
};

// The program record a list copies: program, first sampler (unit 0), extra
// samplers with their units, value uniforms with their values.
using PostEffectProgram = HyPrimParams;

// A quad vertex {x, y, z, u, v, colour}.
using PostEffectQuad = HyPrimVertex[4];

struct PostEffectMonoFade {
    int32_t active;
    float from, to;
    int32_t counter, duration;
};

struct PostEffectManager {
    int32_t filterSwitch;  // nonzero: a screen filter runs
    int32_t glareWord;     // -1: glare off
    PostEffectMonoFade monoFade;
    PostEffectQuad quadA;  // 256 x 256
    PostEffectQuad quadB;  // the virtual layout size
    PostEffectQuad quadC;
    int32_t enabled[POST_EFFECT_SLOTS];  // the slot owns its program object
    PostEffectProgram programs[POST_EFFECT_SLOTS];
    int32_t mode;            // filter mode
    float afterimage;        // weight, 0: off
    int32_t outputPass;      // the pass holding the final picture
    int32_t layoutWidth, layoutHeight;
};

struct PostEffectGauss {
    float width;  // s
    float scale;  // k
};
struct PostEffectDoF {
    float width;
    float d1, d2, d3, d4;  // distances from the camera
};
struct PostEffectFocusBlur {
    float width;
    float x, y, r, focus, r2, flat, focus2;
};
struct PostEffectGlare {
    float width, scale, threshold;
};

// Allocates the manager, builds it and binds its uniforms; 1.
int PostEffect_Create();
// Deletes the owned program objects, releases the post-effect targets,
// deletes the manager and clears the pointer; 1.
int PostEffect_Destroy();
// Targets, quads and programs of slots 0 to 11.
void PostEffect_Build(PostEffectManager* m);
// Sampler and value locations, initial values, slots 12 to 17 as copies.
void PostEffect_BindUniforms(PostEffectManager* m);
// Loads "<name>.vert" / "<name>.frag" into a slot and sets its enable flag.
void PostEffect_LoadProgram(PostEffectManager* m, int32_t slot, const char* name);

// Queues this frame's post-effect lists and stores the output pass.
void PostEffect_Execute();
// 11 while a filter runs (switch on, mode 0 to 8); else 8 with glare; else 4.
int32_t PostEffect_ComputeOutputPass();
int32_t PostEffect_GetOutputPass();
int PostEffect_IsActive();
PostEffectManager* PostEffect_Get();
// The slot's program record; null outside 0 to 17 or without a manager.
PostEffectProgram* PostEffect_GetProgram(int32_t slot);

void PostEffect_On();
void PostEffect_Off();
// m < 0: as PostEffect_Off; else switch on with mode m.
void PostEffect_SetMode(int32_t mode);
void PostEffect_StartMonochromeFade(float from, float to, int32_t frames);
void PostEffect_SetMonochrome(float rate);
void PostEffect_SetSepia(float rate, float r, float g, float b);
void PostEffect_SetSolarization(float r, float g, float b);
void PostEffect_SetPosterization(float divisions);
void PostEffect_SetEdge(float r, float g, float b, float threshold);
void PostEffect_SetGauss(const PostEffectGauss* p);
// Orders the distances in the caller's record, then the depths.
void PostEffect_SetDoF(PostEffectDoF* p);
void PostEffect_SetFocusBlur(const PostEffectFocusBlur* p);
void PostEffect_SetGlare(const PostEffectGlare* p);
void PostEffect_SetAfterimage(float weight);
void PostEffect_ClearAfterimage();

// The eight Gaussian factors of width s and scale k: one side sums to k / 2;
// all 0 for s at most 0.0001.
void PostEffectGaussFactors(float s, float k, float out[POST_EFFECT_GAUSS_TAPS]);
// The factors into the "GaussFactor" values of a slot (a copy of 4 or 5).
void PostEffectSetGaussFactors(PostEffectManager* m, int32_t slot,
                               const float factors[POST_EFFECT_GAUSS_TAPS]);
