// Scene-effect parameters: one block of three parameter sets with a mode
// word each that the game's screen effects fill and that is handed every
// frame to the standard shader as user uniforms; and the scene-effect slot
// table. Operations without the block answer 0.
#pragma once

#include <cstdint>

constexpr int32_t SCENE_FX_SETS = 3;
constexpr int32_t SCENE_FX_SLOTS = 8;

struct SceneFxBlock {
    int32_t mode[SCENE_FX_SETS];
    float set[SCENE_FX_SETS][4];
};
static_assert(sizeof(SceneFxBlock) == 15 * 4);

// Modes 0, 0, 0; set 0 (0, 0, 0, 0), set 1 (0, 0, 0, 4.0), set 2 (0.65,
// 0.65, 0, 0).
void SceneFxBlock_Init(SceneFxBlock* block);

// Allocates the block (keeps one that exists), makes it current, initialises
// and applies it; 1.
int SceneFx_Create();
// Frees the block; 0 when there is none.
int SceneFx_Destroy();
// Set n := (a, b, c, d), mode word n := mode; 0 for n outside 0..2.
int SceneFx_SetParam(int32_t n, float a, float b, float c, float d, int32_t mode);
// The block for index 0; null otherwise or without a block.
SceneFxBlock* SceneFx_Get(int32_t index);
// User uniform 1 := set 0, 2 := set 1. Mode word 2 = 1: set 2 := (P turned
// by pass 4's camera view rotation, 100.0). User uniform 0 := set 2; when
// pass 4's draw context has a screen, 3 := (width, height, 0, 0). 1.
int SceneFx_Apply();

// Slot objects: each holds only its index. Alloc creates one (1; an
// existing one is kept), Free deletes it (0 when empty); 0 for n outside
// 0..SCENE_FX_SLOTS - 1.
int SceneFx_AllocSlot(int32_t n);
int SceneFx_FreeSlot(int32_t n);
// The index the slot object holds; -1 when the slot is empty.
int32_t SceneFx_GetSlot(int32_t n);
