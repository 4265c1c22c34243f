// The engine's eleven light sets: five owned lights each (ambient, two
// parallel, a point light and a spare), records of their values that stage
// code writes, a per-frame push of the records into the light objects, and
// the application of a set to a render pass with the position-dependent
// light modes (1 sun, 2 and 3 area presets).
//
// Sets and lights are numbered 0 to 10 and 0 to 4; every operation refuses
// other numbers (0, nothing written), as it does without the manager.
#pragma once

#include <cstdint>

struct QvVector4;

class HyLight;

inline constexpr int32_t LIGHT_SET_COUNT = 11;
inline constexpr int32_t LIGHT_SET_LIGHTS = 5;

// One light's values (nine words).
struct LightValues {
    int32_t enable;
    float colour[3];
    float vector[3];  // direction (parallel) or position (point)
    float nearDist, farDist;
};
static_assert(sizeof(LightValues) == 36);

// current: what applying uses; copy: kept up to date by the setters;
// saved: LightMgr_SaveLight.
struct LightRecord {
    LightValues current;
    LightValues copy;
    LightValues saved;
};

struct LightSet {
    HyLight* lights[LIGHT_SET_LIGHTS];  // owned
    float vector[3];                    // cleared by every setter
    LightRecord records[LIGHT_SET_LIGHTS];
    float attrParam;  // -2.0 after a reset
};

// Classifies a position into the stage's light area code (registered by the
// stage background; none: code 0).
using LightAreaClassifier = int32_t (*)(const QvVector4* position);
void LightMgr_SetAreaClassifier(LightAreaClassifier classifier);

int LightMgr_Create();
int LightMgr_Destroy();
// Every set: lights released and cleared, the defaults written.
int LightMgr_Reset();
// Light objects in set s: slot 0 always, 1 when p > 0, 2 when p > 1, 3 when
// q > 0.
int LightMgr_CreateLights(int32_t s, int32_t parallel, int32_t point);
const LightSet* LightMgr_GetSet(int32_t s);
int LightMgr_EnableLight(int32_t s, int32_t n);
int LightMgr_DisableLight(int32_t s, int32_t n);
// Light 0's colour; 0 without its light object (the records are written).
int LightMgr_SetAmbient(int32_t s, float r, float g, float b);
// A colour with a negative component keeps the stored colour; the direction
// is always taken. 0 without the light object.
int LightMgr_SetParallel(int32_t s, int32_t n, float r, float g, float b, float dx, float dy,
                         float dz);
int LightMgr_SetPoint(int32_t s, int32_t n, float r, float g, float b, float x, float y, float z,
                      float nearDist, float farDist);
int LightMgr_SaveLight(int32_t s, int32_t n);
int LightMgr_RestoreLight(int32_t s, int32_t n);
// The current values of all five lights of set b into set a.
int LightMgr_CopySet(int32_t a, int32_t b);
int LightMgr_SetSetParam(int32_t s, float value);
float LightMgr_GetSetParam(int32_t s);
// Per frame: every set's records into its light objects.
int LightMgr_Apply();
// Set s to pass p's light set for a thing drawn at (x, y, z).
int LightMgr_ApplyToPass(int32_t pass, int32_t s, float x, float y, float z);
int LightMgr_SetMode(int32_t mode);
int32_t LightMgr_GetMode();
