// The effects' parameters: Gaussian factors, filter values and the
// depth-of-field depths.
#include <cmath>

#include "engine/post_effect/post_effect.h"
#include "engine/post_effect/post_effect_slots.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "framework/app/screen_mode.h"
#include "graphics/objects/camera/hy_camera.h"

namespace {

PostEffectProgram* Program(int32_t slot) { return PostEffect_GetProgram(slot); }

// Nothing is written when the slot has no program. The index is not checked here, so callers must
// stay within the slot's value list.
void SetValue(int32_t slot, int32_t index, float value) {
    if (PostEffectProgram* p = Program(slot)) p->floatValues[index] = value;
}

// Both directions of a blur get the same factors, so the horizontal and vertical slots stay in
// step.
void SetPairFactors(int32_t h, int32_t v, float s, float k) {
    PostEffectManager* m = PostEffect_Get();
    if (m == nullptr) return;
    float g[POST_EFFECT_GAUSS_TAPS];
    PostEffectGaussFactors(s, k, g);
    PostEffectSetGaussFactors(m, h, g);
    PostEffectSetGaussFactors(m, v, g);
}

// The depth-buffer value of a distance z between near n and far f.
float DepthOf(float z, float n, float f) {
    // Gives 0 at z = n and 1 at z = f, and rises steeply near the camera: with n = 1 and f =
    // 10000, z = 2 already gives about 0.5. z must not be 0, nor f equal n.
    return (f * -n / (f - n)) / z - (-f / (f - n));
}

}  // namespace

// Weights the taps by a Gaussian of deviation s, sampled at half-step offsets 0.5, 1.5 and so on,
// then scales them to add up to half of k. With s = 1, the second factor is exp(-1), about 0.37,
// of the first. An s of 0.0001 or less yields all zeros.
void PostEffectGaussFactors(float s, float k, float out[POST_EFFECT_GAUSS_TAPS]) {
    float sum = 0.0f;
    for (int32_t i = 0; i < POST_EFFECT_GAUSS_TAPS; ++i) {
        const float x = float(i) + 0.5f;
        out[i] = s > 0.0001f ? std::exp(-(x * x) / (2.0f * s * s)) : 0.0f;
        sum += out[i];
    }
    // The sum needs its own test: at s = 0.01 even the first weight, exp(-1250), underflows to 0,
    // and dividing by that sum would give NaN.
    const float scale = s > 0.0001f && sum > 0.0f ? 0.5f * k / sum : 0.0f;
    for (int32_t i = 0; i < POST_EFFECT_GAUSS_TAPS; ++i) out[i] *= scale;
}

void PostEffectSetGaussFactors(PostEffectManager* m, int32_t slot,
                               const float factors[POST_EFFECT_GAUSS_TAPS]) {
    if (m == nullptr || slot < 0 || slot >= POST_EFFECT_SLOTS) return;
    for (int32_t i = 0; i < POST_EFFECT_GAUSS_TAPS; ++i) {
        m->programs[slot].floatValues[PE_GAUSS_FACTOR0 + i] = factors[i];
    }
}

void PostEffect_StartMonochromeFade(float from, float to, int32_t frames) {
    PostEffectManager* m = PostEffect_Get();
    if (m == nullptr) return;
    m->filterSwitch = 1;
    m->mode = PE_MODE_MONOCHROME;
    // A running fade is stopped first, so a call with frames below 1 cancels it and jumps straight
    // to the end rate. The filter stays switched on in either case.
    m->monoFade.active = 0;
    if (frames >= 1) {
        m->monoFade = {1, from, to, 0, frames};
        PostEffect_SetMonochrome(from);
    } else {
        PostEffect_SetMonochrome(to);
    }
}

void PostEffect_SetMonochrome(float rate) { SetValue(PE_SLOT_MONOCHROME, 0, rate); }

void PostEffect_SetSepia(float rate, float r, float g, float b) {
    const float v[] = {rate, r, g, b};
    for (int32_t i = 0; i < 4; ++i) SetValue(PE_SLOT_SEPIA, i, v[i]);
}

void PostEffect_SetSolarization(float r, float g, float b) {
    const float v[] = {r, g, b};
    for (int32_t i = 0; i < 3; ++i) SetValue(PE_SLOT_SOLARIZATION, i, v[i]);
}

void PostEffect_SetPosterization(float divisions) { SetValue(PE_SLOT_POSTERIZATION, 0, divisions); }

void PostEffect_SetEdge(float r, float g, float b, float threshold) {
    const float v[] = {r, g, b, threshold};
    for (int32_t i = 0; i < 4; ++i) SetValue(PE_SLOT_EDGE, i, v[i]);
}

void PostEffect_SetGauss(const PostEffectGauss* p) {
    if (p != nullptr) SetPairFactors(PE_SLOT_GAUSS_H, PE_SLOT_GAUSS_V, p->width, p->scale);
}

void PostEffect_SetDoF(PostEffectDoF* p) {
    if (p == nullptr || PostEffect_Get() == nullptr) return;
    SetPairFactors(PE_SLOT_DOF_BLUR_H, PE_SLOT_DOF_BLUR_V, p->width, 1.0f);
    // The four distances are put in ascending order from d1 up, each check relying on the one
    // before, and the caller's struct keeps the result. For example 5, 3, 4, 10 becomes 5, 5.01,
    // 5.02, 10.
    p->d1 = std::fmax(p->d1, 1.0f);
    if (p->d2 < p->d1) p->d2 = p->d1 + 0.01f;
    if (p->d2 > p->d3) p->d3 = p->d2 + 0.01f;
    if (p->d3 > p->d4) p->d4 = p->d3 + 0.01f;
    float f = 10000.0f, n = 1.0f;
    if (const HyCamera* camera = ViewMgr_GetPassCamera(RENDER_PASS_GAME)) {
        f = camera->GetFar();
        n = camera->GetNear();
    }
    if (std::fabs(f - n) < 1e-7f) f += 1e-7f;
    const float z1 = DepthOf(p->d1, n, f), z2 = DepthOf(p->d2, n, f);
    const float z3 = DepthOf(p->d3, n, f), z4 = DepthOf(p->d4, n, f);
    SetValue(PE_SLOT_DOF, 0, z2);
    SetValue(PE_SLOT_DOF, 1, z3);
    // The last two values are the reciprocals of the depth spans d1 to d2 and d3 to d4. Equal
    // distances pass the ordering above, so an empty span takes a huge rate instead of a division
    // by zero.
    SetValue(PE_SLOT_DOF, 2, z2 > z1 ? 1.0f / (z2 - z1) : 1.0e24f);
    SetValue(PE_SLOT_DOF, 3, z3 < z4 ? 1.0f / (z4 - z3) : 1.0e24f);
}

void PostEffect_SetFocusBlur(const PostEffectFocusBlur* p) {
    if (p == nullptr || PostEffect_Get() == nullptr) return;
    SetPairFactors(PE_SLOT_FOCUS_BLUR_H, PE_SLOT_FOCUS_BLUR_V, p->width, 1.0f);
    const float v[] = {p->x, p->y, p->r, p->focus, p->r2, p->flat, p->focus2};
    // The array order must match the value order X, Y, R, Focus, R2, Flat, Focus2 in the slot
    // table; the aspect follows as value 7.
    for (int32_t i = 0; i < 7; ++i) SetValue(PE_SLOT_FOCUS_BLUR, i, v[i]);
    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    SetValue(PE_SLOT_FOCUS_BLUR, 7, h != 0 ? float(w) / float(h) : 1.0f);
}

void PostEffect_SetGlare(const PostEffectGlare* p) {
    if (p == nullptr || PostEffect_Get() == nullptr) return;
    SetPairFactors(PE_SLOT_GLARE_BLUR_H, PE_SLOT_GLARE_BLUR_V, p->width, p->scale);
    SetValue(PE_SLOT_BRIGHT_AREA, 0, p->threshold);
}
