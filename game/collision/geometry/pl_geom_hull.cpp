// Eight-corner hulls against spheres, capsules and other hulls.
#include <cmath>

#include "game/collision/geometry/pl_geom.h"
#include "game/collision/geometry/vec4_ops.h"

namespace PlGeom {

using namespace Vec4Ops;

namespace {

// Indices into a hull's corners. Their order matters, since swapping b and c turns the result of
// Normal round.
struct Corners {
    int a, b, c;
};

Triangle TriangleOf(const Hull& h, Corners k) { return {{h.c[k.a], h.c[k.b], h.c[k.c]}}; }

QvVector4 Normal(const Hull& h, Corners k) {
    return Cross(Sub(h.c[k.b], h.c[k.a]), Sub(h.c[k.c], h.c[k.a]));
}

// Inside when on the inner side of the six faces of HullHull's winding.
bool InsideHull(const Hull& h, const QvVector4& q) {
    // Three corners of each face, ordered so that Normal points outwards. HullSphere's first table
    // holds the same faces with the opposite order, so the two cannot be exchanged.
    static constexpr Corners kFaces[6] = {{0, 2, 1}, {4, 5, 6}, {0, 1, 4},
                                          {2, 3, 6}, {0, 4, 3}, {1, 2, 5}};
    for (const Corners& f : kFaces) {
        const QvVector4 n = Normalise(Normal(h, f));
        // Only a point strictly outside a face is rejected; one on the surface counts as inside.
        if (Dot(Sub(q, h.c[f.a]), n) > 0.0f) return false;
    }
    return true;
}

// Some corner or edge midpoint of b lies inside a.
bool HullPointsInside(const Hull& a, const Hull& b) {
    for (const QvVector4& corner : b.c) {
        if (InsideHull(a, corner)) return true;
    }
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    // Midpoints catch an edge that passes through the other hull while both its ends lie outside.
    for (const auto& e : kEdges) {
        if (InsideHull(a, Scale(Add(b.c[e[0]], b.c[e[1]]), 0.5f))) return true;
    }
    return false;
}

}  // namespace

int HullSphere(const Hull* hull, const Sphere* sphere) {
    static constexpr Corners kFirst[6] = {{0, 1, 2}, {4, 6, 5}, {0, 4, 1},
                                          {2, 6, 3}, {0, 3, 4}, {1, 5, 2}};
    // The other half of each four-cornered face. These triangles serve only to test whether a
    // point is on the face; the normals come from the first table.
    static constexpr Corners kSecond[6] = {{0, 3, 2}, {4, 6, 7}, {1, 5, 4},
                                           {3, 7, 6}, {3, 4, 7}, {2, 6, 5}};
    const QvVector4& centre = sphere->centre;
    const float radius = sphere->radius;
    for (const QvVector4& corner : hull->c) {
        if (Vec4Ops::Distance(corner, centre) <= radius) return 1;
    }
    // The outside distances: at most three are kept, the largest ones, so
    // that a hull that puts the centre outside more than three face planes is
    // judged by its farthest faces.
    float kept[3] = {0.0f, 0.0f, 0.0f};
    int inner = 0;
    for (int f = 0; f < 6; ++f) {
        const QvVector4 n = Normalise(Normal(*hull, kFirst[f]));
        const QvVector4& a = hull->c[kFirst[f].a];
        if (Dot(Sub(centre, a), n) < 0.0f) {
            // Reached only when the centre is behind all six faces, which is a hit whatever the
            // radius.
            if (++inner == 6) return 1;
            continue;
        }
        const Plane plane = {a, n};
        QvVector4 x;
        const float d = PointPlaneDistance(&centre, &plane, &x);
        int smallest = 0;
        for (int k = 1; k < 3; ++k) {
            if (kept[k] < kept[smallest]) smallest = k;
        }
        if (d > kept[smallest]) kept[smallest] = d;
        // The hull lies wholly behind this face plane, so a sphere that does not reach the plane
        // cannot touch it.
        if (d > radius) return 0;
        const Triangle first = TriangleOf(*hull, kFirst[f]);
        const Triangle second = TriangleOf(*hull, kSecond[f]);
        // The plane is within reach here, so a nearest point that falls on the face itself settles
        // the hit.
        if (PointInTriangle(&x, &first) || PointInTriangle(&x, &second)) return 1;
    }
    // What remains is a centre beyond an edge or corner, where the face distances combine as at
    // right angles. Outside two faces by 3 and 4 the sum is 25, so radius 5 hits and 4.5 misses.
    const float sum = kept[0] * kept[0] + kept[1] * kept[1] + kept[2] * kept[2];
    return radius * radius >= sum ? 1 : 0;
}

int HullCapsule(const Hull* hull, const Capsule* capsule) {
    const QvVector4& start = capsule->start;
    // A capsule this short has no usable direction, so it is judged as a sphere at its start.
    if (Vec4Ops::Distance(start, capsule->end) < kZero) {
        const Sphere sphere = {start, capsule->radius};
        return HullSphere(hull, &sphere);
    }
    static constexpr Corners kTriangles[12] = {{0, 1, 2}, {0, 2, 3}, {0, 1, 4}, {1, 4, 5},
                                               {0, 3, 4}, {3, 4, 7}, {1, 2, 5}, {2, 5, 6},
                                               {2, 3, 6}, {3, 6, 7}, {4, 5, 6}, {4, 6, 7}};
    for (const Corners& k : kTriangles) {
        const Triangle t = TriangleOf(*hull, k);
        float d;
        SegmentTriangleDistance(&start, &capsule->end, &t, &d);
        // Reaching any of the twelve surface triangles is enough.
        if (d <= capsule->radius) return 1;
    }
    // Containment of the start: each face normal turned inwards by a corner
    // off that face, so either winding works.
    struct Face {
        Corners tri;
        int base, inward;
    };
    // Corners 0 and 6 are opposite and each lies on three faces, so they serve as base for all
    // six. The inward corner is the base's neighbour off that face.
    static constexpr Face kFaces[6] = {{{0, 1, 2}, 0, 4}, {{0, 1, 4}, 0, 3}, {{0, 3, 4}, 0, 1},
                                       {{1, 2, 5}, 6, 7}, {{2, 3, 6}, 6, 5}, {{4, 5, 6}, 6, 2}};
    for (const Face& f : kFaces) {
        QvVector4 n = Normal(*hull, f.tri);
        const QvVector4& base = hull->c[f.base];
        if (Dot(n, Sub(hull->c[f.inward], base)) < 0.0f) n = Scale(n, -1.0f);
        // Here the segment is known not to reach the surface, so it is entirely inside or outside
        // and its start alone decides.
        if (Dot(Sub(start, base), n) < 0.0f) return 0;
    }
    return 1;
}

int HullHull(const Hull* a, const Hull* b) {
    // Both directions are needed: a small hull inside a large one contains none of the large one's
    // points.
    return HullPointsInside(*a, *b) || HullPointsInside(*b, *a) ? 1 : 0;
}

}  // namespace PlGeom
