// The 2-D transform stack of sprite drawing: states of three 3x3 matrices
// (A the full transform, B the accumulated scale, C the accumulated
// rotation), an 8-bit colour and a visibility flag; the combines and the
// 8-bit colour multiply.
#pragma once

#include <cstdint>

#include "effects/base/object/lck_object.h"

// Row-major 3x3; the translation is in the third column.
struct LckMatrix3 {
    float m[3][3];
};

struct LckXformState {
    LckMatrix3 a;
    LckMatrix3 b;
    LckMatrix3 c;
    uint8_t colour[4];  // R, G, B, A
    int32_t visible;
};

constexpr int32_t LCK_XFORM_STACK_DEPTH = 32;

class LckXformStack : public LckHeapObject {
public:
    // Current state identity, depth 0.
    LckXformStack();
    ~LckXformStack() override;
    LckXformStack(const LckXformStack&) = delete;
    LckXformStack& operator=(const LckXformStack&) = delete;

    LckXformState* Current() { return &m_current; }
    // Saves the current state on top and answers the saved copy; null when
    // full (or without a stack).
    LckXformState* Push();
    // The top state becomes current and is removed; null when none is saved.
    LckXformState* Pop();
    // The current state made equal to the top saved state (identity when none
    // is saved); nothing is removed.
    LckXformState* Peek();
    void Reset();
    int32_t GetDepth() const { return m_depth; }

    // A = A x T(x, y).
    void Translate(float x, float y);
    // R = [[c, s], [-s, c]] of degrees onto A and C.
    void Rotate(float degrees);
    // diag(sx, sy, 1) onto A and B.
    void Scale(float sx, float sy);

private:
    LckXformState m_current;
    LckXformState* m_stack = nullptr;
    int32_t m_depth = 0;
};

// The rotation switch enables C in the combines; the scale switch enables B
// and C. Both 0 until the sprite layer sets them.
void LckSetTransformModes(int32_t rotation, int32_t scale);

void LckIdentity3(LckMatrix3* matrix);
// out = a x b (out may be a or b).
void LckMatrix3Mul(LckMatrix3* out, const LckMatrix3* a, const LckMatrix3* b);
// matrix = matrix x T(x, y).
void LckXformTranslateMatrix(LckMatrix3* matrix, float x, float y);
void LckXformIdentity(LckXformState* state);

// out.A = a.A x b.A; B by the scale switch and withB; C by withC and either
// switch; with colour: bytes multiplied and flag = both flags. Parts not
// combined keep a's values.
void LckXformCombine(LckXformState* out, const LckXformState* a, const LckXformState* b,
                     int32_t withColour, int32_t withB, int32_t withC);
void LckXformCombineAll(LckXformState* out, const LckXformState* a, const LckXformState* b);
void LckXformCombineA(LckXformState* out, const LckXformState* a, const LckXformState* b,
                      int32_t withColour);

// Each byte floor(a x b / 255).
void LckColorMul8(uint8_t out[4], const uint8_t a[4], const uint8_t b[4]);
