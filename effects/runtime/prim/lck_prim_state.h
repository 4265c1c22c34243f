// The runtime's immediate-mode primitive state: the current mode, texture,
// blend kind and render flags, with the graphics library's simple-drawing
// set-up applied only when something changed. A batch is: LckPrimSetMode,
// LckPrimSetTexture, LckPrimSetBlend, LckPrimBegin, one drawer
// (lck_prim_draw.h), LckPrimEnd. Main thread, GL context current.
#pragma once

#include <cstdint>

struct QvTexList;

// Modes.
constexpr int32_t LCK_PRIM_STRIPS = 0;
constexpr int32_t LCK_PRIM_BILLBOARDS = 1;
constexpr int32_t LCK_PRIM_SCREEN = 2;
constexpr int32_t LCK_PRIM_SCREEN_UNTEXTURED = 6;
constexpr int32_t LCK_PRIM_LIT_BILLBOARDS = 10;
constexpr int32_t LCK_PRIM_ENDED = 11;

// Render flags of a batch.
constexpr uint32_t LCK_PRIM_NO_ALPHA_WRITE = 0x4;
constexpr uint32_t LCK_PRIM_NO_DEPTH_WRITE = 0x10;
constexpr uint32_t LCK_PRIM_NO_DEPTH_TEST = 0x40;

struct LckPrimState {
    uint8_t mode;
    uint8_t changed;
    uint8_t lost;  // the GL state was changed behind this layer's back
    uint32_t flags;
    int32_t savedFog;
    const QvTexList* texList;  // null: none
    int32_t texIndex;          // -1: none
    int32_t blend;             // 3, 4 or 5; 0: none
};

const LckPrimState& LckPrimGetState();

// The low byte of mode; a change sets the changed flag.
void LckPrimSetMode(int32_t mode);
// A change of kind sets the changed flag and the library's blend mode: kind
// 4 additive (0), 5 reverse-subtractive (2), 3 alpha (1); other kinds set
// none.
void LckPrimSetBlend(int32_t kind);
// A change of list or index sets the changed flag; with a list its entry is
// selected for simple drawing (modulate, repeat).
void LckPrimSetTexture(const QvTexList* list, int32_t index);
// Applies the mode's set-up with fog off where it asks for it (modes 2 and 6
// always, the others under blend kind 4), repairs a lost state while a
// texture list is current, and applies the render flags. The library's fog
// mode word is put back afterwards.
void LckPrimBegin(uint32_t flags);
// Undoes the render flags, ends the mode (11) and restores the fog mode
// saved at begin.
void LckPrimEnd();
// No texture, blend kind or flags; the changed flag cleared.
void LckPrimReset();
// Code that changes the GL state behind this layer marks it lost: the next
// begin with a texture list current applies everything again.
void LckSetDebugDraw();
uint32_t LckGetDebugDraw();
// Colour mask (1, 1, 1, flag).
void LckPrimSetAlphaWrite(int32_t flag);
