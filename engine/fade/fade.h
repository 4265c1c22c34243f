// The screen fade: the whole picture fades to or from white, black or yellow
// over a number of frames (the render passes lay the fade quad over the
// frame after the sprite pass), with an animated cover of two 2-D sprite
// animations from bank 162 "commonspr" drawn into the sprite pass while
// screens change. The fade waits for bank 162: until it is ready and the
// cover has been built, Fade_Update does nothing.
//
// Free functions over module state. Main thread only.
#pragma once

#include <cstdint>

// Fade colours, 0xRRGGBB00 (the render passes put the level in the low byte).
constexpr uint32_t FADE_COLOUR_WHITE = 0xFFFFFF00u;
constexpr uint32_t FADE_COLOUR_BLACK = 0x00000000u;
constexpr uint32_t FADE_COLOUR_TINT = 0xFFFF0000u;  // yellow

// Directions: a fade in clears the colour away (level 1 to 0), a fade out
// covers the picture (level 0 to 1).
constexpr int32_t FADE_OUT = 0;
constexpr int32_t FADE_IN = 1;

// The bank and items of the cover: two scenes, their texture list and its
// texture.
constexpr int32_t FADE_COVER_BANK = 162;
constexpr int32_t FADE_COVER_SCENE_ITEMS[2] = {13, 14};
constexpr int32_t FADE_COVER_TEX_LIST_ITEM = 17;
constexpr int32_t FADE_COVER_TEXTURE_ITEM = 23;
constexpr int32_t FADE_COVER_LAYER = 1000;  // player i: 1000 + i

// Creates the module's marker and resets the state (create-all hook).
void Fade_Create();
// With the marker: releases the cover and deletes the marker (destroy-all hook).
void Fade_Destroy();
// Once a frame (per-frame hook): the cover's build, the level, the render
// passes' fade, the cover's animation.
void Fade_Update();

// n <= 0 completes at once: a fade in ends uncovered, a fade out covered.
// Otherwise the level moves by 1 / n a frame step from its start.
void Fade_Start(uint32_t colour, int32_t direction, int32_t frames);
void Fade_InFromWhite(int32_t frames);
void Fade_InFromBlack(int32_t frames);
void Fade_InFromTint(int32_t frames);
// 1 when frames <= 0 (covered at once), else 0.
int Fade_OutToWhite(int32_t frames);
int Fade_OutToBlack(int32_t frames);
int Fade_OutToTint(int32_t frames);

// Level 0, not active, done, cover off.
void Fade_Reset();
// Level 0, not active, colour 0xFFFFFFFF, rate -1, not done, direction out.
void Fade_ResetState();

int Fade_IsDone();
int32_t Fade_GetDirection();
int Fade_IsCoverOn();
int Fade_IsActive();
float Fade_GetLevel();
uint32_t Fade_GetColour();

// Cover on and not done: mode 1 (stays on) from animation 0, or mode 0
// (switches itself off at its end) from animation 2; both at frame 0.
void Fade_ShowCover();
void Fade_ShowCoverB();
// While the cover is on: both players drawn into pass 13.
void Fade_DrawCover();
// Deletes the cover's texture list and scenes; the next ready frame of bank
// 162 builds them again.
void Fade_ReleaseCover();
