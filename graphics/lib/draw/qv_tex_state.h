// Texture state besides the material's own entries: the two shadow-map
// entries and the dual-paraboloid matrix (also read by the standard shader),
// the extra sampler textures, the environment projection and the offset and
// level-of-detail override tables of the texture units.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

struct QvShadowMap {
    uint32_t texture;  // GL texture name (0)
    QvMatrix matrix;   // texture matrix (identity)
    float colour[3];   // shadow colour (0)
};

// An override: mode 1 sets, 2 adds, 3 multiplies; 0 none.
struct QvTexOffsetOverride {
    int32_t mode;
    float u, v;
};
struct QvTexLodOverride {
    int32_t mode;
    float value;
};

inline constexpr int32_t kQvTexUnitOverrides = 8;
inline constexpr int32_t kQvTexExtraSamplers = 6;  // two 2-D, two 3-D, two cube maps

struct QvTexState {
    QvShadowMap shadows[2];
    float dualParaboloid[9];  // 3x3 rotation column by column (identity)
    uint32_t extraSamplers[kQvTexExtraSamplers];
    int32_t sphereMap;        // environment projection: sphere-map switch (1)
    QvMatrix envMatrix;       // environment matrix (identity)
    QvTexOffsetOverride unitOffsets[kQvTexUnitOverrides];
    QvTexOffsetOverride roleOffsets[20];
    QvTexLodOverride roleLods[20];
};

const QvTexState* qvTexStateCurrent();
// index 0..1 (not range-tested: callers keep within it).
void qvTexSetShadowMap(int32_t index, uint32_t texture, const QvMatrix* matrix, float r, float g,
                       float b);
// Binds shadow map index on unit: texture and texture matrix.
void qvTexBindShadowMap(int32_t unit, int32_t index);
// The x, y, z of the matrix's first three columns.
void qvTexSetDualParaboloidMatrix(const QvMatrix* matrix);

// The setters below take indexes in range (unit 0..7, role index 0..19,
// sampler 0..5) and do not test them: their callers are internal.
void qvTexSetExtraSampler(int32_t index, uint32_t texture);
void qvTexSetEnvProjection(int32_t sphereMap, const QvMatrix* matrix);
void qvTexSetUnitOffsetOverride(int32_t unit, int32_t mode, float u, float v);
void qvTexSetRoleOffsetOverride(int32_t role, int32_t mode, float u, float v);
void qvTexSetRoleLodOverride(int32_t role, int32_t mode, float value);
