// Render-state lists: (render-mode word, option word) pairs ending with
// (-1, -1), naming the standard-shader variants models register. The engine
// set is the object layer's default; each data bank names one of three flag
// tables for its own models; the effect runtime takes its list as (option
// word A, option word B) pairs.
#pragma once

#include <cstdint>

#include "effects/runtime/model_node/lck_model_options.h"

// Flag table 0, 1 or 2; any other id logs " ShaderFlagTblID = %d" and gives null.
const int32_t* ShaderFlagTbl_Get(int32_t id);
const int32_t* Shader_GetEngineSet();
// The effect runtime's option pairs, ending with (-1, -1).
const LckModelOptionPair* Shader_GetEffectStateList();
// Pairs before the closing (-1, -1).
int32_t ShaderStateList_Count(const int32_t* pairs);
