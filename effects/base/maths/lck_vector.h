// Vector operations of the runtime. Where the last operand may be null the
// operation works in place on dst (see each line). 3-vector operations leave
// w alone unless they copy a whole vector.
#pragma once

#include "effects/base/maths/lck_maths_types.h"

void LckVecCopy(LckVec3* dst, const LckVec3* src);  // all four words
// dst = a + b; b null: dst = a + dst.
void LckVecAdd(LckVec3* dst, const LckVec3* a, const LckVec3* b);
// dst = a - b; b null: dst = dst - a.
void LckVecSub(LckVec3* dst, const LckVec3* a, const LckVec3* b);
// dst = src * s; src null: dst * s.
void LckVecScale(LckVec3* dst, float s, const LckVec3* src);
// dst = b * t + a * (1 - t).
void LckVecLerp(LckVec3* dst, const LckVec3* a, const LckVec3* b, float t);
// The same on integer components, each truncated toward zero.
void LckIVecLerp(LckAngles* dst, const LckAngles* a, const LckAngles* b, float t);
// Accumulated in double precision.
float LckVecDot(const LckVec3* a, const LckVec3* b);
// dst = a x b; b null: dst = dst x a (from a copy of dst).
void LckVecCross(LckVec3* dst, const LckVec3* a, const LckVec3* b);
// (b - a) x (c - a), not normalised.
void LckTriNormal(LckVec3* dst, const LckVec3* a, const LckVec3* b, const LckVec3* c);
float LckVecLength(const LckVec3* v);
float LckVecDistance(const LckVec3* a, const LckVec3* b);
// p = src (or dst when null), s = |p|^2: unless s is 0, 1 or not a number,
// dst.xyz = p.xyz / sqrtf(s) (w untouched); otherwise dst = p, all four
// words, so a zero vector stays zero and a unit vector is copied exactly.
void LckVecNormalize(LckVec3* dst, const LckVec3* src);
void LckVecNegate(LckVec3* dst);

void LckVec4Set(LckVec3* dst, float a, float b, float c, float d);
// b null: dst += a (dst -= a); otherwise dst = a + b (a - b).
void LckVec4Add(LckVec3* dst, const LckVec3* a, const LckVec3* b);
void LckVec4Sub(LckVec3* dst, const LckVec3* a, const LckVec3* b);
// dst = src * s over four components; src null: dst * s.
void LckVec4Scale(LckVec3* dst, float s, const LckVec3* src);

// dst = M applied to the point p (with translation); p null: dst.
void LckVecTransform(LckVec3* dst, const LckMatrix* m, const LckVec3* p);
// The same with the axis columns only.
void LckVecTransformNormal(LckVec3* dst, const LckMatrix* m, const LckVec3* v);
