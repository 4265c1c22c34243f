// Ray and segment tests over hit meshes: elements in table order, triangles
// in array order; the nearest tests keep a hit only when strictly nearer.
#include "game/collision/hit_mesh/hit_mesh.h"
#include "game/collision/hit_mesh/hit_mesh_scan.h"
#include "game/collision/hit_shape/hit_test_frame.h"

namespace HitMesh {

namespace {

using namespace Vec4Ops;
using HitTest::Frame::Local;

enum class Face { Front, Back };

// Tally of one scan: elements whose sphere the line passed, and triangles actually tested in them.
struct Counters {
    uint32_t elements = 0;
    uint32_t triangles = 0;
};

// One triangle against the local ray; the point and flag on a hit.
bool RayTriangle(const QvVector4& o, const QvVector4& d, const SHitMeshElement* e, uint32_t j,
                 Face face, QvVector4* point, int32_t* flag) {
    const QvVector4& n = GetNormals(e)[j];
    const float dist = GetDistances(e)[j];
    const float nd = Dot(n, d);
    const float no = Dot(n, o);
    if (face == Face::Back) {
        // Leaving through the back needs a direction along the normal and an origin on or behind
        // the plane. With no = 2, dist = 5 and nd = 0.5 the plane is met at -(2 - 5) / 0.5 = 6
        // along the ray.
        if (!(nd > 0.0f && no <= dist)) return false;
        *point = AddScaled(o, d, -(no - dist) / nd);
        *flag = 0;
    } else if ((e->flags & SHitMeshElement::kTwoSided) == 0) {
        // The mirror case: the ray runs against the normal from on or in front of the plane. The
        // strict test on nd also keeps the division below away from zero.
        if (!(nd < 0.0f && no >= dist)) return false;
        *point = AddScaled(o, d, -(no - dist) / nd);
        *flag = 1;
    } else {
        const float t = nd != 0.0f ? -(no - dist) / nd : -(no - dist);
        *point = AddScaled(o, d, t);
        // A two-sided triangle puts no condition on the signs of nd and no, so the plane may be
        // met behind the origin; that is rejected here.
        if (Dot(Sub(*point, o), d) < 0.0f) return false;
        *flag = no >= dist ? 1 : 0;
    }
    return Scan::Inside(*point, e, j);
}

// Common body of the ray tests. The ray is taken into the local frame once, and elements whose
// sphere its line misses are skipped whole. With nearest set the scan visits everything that
// passes; otherwise it ends at the first hit in table order, which need not be the closest.
int RayScan(const SHitRay* ray, const SHitMesh* mesh, SShapeTransform* t, SHitResult* result,
            Face face, bool nearest, Counters* counters) {
    const Local frame(t);
    const QvVector4 o = frame.PointIn(ray->origin);
    const QvVector4 d = frame.VectorIn(ray->direction);
    bool found = false;
    float best = 0.0f;
    // Hits collect here and are copied out only at the end, so a miss leaves the caller's result
    // untouched. The record is meaningful only once found is set.
    SHitResult kept;
    for (uint32_t i = 0; i < mesh->elementCount; ++i) {
        const SHitMeshElement* e = GetElement(mesh, i);
        if (!Scan::LinePassesSphere(o, d, e->centre, e->radius)) continue;
        if (counters != nullptr) ++counters->elements;
        for (uint32_t j = 0; j < e->triangleCount; ++j) {
            if (counters != nullptr) ++counters->triangles;
            QvVector4 p;
            int32_t flag;
            if (!RayTriangle(o, d, e, j, face, &p, &flag)) continue;
            const float along = Dot(Sub(p, o), d);
            // The strict comparison keeps the earlier triangle when two are hit at the same
            // distance, such as along a shared edge.
            if (found && !(along < best)) continue;
            found = true;
            best = along;
            Scan::Fill(&kept, mesh, e, i, j, flag, p);
            if (!nearest) break;
        }
        // The break above leaves only the triangle loop; this one ends the element loop too.
        if (found && !nearest) break;
    }
    if (!found) return 0;
    if (result != nullptr) *result = kept;
    return 1;
}

// Measures the sphere centre's distance to the segment by where it projects: before a the distance
// to a counts, past b the distance to b, and in between the distance to the line.
bool SegmentPassesSphere(const QvVector4& a, const QvVector4& b, const QvVector4& ab,
                         const QvVector4& u, float length, const SHitMeshElement* e) {
    const QvVector4 v = Sub(e->centre, a);
    const float p = Dot(u, v);
    if (p < 0.0f) return Length(v) <= e->radius;
    // The cross product with the unnormalised ab is length times the perpendicular distance, so 30
    // over a length of 10 means 3.
    if (p <= length) return Length(Cross(ab, v)) / length <= e->radius;
    return Distance(e->centre, b) <= e->radius;
}

// Common body of the segment tests, working like RayScan but bounded at both ends. The result is
// written only on a hit and may be null.
int SegmentScan(const QvVector4* pa, const QvVector4* pb, const SHitMesh* mesh,
                SShapeTransform* t, SHitResult* result, bool nearest) {
    const Local frame(t);
    const QvVector4 a = frame.PointIn(*pa);
    const QvVector4 b = frame.PointIn(*pb);
    const QvVector4 ab = Sub(b, a);
    const float length = Length(ab);
    // Points that coincide leave no direction to normalise, so the test reports a miss instead of
    // dividing by zero.
    if (!(length > 0.0f)) return 0;
    const QvVector4 u = Scale(ab, 1.0f / length);
    bool found = false;
    float best = 0.0f;
    SHitResult kept;
    for (uint32_t i = 0; i < mesh->elementCount && !(found && !nearest); ++i) {
        const SHitMeshElement* e = GetElement(mesh, i);
        if (!SegmentPassesSphere(a, b, ab, u, length, e)) continue;
        const bool twoSided = (e->flags & SHitMeshElement::kTwoSided) != 0;
        for (uint32_t j = 0; j < e->triangleCount; ++j) {
            const QvVector4& n = GetNormals(e)[j];
            const float dist = GetDistances(e)[j];
            const float sa = Dot(n, a), sb = Dot(n, b);
            // A two-sided triangle needs the ends strictly on opposite sides, so an end lying on
            // its plane does not count. A one-sided triangle needs a on or in front and b on or
            // behind, so touching ends do count.
            if (twoSided ? !((sb - dist) * (sa - dist) < 0.0f) : !(sa >= dist && sb <= dist)) {
                continue;
            }
            // An end on the plane is taken as it is, which also covers a segment lying in the
            // plane, where sa - sb would be zero. Otherwise sa = 5, dist = 2 and sb = -1 give 3 /
            // 6, the midpoint.
            const QvVector4 x = sa == dist   ? a
                                : sb == dist ? b
                                             : AddScaled(a, ab, (sa - dist) / (sa - sb));
            if (!Scan::Inside(x, e, j)) continue;
            const float along = Dot(Sub(x, a), u);
            if (found && !(along < best)) continue;
            found = true;
            best = along;
            // The flag is 0 only for a two-sided triangle met from behind.
            Scan::Fill(&kept, mesh, e, i, j, twoSided && sa < dist ? 0 : 1, x);
            if (!nearest) break;
        }
    }
    if (!found) return 0;
    if (result != nullptr) *result = kept;
    return 1;
}

}  // namespace

int RayFirst(const SHitRay* ray, const SHitMesh* mesh, SShapeTransform* t, SHitResult* result) {
    return RayScan(ray, mesh, t, result, Face::Front, false, nullptr);
}
int RayNearest(const SHitRay* ray, const SHitMesh* mesh, SShapeTransform* t, SHitResult* result) {
    return RayScan(ray, mesh, t, result, Face::Front, true, nullptr);
}
int RayFirstBack(const SHitRay* ray, const SHitMesh* mesh, SShapeTransform* t,
                 SHitResult* result) {
    return RayScan(ray, mesh, t, result, Face::Back, false, nullptr);
}
int RayNearestBack(const SHitRay* ray, const SHitMesh* mesh, SShapeTransform* t,
                   SHitResult* result) {
    return RayScan(ray, mesh, t, result, Face::Back, true, nullptr);
}

int SegmentFirst(const QvVector4* a, const QvVector4* b, const SHitMesh* mesh, SShapeTransform* t,
                 SHitResult* result) {
    return SegmentScan(a, b, mesh, t, result, false);
}
int SegmentNearest(const QvVector4* a, const QvVector4* b, const SHitMesh* mesh,
                   SShapeTransform* t, SHitResult* result) {
    return SegmentScan(a, b, mesh, t, result, true);
}

// Reports the cost of RayFirst together with its answer. If two elements of 10 triangles pass and
// the fourth triangle of the second is hit, the counts are 2 and 14; on a miss they cover the full
// scan.
int RayFirstCount(const SHitRay* ray, const SHitMesh* mesh, SShapeTransform* t,
                  uint32_t* elements, uint32_t* triangles) {
    Counters counters;
    const int hit = RayScan(ray, mesh, t, nullptr, Face::Front, false, &counters);
    *elements = counters.elements;
    *triangles = counters.triangles;
    return hit;
}

}  // namespace HitMesh
