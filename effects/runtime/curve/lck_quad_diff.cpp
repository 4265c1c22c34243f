/*
 * Walks a quadratic Bezier curve by additions alone. An init call works out a start value and two
 * increments from three control points; each step then returns the value before it and moves the
 * record on. The record carries all the state, so it must be filled before the first step, and
 * rounding errors add up over a long walk.
 */
#include "effects/runtime/curve/lck_quad_diff.h"

#include <initializer_list>

namespace {

void Init(float* value, float* first, float* second, float p0, float p1, float p2, float t, float h) {
    const float r = 1.0f - t, h2 = h * h;
    *value = r * r * p0 + 2.0f * t * r * p1 + t * t * p2;
    *first = (2.0f * t * h - 2.0f * h + h2) * p0 + (2.0f * h - 4.0f * t * h - 2.0f * h2) * p1 +
             (2.0f * t * h + h2) * p2;
    *second = 2.0f * h2 * p0 - 4.0f * h2 * p1 + 2.0f * h2 * p2;
}

}  // namespace

void LckQuadDiffInit(LckQuadDiff* out, const float p[3], float t, float h) {
    Init(&out->value, &out->first, &out->second, p[0], p[1], p[2], t, h);
}

void LckQuadDiffInit3(LckQuadDiff3* out, const LckVec3 p[3], float t, float h) {
    *out = {};
    Init(&out->position.x, &out->first.x, &out->second.x, p[0].x, p[1].x, p[2].x, t, h);
    Init(&out->position.y, &out->first.y, &out->second.y, p[0].y, p[1].y, p[2].y, t, h);
    Init(&out->position.z, &out->first.z, &out->second.z, p[0].z, p[1].z, p[2].z, t, h);
    out->previous = out->position;
    // The w of the first control point is kept here, and each step carries it along unchanged.
    out->previous.w = p[0].w;
}

float LckQuadDiffStep(LckQuadDiff* record) {
    const float previous = record->value;
    // The value must move before first does, or it would use the next step's increment.
    record->value += record->first;
    record->first += record->second;
    return previous;
}

// The result points into the record, so the next step overwrites what it shows.
const LckVec3* LckQuadDiffStep3(LckQuadDiff3* record) {
    LckVec3& pos = record->position;
    record->previous = {pos.x, pos.y, pos.z, record->previous.w};
    pos = {pos.x + record->first.x, pos.y + record->first.y, pos.z + record->first.z, pos.w};
    LckVec3& d = record->first;
    d = {d.x + record->second.x, d.y + record->second.y, d.z + record->second.z, d.w};
    return &record->previous;
}

void LckQuadSegment(LckQuadDiff3* out, const LckVec3 p[3], float a, float b) {
    const float r = 1.0f - a, b2 = b * b;
    *out = {};
    // Member pointers let one body serve the three axes; w is left out of the curve.
    for (float LckVec3::*axis : {&LckVec3::x, &LckVec3::y, &LckVec3::z}) {
        const float p0 = p[0].*axis, p1 = p[1].*axis, p2 = p[2].*axis;
        out->position.*axis = r * r * p0 + 2.0f * a * r * p1 + a * a * p2;
        out->first.*axis = (2.0f * r * (p1 - p0) + 2.0f * a * (p2 - p1)) * b;
        out->second.*axis = 2.0f * (p2 - 2.0f * p1 + p0) * b2;
    }
    out->previous = out->position;
    out->previous.w = p[0].w;
}

const LckVec3* LckQuadSegmentStep(LckQuadDiff3* record) { return LckQuadDiffStep3(record); }
