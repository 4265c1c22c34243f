/*
 * Turns a leaf's index within its batch into a position on a polyline and, if the segment asks for
 * it, three angles. The index first selects a segment and a distance into it, either by leaf
 * counts or by even spacing. The segment's direction and the facing axis then give the side and up
 * vectors, and two quaternions in turn bring the leaf's axes onto that frame. No state is kept
 * between calls: everything goes into the caller's placement, which is cleared first.
 */
#include "effects/modules/placement/path_placement.h"

#include <cmath>

#include "effects/base/maths/lck_quat.h"
#include "effects/base/maths/lck_vector.h"

namespace {

// A full turn is 65536 units, so 16384 is 90 degrees and 49152 is 270.
constexpr int32_t kQuarterTurn = 16384;
constexpr int32_t kThreeQuarterTurns = 49152;

float PathSegmentLength(const LckPathPoint* points, uint32_t c) {
    return LckVecDistance(&points[c].position, &points[c + 1].position);
}

// The low bit gives the sign and the rest the axis, so 3 is -y. Values above 5 give a zero vector.
LckVec3 PathFacingAxis(uint32_t facing) {
    LckVec3 axis = {0.0f, 0.0f, 0.0f, 0.0f};
    const float sign = (facing & 1) != 0 ? -1.0f : 1.0f;
    switch (facing / 2) {
        case 0: axis.x = sign; break;
        case 1: axis.y = sign; break;
        case 2: axis.z = sign; break;
        default: break;
    }
    return axis;
}

// Segment c and the distance t into it for leaf index of size.
void PathChooseSegment(const LckPathPoint* points, uint32_t segments, bool closed, bool byCounts, uint32_t index,
                       uint32_t size, uint32_t* c, float* t) {
    *c = 0;
    *t = 0.0f;
    if (byCounts) {
        uint64_t total = 0;
        bool found = false;
        for (uint32_t j = 0; j < segments && !found; ++j) {
            // A leaf belongs to the first segment whose running total passes its index. With
            // counts 3 and 2, leaf 4 skips segment 0 (3 is not above 4) and lands in segment 1
            // with a total of 3, so t is (4 - 3) / 2, half its length.
            if (total + points[j].count > index) {
                *c = j;
                found = true;
            } else {
                total += points[j].count;
            }
        }
        // Beyond every count: segment 0, measured from the full total.
        const uint32_t count = points[*c].count;
        if (count != 0) *t = PathSegmentLength(points, *c) * float(int64_t(index) - int64_t(total)) / float(count);
        return;
    }
    float length = 0.0f;
    for (uint32_t j = 0; j < segments; ++j) length += PathSegmentLength(points, j);
    // On a closed path the end is the start again, so dividing by size keeps the last leaf off the
    // first. For length 12 and 4 leaves, closed gives 0, 3, 6, 9 and open gives 0, 4, 8, 12.
    float rest = float(index) * length / float(closed ? size : size - 1);
    for (uint32_t j = 0; j < segments; ++j) {
        const float segment = PathSegmentLength(points, j);
        // The tolerance keeps a leaf that falls on a segment's end in that segment despite
        // rounding in the subtractions.
        if (rest - segment <= 0.0001f) {
            *c = j;
            *t = rest;
            return;
        }
        rest -= segment;
    }
}

// A half turn has cos(90 degrees) = 0 as its w, which leaves just the unit axis.
LckQuat HalfTurnAbout(const LckVec3& axis) {
    LckVec3 a = axis;
    LckVecNormalize(&a, nullptr);
    return {a.x, a.y, a.z, 0.0f};
}

}  // namespace

// v is copied into p before dst is written, so dst and v may be the same vector, as in
// LckPlaceOnPath.
void LckVecTurnByQuat(LckVec3* dst, const LckQuat* q, const LckVec3* v) {
    const LckQuat p = {v->x, v->y, v->z, 0.0f};
    LckQuat conj, r;
    LckQuatConjugate(&conj, q);
    LckQuatMul(&r, q, &p);
    LckQuatMul(&r, &r, &conj);
    dst->x = r.x, dst->y = r.y, dst->z = r.z;
}

void LckQuatTurning(LckQuat* dst, const LckVec3* a, const LckVec3* b, const LckVec3* oppositeAxis) {
    LckVec3 from = *a, to = *b;
    LckVecNormalize(&from, nullptr);
    LckVecNormalize(&to, nullptr);
    const float c = LckVecDot(&from, &to);
    // Near opposite directions s would approach zero and the cross product would give no usable
    // axis. The negated test also sends a NaN here.
    if (!(c >= -0.999f)) {
        *dst = HalfTurnAbout(*oppositeAxis);
        return;
    }
    LckVec3 axis;
    LckVecCross(&axis, &from, &to);
    // s is twice the cosine of half the angle, so no trigonometric call is needed. At 90 degrees c
    // is 0, s is 1.414, and both the axis part and w come to 0.707.
    const float s = std::sqrt((1.0f + c) * 2.0f);
    *dst = {axis.x / s, axis.y / s, axis.z / s, s * 0.5f};
}

void LckPlaceOnPath(LckPathPlacement* out, const LckPathPoint* points, uint32_t pointCount, bool closed,
                    bool byCounts, uint32_t facing, uint32_t index, uint32_t size) {
    *out = LckPathPlacement{};
    // Returns the cleared placement. A size of 1 would also make the even divisor of an open path
    // zero.
    if (points == nullptr || pointCount < 2 || size < 2) return;
    uint32_t c;
    float t;
    PathChooseSegment(points, pointCount - 1, closed, byCounts, index, size, &c, &t);

    LckVec3 d = LckVec3Difference(points[c + 1].position, points[c].position);
    LckVecNormalize(&d, nullptr);
    // d must not become zero, since the cross products below need its direction. A leaf at the
    // very start of a segment therefore sits 0.1 along it.
    d.Scale(t < 0.0001f ? 0.1f : t);
    out->position = LckVec3Sum(points[c].position, d);
    out->position.w = 1.0f;

    LckVec3 f = PathFacingAxis(facing);
    f.Scale(10000.0f);
    f.Add(out->position);
    LckVecCross(&out->side, &d, &f);
    LckVecNormalize(&out->side, nullptr);
    out->side.Scale(10.0f);
    LckVecCross(&out->up, &out->side, &d);
    LckVecNormalize(&out->up, nullptr);
    out->up.Scale(10.0f);

    const uint32_t turn = points[c].turn;
    // Other turn values leave the angles at zero, though position, side and up are already filled
    // in.
    if (turn != 1 && turn != 2 && turn != 3) return;
    if (turn != 1) {
        LckQuat q;
        LckQuatFromAxisAngle(&q, &out->up, turn == 2 ? kQuarterTurn : kThreeQuarterTurns);
        LckVecTurnByQuat(&d, &q, &d);
    }
    const LckVec3 yAxis = {0.0f, 1.0f, 0.0f, 0.0f};
    const LckVec3 xAxis = {1.0f, 0.0f, 0.0f, 0.0f};
    // y cross x is -z, which is perpendicular to y and so serves as the half-turn axis when up
    // points along -y.
    LckVec3 yCrossX;
    LckVecCross(&yCrossX, &yAxis, &xAxis);
    LckQuat q1, q2, q;
    LckQuatTurning(&q1, &yAxis, &out->up, &yCrossX);
    LckVec3 x1;
    LckVecTurnByQuat(&x1, &q1, &xAxis);
    LckVec3 along;
    // up cross d is perpendicular to both, and this is the direction the leaf's x axis is brought
    // onto. x1 is where q1 alone leaves that axis.
    LckVecCross(&along, &out->up, &d);
    LckQuatTurning(&q2, &x1, &along, &d);
    // The right-hand factor acts first, so q1 raises y onto up before q2 turns x.
    LckQuatMul(&q, &q2, &q1);
    LckQuatToEuler16(&out->angles, &q);
}
