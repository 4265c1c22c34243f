/*
 * Keeps the render-state words in one static record that the whole object layer shares. The mask
 * setters first AND away the bits the caller wants replaced and then OR in the new ones, so
 * independent callers can each own a few bits of a word. Nothing here reaches GL: the words take
 * effect only when drawing code reads them back.
 */
#include "graphics/objects/render_attr/hy_render_state.h"

namespace {

struct HyRenderStateWords {
    uint32_t shaderLow = HY_SHADER_MASK_LOW_INIT;
    uint32_t shaderHigh = 0;
    uint32_t state = HY_RENDER_STATE_INIT;
    uint32_t mask2 = 0;
    uint32_t mode = HY_RENDER_MODE_INIT;
    int32_t opaquePass = 1;
    int32_t cull = 1;
    int32_t drawWord = 0;
};

HyRenderStateWords g_words;

}  // namespace

uint64_t HyShaderMaskSet(uint32_t lowMask, uint32_t highMask, uint32_t lowBits, uint32_t highBits) {
    g_words.shaderLow = (g_words.shaderLow & lowMask) | lowBits;
    g_words.shaderHigh = (g_words.shaderHigh & highMask) | highBits;
    return HyShaderMaskGet();
}

// The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t HyShaderMaskGet() { return uint64_t(g_words.shaderHigh) << 32 | g_words.shaderLow; }

uint32_t HyRenderStateSetMask(uint32_t mask, uint32_t bits) {
    g_words.state = (g_words.state & mask) | bits;
    return g_words.state;
}

uint32_t HyRenderStateGet() { return g_words.state; }

uint32_t HyRenderMask2Set(uint32_t mask, uint32_t bits) {
    g_words.mask2 = (g_words.mask2 & mask) | bits;
    return g_words.mask2;
}

uint32_t HyRenderMask2Get() { return g_words.mask2; }

// Each value is cut to two bits: a = 1 and b = 2 store 0x90000, and -1 stores 3. Other bits of the
// word stay.
void HyRenderModeSet(int32_t a, int32_t b) {
    g_words.mode = (g_words.mode & ~0xF0000u) | (uint32_t(a) & 3) << 16 | (uint32_t(b) & 3) << 18;
}

// Either pointer may be null when only one value is wanted.
void HyRenderModeGet(int32_t* a, int32_t* b) {
    if (a != nullptr) *a = int32_t(g_words.mode >> 16 & 3);
    if (b != nullptr) *b = int32_t(g_words.mode >> 18 & 3);
}

uint64_t HyRenderModeBits() { return g_words.mode & 0xF0000u; }

void HySetOpaquePass(int32_t flag) { g_words.opaquePass = flag; }
int32_t HyGetOpaquePass() { return g_words.opaquePass; }
void HySetCullFlag(int32_t flag) { g_words.cull = flag; }
int32_t HyGetCullFlag() { return g_words.cull; }
void HySetDrawWord(int32_t value) { g_words.drawWord = value; }
int32_t HyGetDrawWord() { return g_words.drawWord; }
