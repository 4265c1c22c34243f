// The engine's eleven fog sets and their application to a render pass's
// attribute record. Set numbers outside 0 to 10, and every operation without
// the table, answer 0.
#pragma once

#include <cstdint>

inline constexpr int32_t FOG_SET_COUNT = 11;

struct FogSet {
    int32_t on;
    float colour[3];
    float alpha;
    float start;
    float end;
};
static_assert(sizeof(FogSet) == 28);

int SceneFog_Create();
int SceneFog_Destroy();
int SceneFog_Set(int32_t n, float r, float g, float b, float start, float end);
int SceneFog_Enable(int32_t n);
int SceneFog_Disable(int32_t n);
int SceneFog_IsEnabled(int32_t n);
const FogSet* SceneFog_Get(int32_t n);
int SceneFog_ApplyToPass(int32_t pass, int32_t n);
