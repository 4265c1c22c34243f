// Matrix stack over an array the caller owns; the stack never allocates.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

struct QvMatrixStack {
    uint32_t capacity;  // number of matrix slots in the array
    uint32_t depth;     // 0: only the base slot in use
    QvMatrix* base;
    QvMatrix* top;  // base + depth
};

// capacity := capacity, depth := 0, base := top := buffer, identity in the
// base slot (not written when the array has no slot).
void qvMtxStackInit(QvMatrixStack* stack, QvMatrix* buffer, uint32_t capacity);
// top := base, depth := 0, identity in the base slot.
void qvMtxStackReset(QvMatrixStack* stack);
QvMatrix* qvMtxStackTop(QvMatrixStack* stack);
// Copies m into the top slot (nothing when the array has no slot).
void qvMtxStackLoad(QvMatrixStack* stack, const QvMatrix* m);
// Copies m (or, when null, the current top) into the next slot and makes it
// the top. Refused, changing nothing, when the next slot would be slot
// capacity or beyond; returns 1 when pushed, 0 when refused.
int qvMtxStackPush(QvMatrixStack* stack, const QvMatrix* m);
// Drops the top slot when depth > 0; returns the new depth (0 at the base).
uint32_t qvMtxStackPop(QvMatrixStack* stack);
