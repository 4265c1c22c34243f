// Overlap tests and contacts of spheres, capsules and oriented boxes, and
// their bounding boxes.
#include <algorithm>
#include <cmath>

#include "game/collision/geometry/pl_geom.h"
#include "game/collision/geometry/pl_geom_internal.h"
#include "game/collision/geometry/vec4_ops.h"

namespace PlGeom {

using namespace Vec4Ops;

namespace {

// Decides whether spheres, capsules and oriented boxes overlap, and computes contact results and
// axis-aligned bounds for them. Capsules are reduced to their core segment plus a radius, so their
// tests compare a distance with a sum of radii. Boxes are first turned into a BoxFrame, and their
// tests project onto axes and look for a gap. Shapes that just touch count as overlapping
// throughout. This constant is the fallback direction for a push-out when two points coincide.
constexpr QvVector4 kUp = {0.0f, 1.0f, 0.0f, 0.0f};

// The push-out point: from + direction(to - from) * length, +y when the two
// points coincide.
QvVector4 PushFrom(const QvVector4& from, const QvVector4& towards, float length) {
    // Normalise returns a zero vector unchanged, so without the coincidence check the push point
    // would stay at from itself.
    const QvVector4 d = SameXYZ(towards, from) ? kUp : Normalise(Sub(towards, from));
    return AddScaled(from, d, length);
}

// A box as centre, unit axes and half extents.
struct BoxFrame {
    QvVector4 centre;
    QvVector4 axis[3];
    float half[3];
};

// Converts from one corner and three full edge vectors. The centre is the corner plus half the sum
// of the edges; an edge (4, 0, 0) gives the axis (1, 0, 0) and the half extent 2. A zero edge
// keeps a zero axis and half extent 0.
BoxFrame Frame(const Box& b) {
    BoxFrame f;
    const QvVector4 edges[3] = {b.u, b.v, b.w};
    f.centre = AddScaled(b.corner, Add(Add(b.u, b.v), b.w), 0.5f);
    for (int i = 0; i < 3; ++i) {
        f.axis[i] = Normalise(edges[i]);
        f.half[i] = Length(edges[i]) * 0.5f;
    }
    return f;
}

// Either output may be null and is then skipped. Only x, y and z are written; the caller's w stays
// as it was.
void WriteBounds(QvVector4* max, QvVector4* min, const QvVector4& hi, const QvVector4& lo) {
    if (max) {
        max->x = hi.x;
        max->y = hi.y;
        max->z = hi.z;
    }
    if (min) {
        min->x = lo.x;
        min->y = lo.y;
        min->z = lo.z;
    }
}

void Extend(QvVector4* hi, QvVector4* lo, const QvVector4& p) {
    hi->x = std::max(hi->x, p.x);
    hi->y = std::max(hi->y, p.y);
    hi->z = std::max(hi->z, p.z);
    lo->x = std::min(lo->x, p.x);
    lo->y = std::min(lo->y, p.y);
    lo->z = std::min(lo->z, p.z);
}

// The sphere-capsule rule; on a hit, t is the foot's parameter along the
// capsule's segment.
bool SphereCapsuleHit(const Sphere& s, const Capsule& c, float* t) {
    const float reach = s.radius + c.radius;
    Line seg;
    CapsuleSegment(&seg, &c);
    QvVector4 foot;
    // A cheap rejection against the whole line: a sphere out of reach of the line is out of reach
    // of the segment too.
    if (PointLineDistance(&s.centre, &seg, &foot) > reach) return false;
    *t = LineParam(&foot, &seg);
    if (*t >= 0.0f && *t <= 1.0f) return true;
    // The foot lies past an end, so the round cap there decides. On a segment of length 4, a foot
    // 6 along gives t = 1.5 and the end point is measured.
    const QvVector4& end = *t > 1.0f ? c.end : c.start;
    return Vec4Ops::Distance(s.centre, end) <= reach;
}

}  // namespace

int SphereSphere(const Sphere* a, const Sphere* b) {
    return Vec4Ops::Distance(a->centre, b->centre) <= a->radius + b->radius ? 1 : 0;
}

// push receives a position, not an offset: where a's centre would sit if a just touched b along
// the present direction. With b at the origin, radius 1, and a at (1, 0, 0), radius 2, it is (3,
// 0, 0).
int SphereSphereContact(const Sphere* a, const Sphere* b, QvVector4* push) {
    if (!SphereSphere(a, b)) return 0;
    if (push) *push = PushFrom(b->centre, a->centre, a->radius + b->radius);
    return 1;
}

int SphereCapsule(const Sphere* sphere, const Capsule* capsule) {
    float t;
    return SphereCapsuleHit(*sphere, *capsule, &t) ? 1 : 0;
}

int SphereCapsuleContact(const Sphere* sphere, const Capsule* capsule, QvVector4* push) {
    float t;
    if (!SphereCapsuleHit(*sphere, *capsule, &t)) return 0;
    if (push) {
        // A hit on a cap leaves t outside 0 to 1, so it is clamped to push away from the segment's
        // end rather than from a point beyond it.
        t = t > 1.0f ? 1.0f : (t >= 0.0f ? t : 0.0f);
        const QvVector4 q = Add(Scale(capsule->start, 1.0f - t), Scale(capsule->end, t));
        *push = PushFrom(q, sphere->centre, sphere->radius + capsule->radius);
    }
    return 1;
}

int CapsuleCapsule(const Capsule* a, const Capsule* b) {
    Line sa, sb;
    CapsuleSegment(&sa, a);
    CapsuleSegment(&sb, b);
    return SegmentSegmentDistance(nullptr, nullptr, &sa, &sb) <= a->radius + b->radius ? 1 : 0;
}

// Unlike the sphere contacts, out is a displacement: from b's closest point towards a's, as long
// as the penetration depth. On a miss it is set to zero, so out must not be null.
int CapsuleCapsuleContact(QvVector4* out, const Capsule* a, const Capsule* b) {
    Line sa, sb;
    CapsuleSegment(&sa, a);
    CapsuleSegment(&sb, b);
    QvVector4 pa, pb;
    const float d = SegmentSegmentDistance(&pa, &pb, &sa, &sb);
    const float depth = a->radius + b->radius - d;
    if (depth < 0.0f) {
        *out = Make(0.0f, 0.0f, 0.0f);
        return 0;
    }
    *out = Scale(Normalise(Sub(pa, pb)), depth);
    return 1;
}

int BoxSphere(const Box* box, const Sphere* sphere) {
    const BoxFrame f = Frame(*box);
    const QvVector4 rel = Sub(sphere->centre, f.centre);
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // How far the sphere's centre lies beyond the box's faces on this axis; inside the slab it
        // is negative and adds nothing. Excesses of 3 and 4 on two axes put the centre 5 from the
        // box.
        const float excess = std::fabs(Dot(rel, f.axis[i])) - f.half[i];
        if (excess > 0.0f) sum += excess * excess;
    }
    return std::sqrt(sum) <= sphere->radius ? 1 : 0;
}

// Separating axis test: the three axes of a, the three of b, then the nine cross products of one
// from each. A single axis with a gap proves the boxes apart; without one they overlap.
int BoxBox(const Box* a, const Box* b) {
    const BoxFrame fa = Frame(*a);
    const BoxFrame fb = Frame(*b);
    const QvVector4 t = Sub(fb.centre, fa.centre);
    // Quick acceptance: the smallest half extent is the radius of the sphere that fits inside a
    // box, and when these two spheres meet the boxes do as well.
    const float minA = std::min({fa.half[0], fa.half[1], fa.half[2]});
    const float minB = std::min({fb.half[0], fb.half[1], fb.half[2]});
    if (Length(t) <= minA + minB) return 1;
    float r[3][3];
    for (int i = 0; i < 3; ++i) {
        // Absolute cosines between the axes, with a's axes as rows and b's as columns. The loops
        // below use them to project one box's half extents onto the other's axes.
        for (int j = 0; j < 3; ++j) r[i][j] = std::fabs(Dot(fa.axis[i], fb.axis[j]));
    }
    for (int i = 0; i < 3; ++i) {
        const float reach =
            fa.half[i] + r[i][0] * fb.half[0] + r[i][1] * fb.half[1] + r[i][2] * fb.half[2];
        if (std::fabs(Dot(t, fa.axis[i])) > reach) return 0;
    }
    for (int j = 0; j < 3; ++j) {
        const float reach =
            fb.half[j] + r[0][j] * fa.half[0] + r[1][j] * fa.half[1] + r[2][j] * fa.half[2];
        if (std::fabs(Dot(t, fb.axis[j])) > reach) return 0;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Parallel edges give a zero cross product, which Normalise leaves at zero. Both sides
            // of the comparison are then 0, so such a pair never separates the boxes.
            const QvVector4 l = Normalise(Cross(fa.axis[i], fb.axis[j]));
            float reach = 0.0f;
            for (int k = 0; k < 3; ++k) {
                reach += std::fabs(Dot(fa.axis[k], l)) * fa.half[k];
                reach += std::fabs(Dot(fb.axis[k], l)) * fb.half[k];
            }
            if (std::fabs(Dot(t, l)) > reach) return 0;
        }
    }
    return 1;
}

// Tries four directions: the box's three axes, then the one from the box's centre to the foot on
// the capsule's line. Here m is the middle of the core segment and h half its span.
int BoxCapsule(const Box* box, const Capsule* capsule) {
    const BoxFrame f = Frame(*box);
    const QvVector4 m = Scale(Add(capsule->start, capsule->end), 0.5f);
    const QvVector4 h = Scale(Sub(capsule->end, capsule->start), 0.5f);
    const float r = capsule->radius;
    const QvVector4 t = Sub(m, f.centre);
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(Dot(f.axis[i], t)) > f.half[i] + r + std::fabs(Dot(f.axis[i], h))) return 0;
    }
    // Only the line matters for the foot, so the halved direction h serves as well as the full
    // one.
    const Line line = {capsule->start, h};
    QvVector4 foot;
    PointLineDistance(&f.centre, &line, &foot);
    const QvVector4 n = Normalise(Sub(foot, f.centre));
    // The half edges' projections add up to the box's reach along n. The segment's half span h has
    // no term, because n is perpendicular to the capsule's line.
    const float reach = std::fabs(Dot(Scale(box->u, 0.5f), n)) +
                        std::fabs(Dot(Scale(box->v, 0.5f), n)) +
                        std::fabs(Dot(Scale(box->w, 0.5f), n)) + r;
    return std::fabs(Dot(n, t)) > reach ? 0 : 1;
}

void BoundsOfSphere(QvVector4* max, QvVector4* min, const Sphere* sphere) {
    const QvVector4& c = sphere->centre;
    const float r = sphere->radius;
    WriteBounds(max, min, Make(c.x + r, c.y + r, c.z + r), Make(c.x - r, c.y - r, c.z - r));
}

void BoundsOfCapsule(QvVector4* max, QvVector4* min, const Capsule* capsule) {
    QvVector4 hi = capsule->start, lo = capsule->start;
    // The core segment's bounds come first; growing them by the radius on each side then covers
    // both caps.
    Extend(&hi, &lo, capsule->end);
    const float r = capsule->radius;
    WriteBounds(max, min, Make(hi.x + r, hi.y + r, hi.z + r), Make(lo.x - r, lo.y - r, lo.z - r));
}

void BoundsOfBox(QvVector4* max, QvVector4* min, const Box* box) {
    QvVector4 hi = box->corner, lo = box->corner;
    // The three bits of k choose which edges are added to the corner: k = 5 gives corner + u + w.
    // k = 0 is the corner itself, which already seeds hi and lo.
    for (int k = 1; k < 8; ++k) {
        QvVector4 p = box->corner;
        if (k & 1) p = Add(p, box->u);
        if (k & 2) p = Add(p, box->v);
        if (k & 4) p = Add(p, box->w);
        Extend(&hi, &lo, p);
    }
    WriteBounds(max, min, hi, lo);
}

void BoundsOfHull(QvVector4* max, QvVector4* min, const Hull* hull) {
    QvVector4 hi = hull->c[0], lo = hull->c[0];
    for (int k = 1; k < 8; ++k) Extend(&hi, &lo, hull->c[k]);
    WriteBounds(max, min, hi, lo);
}

}  // namespace PlGeom
