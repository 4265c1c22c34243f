// Stage light configurations (271 words: a header word, then six groups of
// five lights of nine words: enable, then eight parameters) and the patch
// tables applied over them.
#pragma once

#include <cstdint>

inline constexpr int32_t STAGE_LIGHT_GROUPS = 6;
inline constexpr int32_t STAGE_LIGHT_LIGHTS = 5;
inline constexpr int32_t STAGE_LIGHT_STAGES = 11;

// Light 0 ambient (colour); lights 1 and 2 parallel (colour, direction);
// lights 3 and 4 point lights (eight parameters as the light manager takes
// them). enable 0 disables the light.
struct StageLightParams {
    int32_t enable;
    float p[8];
};

struct StageLightConfig {
    int32_t header;  // the light manager's global light word
    StageLightParams groups[STAGE_LIGHT_GROUPS][STAGE_LIGHT_LIGHTS];
};
static_assert(sizeof(StageLightConfig) == 271 * 4);

// The configuration of stage 0..10 (null outside), built from the stage
// table's light record, and the fixed ones: 0 for mission kind 0, 1 for
// kinds 8 to 10, 2 for kind 26 (null outside).
const StageLightConfig* StageLightGetConfig(int32_t stage);
const StageLightConfig* StageLightGetFixedConfig(int32_t i);

// A patch entry: five triples (ambient colour, light 1 colour, light 1
// direction, light 2 colour, light 2 direction); a component at or below
// -1000.0 keeps the target's.
struct StageLightPatch {
    float t[5][3];
};
inline constexpr float STAGE_LIGHT_KEEP = -9999.0f;

// Entry `stage` (0..10) of patch table 0..2; null outside.
const StageLightPatch* StageLightGetPatch(int32_t table, int32_t stage);
// Applies one triple onto three floats.
void StageLightPatchTriple(float* target, const float* triple);
// Applies a patch entry to group g of the configuration.
void StageLightApplyPatch(StageLightConfig* config, int32_t g, const StageLightPatch& patch);
