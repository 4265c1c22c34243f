// Forward differencing of a quadratic Bezier curve (control values P0, P1,
// P2) in equal parameter steps.
#pragma once

#include "effects/base/maths/lck_maths_types.h"

struct LckQuadDiff {
    float value, first, second;
};

struct LckQuadDiff3 {
    LckVec3 position, first, second, previous;
};

// The curve's value at t and its first and second differences for step h.
void LckQuadDiffInit(LckQuadDiff* out, const float p[3], float t, float h);
// The same per component; the previous position's fourth word is P0's.
void LckQuadDiffInit3(LckQuadDiff3* out, const LckVec3 p[3], float t, float h);
// One step: answers the value before it; value += first, first += second.
float LckQuadDiffStep(LckQuadDiff* record);
// The same for points; answers the previous position.
const LckVec3* LckQuadDiffStep3(LckQuadDiff3* record);

// A quadratic segment of three control points at a: its position (basis
// (1-a)^2, 2a(1-a), a^2), first derivative times b and second derivative
// times b^2; the previous position's fourth word is P0's.
void LckQuadSegment(LckQuadDiff3* out, const LckVec3 p[3], float a, float b);
// One step as LckQuadDiffStep3: answers the previous position.
const LckVec3* LckQuadSegmentStep(LckQuadDiff3* record);
