// Texture state that the standard shader reads besides the material's own
// entries: the two shadow-map entries and the dual-paraboloid matrix.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

struct QvShadowMap {
    uint32_t texture;  // GL texture name (0)
    QvMatrix matrix;   // texture matrix (identity)
    float colour[3];   // shadow colour (0)
};

struct QvTexState {
    QvShadowMap shadows[2];
    float dualParaboloid[9];  // 3x3 rotation column by column (identity)
};

const QvTexState* qvTexStateCurrent();
// index 0..1 (not range-tested: callers keep within it).
void qvTexSetShadowMap(int32_t index, uint32_t texture, const QvMatrix* matrix, float r, float g,
                       float b);
// Binds shadow map index on unit: texture and texture matrix.
void qvTexBindShadowMap(int32_t unit, int32_t index);
// The x, y, z of the matrix's first three columns.
void qvTexSetDualParaboloidMatrix(const QvMatrix* matrix);
