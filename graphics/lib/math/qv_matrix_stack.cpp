/*
 * Walks a top pointer through the caller's array in step with depth; init must come first, since
 * it supplies the base that reset and every later call rely on.
 */
#include "graphics/lib/math/qv_matrix_stack.h"

void qvMtxStackInit(QvMatrixStack* stack, QvMatrix* buffer, uint32_t capacity) {
    stack->capacity = capacity;
    stack->base = buffer;
    qvMtxStackReset(stack);
}

void qvMtxStackReset(QvMatrixStack* stack) {
    stack->depth = 0;
    stack->top = stack->base;
    if (stack->base && stack->capacity > 0) *stack->base = kQvMtxIdentity;
}

QvMatrix* qvMtxStackTop(QvMatrixStack* stack) { return stack->top; }

void qvMtxStackLoad(QvMatrixStack* stack, const QvMatrix* m) {
    if (stack->depth < stack->capacity) *stack->top = *m;
}

int qvMtxStackPush(QvMatrixStack* stack, const QvMatrix* m) {
    // Widening keeps depth + 1 from wrapping. With capacity 4, pushes succeed at depths 0 to 2 and
    // are refused at depth 3.
    if (uint64_t(stack->depth) + 1 >= stack->capacity) return 0;
    QvMatrix* next = stack->top + 1;
    *next = m ? *m : *stack->top;
    stack->top = next;
    ++stack->depth;
    return 1;
}

uint32_t qvMtxStackPop(QvMatrixStack* stack) {
    if (stack->depth > 0) {
        --stack->depth;
        --stack->top;
    }
    return stack->depth;
}
