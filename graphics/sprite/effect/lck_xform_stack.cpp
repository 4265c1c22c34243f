/*
 * Keeps a current 2-D transform with a fixed-depth stack of saved copies, and combines parent and
 * child states. Translate, Rotate and Scale multiply on the right of the current matrices, so the
 * latest call acts first on a point. The rotation and scale switches are globals shared by all
 * users of the combines, and they do not affect the stack's own methods.
 */
#include "graphics/sprite/effect/lck_xform_stack.h"

#include <cmath>
#include <new>


namespace {

constexpr float kXformDegreesToRadians = 0.01745328f;

int32_t g_xformRotationMode = 0;
int32_t g_xformScaleMode = 0;

}  // namespace

void LckSetTransformModes(int32_t rotation, int32_t scale) {
    g_xformRotationMode = rotation;
    g_xformScaleMode = scale;
}

void LckIdentity3(LckMatrix3* matrix) {
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c) matrix->m[r][c] = r == c ? 1.0f : 0.0f;
    }
}

// The product is built in a local because out may be a or b; writing in place would overwrite
// terms still to be read.
void LckMatrix3Mul(LckMatrix3* out, const LckMatrix3* a, const LckMatrix3* b) {
    LckMatrix3 result;
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            result.m[r][c] = a->m[r][0] * b->m[0][c] + a->m[r][1] * b->m[1][c] + a->m[r][2] * b->m[2][c];
        }
    }
    *out = result;
}

// The offset passes through what the matrix already holds: after a scale of 2, a translation by 5
// moves the origin by 10.
void LckXformTranslateMatrix(LckMatrix3* matrix, float x, float y) {
    LckMatrix3 t;
    LckIdentity3(&t);
    t.m[0][2] = x;
    t.m[1][2] = y;
    LckMatrix3Mul(matrix, matrix, &t);
}

void LckXformIdentity(LckXformState* state) {
    LckIdentity3(&state->a);
    LckIdentity3(&state->b);
    LckIdentity3(&state->c);
    for (uint8_t& byte : state->colour) byte = 255;
    state->visible = 1;
}

// 255 leaves the other byte as it is, and 128 with 128 gives 16384 / 255 = 64.
void LckColorMul8(uint8_t out[4], const uint8_t a[4], const uint8_t b[4]) {
    for (int32_t i = 0; i < 4; ++i) out[i] = uint8_t(uint32_t(a[i]) * b[i] / 255u);
}

void LckXformCombine(LckXformState* out, const LckXformState* a, const LckXformState* b,
                     int32_t withColour, int32_t withB, int32_t withC) {
    // Starting from a copy of a gives skipped parts their values, and finishing in a local lets
    // out be a or b.
    LckXformState result = *a;
    LckMatrix3Mul(&result.a, &a->a, &b->a);
    if (g_xformScaleMode != 0 && withB != 0) LckMatrix3Mul(&result.b, &a->b, &b->b);
    if (withC != 0 && (g_xformRotationMode != 0 || g_xformScaleMode != 0)) {
        LckMatrix3Mul(&result.c, &a->c, &b->c);
    }
    if (withColour != 0) {
        LckColorMul8(result.colour, a->colour, b->colour);
        result.visible = (a->visible != 0 && b->visible != 0) ? 1 : 0;
    }
    *out = result;
}

void LckXformCombineAll(LckXformState* out, const LckXformState* a, const LckXformState* b) {
    LckXformCombine(out, a, b, 1, 1, 1);
}

void LckXformCombineA(LckXformState* out, const LckXformState* a, const LckXformState* b,
                      int32_t withColour) {
    LckXformCombine(out, a, b, withColour, 0, 0);
}

// If the allocation fails, the current state still works, while Push and Pop return null.
LckXformStack::LckXformStack() {
    LckXformIdentity(&m_current);
    m_stack = new (std::nothrow) LckXformState[LCK_XFORM_STACK_DEPTH];
}

LckXformStack::~LckXformStack() { delete[] m_stack; }

// Returns the saved copy, not the current state, which stays unchanged. A Push that returned null
// saved nothing, so it must not be matched by a Pop, which would remove an earlier state.
LckXformState* LckXformStack::Push() {
    if (m_stack == nullptr || m_depth >= LCK_XFORM_STACK_DEPTH) return nullptr;
    m_stack[m_depth] = m_current;
    return &m_stack[m_depth++];
}

LckXformState* LckXformStack::Pop() {
    if (m_stack == nullptr || m_depth <= 0) return nullptr;
    m_current = m_stack[--m_depth];
    return &m_current;
}

// Drops changes made since the last Push but keeps the saved state for further use.
LckXformState* LckXformStack::Peek() {
    if (m_stack == nullptr || m_depth <= 0) {
        LckXformIdentity(&m_current);
    } else {
        m_current = m_stack[m_depth - 1];
    }
    return &m_current;
}

void LckXformStack::Reset() {
    m_depth = 0;
    LckXformIdentity(&m_current);
}

void LckXformStack::Translate(float x, float y) { LckXformTranslateMatrix(&m_current.a, x, y); }

// With column vectors, 90 degrees turns (1, 0) into (0, -1). B is left alone, as it gathers scale
// only.
void LckXformStack::Rotate(float degrees) {
    const float radians = degrees * kXformDegreesToRadians;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    LckMatrix3 r;
    LckIdentity3(&r);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    LckMatrix3Mul(&m_current.a, &m_current.a, &r);
    LckMatrix3Mul(&m_current.c, &m_current.c, &r);
}

void LckXformStack::Scale(float sx, float sy) {
    LckMatrix3 s;
    LckIdentity3(&s);
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    LckMatrix3Mul(&m_current.a, &m_current.a, &s);
    LckMatrix3Mul(&m_current.b, &m_current.b, &s);
}
