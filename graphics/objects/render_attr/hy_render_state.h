// The object layer's render-state words: the 64-bit shader mask from which
// the standard-shader variant is chosen, the render-state word (pass in bits
// 0-2, bits 8-9 set by the game every frame), a second mask word, the mode
// word (two 2-bit values in bits 16-19), the opaque-pass and cull flags and
// the draw word. Every word changes only by "AND mask, OR bits" or a plain
// store, and the setters answer the new value. Main thread only.
#pragma once

#include <cstdint>

// Render-state word passes (bits 0-2).
enum : uint32_t {
    HY_PASS_MASK = 0x7,
    HY_PASS_TRANSLUCENT = 2,
    HY_PASS_OPAQUE = 5,
};

// Initial values.
constexpr uint32_t HY_SHADER_MASK_LOW_INIT = 0xF0000;
constexpr uint32_t HY_RENDER_STATE_INIT = 0x307;
constexpr uint32_t HY_RENDER_MODE_INIT = 0xF0000;

// low = (low AND lowMask) OR lowBits, high likewise; answers
// high << 32 | low.
uint64_t HyShaderMaskSet(uint32_t lowMask, uint32_t highMask, uint32_t lowBits, uint32_t highBits);
uint64_t HyShaderMaskGet();

uint32_t HyRenderStateSetMask(uint32_t mask, uint32_t bits);
uint32_t HyRenderStateGet();
uint32_t HyRenderMask2Set(uint32_t mask, uint32_t bits);
uint32_t HyRenderMask2Get();

// Stores (a AND 3) at bits 16-17 and (b AND 3) at bits 18-19.
void HyRenderModeSet(int32_t a, int32_t b);
void HyRenderModeGet(int32_t* a, int32_t* b);
// Bits 16-19 of the mode word.
uint64_t HyRenderModeBits();

void HySetOpaquePass(int32_t flag);
int32_t HyGetOpaquePass();
void HySetCullFlag(int32_t flag);
int32_t HyGetCullFlag();
void HySetDrawWord(int32_t value);
int32_t HyGetDrawWord();
