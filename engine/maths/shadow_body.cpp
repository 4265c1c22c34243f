// The focused body: frustum corners, box clipping and the extension toward
// the light.
#include <algorithm>
#include <cfloat>

#include "engine/maths/math_mtx4.h"
#include "engine/maths/shadow_focus.h"

namespace {

// Two polygons sharing an edge may walk it in opposite directions, so their crossing points can
// differ by rounding; segment ends are therefore matched within this tolerance.
constexpr float kCapTolerance = 0.001f;

float PlaneDot(const ShadowPlane* plane, const QvVector4& p) {
    return plane->normal[0] * p.x + plane->normal[1] * p.y + plane->normal[2] * p.z;
}

// A point exactly on the plane counts as inside, so a face lying on the plane survives the clip.
bool IsOutside(const ShadowPlane* plane, const QvVector4& p) { return PlaneDot(plane, p) - plane->d > 0.0f; }

// Crossing of edge a-b with the plane; false when parallel or beyond the edge.
bool Crossing(const ShadowPlane* plane, const QvVector4& a, const QvVector4& b, QvVector4* out) {
    const QvVector4 ab{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
    const float denominator = PlaneDot(plane, ab);
    if (denominator == 0.0f) return false;
    // How far along a-b the plane lies: with d = 5, a at 2 and b at 10 along the normal, t = (5 -
    // 2) / 8 = 0.375.
    const float t = (plane->d - PlaneDot(plane, a)) / denominator;
    if (t < 0.0f || t > 1.0f) return false;
    *out = QvVector4{a.x + ab.x * t, a.y + ab.y * t, a.z + ab.z * t, 1.0f};
    return true;
}

// Sutherland-Hodgman on one polygon; crossing points also go to the cap.
bool ClipPolygon(const ShadowPlane* plane, const PointList* polygon, PointList* clipped, PointList* cap) {
    // Each edge a-b emits its crossing, if it has one, and then b if b is inside; a was already
    // handled as the end of the edge before. The square (0,0), (10,0), (10,10), (0,10) cut at x <=
    // 5 gives (5,0), (5,10), (0,10), (0,0), and the cap receives (5,0) and (5,10).
    for (int32_t i = 0; i < polygon->count; ++i) {
        const QvVector4& a = polygon->points[i];
        const QvVector4& b = polygon->points[(i + 1) % polygon->count];
        const bool aOut = IsOutside(plane, a);
        const bool bOut = IsOutside(plane, b);
        QvVector4 cross;
        if (aOut != bOut && Crossing(plane, a, b, &cross)) {
            if (!PointList_Append(clipped, &cross) || !PointList_Append(cap, &cross)) return false;
        }
        if (!bOut && !PointList_Append(clipped, &b)) return false;
    }
    return true;
}

// Chains the two-point cap segments into the polygon that closes the cut.
bool ClosingPolygon(PolyBody* caps, PointList* polygon) {
    while (caps->count > 0 && caps->polygons[caps->count - 1].count != 2) PolyBody_RemoveAt(caps, caps->count - 1);
    // Fewer than three segments enclose no area. This is not a failure: the polygon stays empty
    // and the caller adds no face.
    if (caps->count < 3) return true;
    const PointList& last = caps->polygons[caps->count - 1];
    if (!PointList_Append(polygon, &last.points[0]) || !PointList_Append(polygon, &last.points[1])) return false;
    PolyBody_RemoveAt(caps, caps->count - 1);
    while (caps->count > 0) {
        // A copy, not a reference, because appending to the polygon can replace its array.
        const QvVector4 end = polygon->points[polygon->count - 1];
        // Looks for a segment with one end at the chain's current end and continues the chain with
        // that segment's other end. Caps without exactly two points are passed over.
        for (int32_t i = caps->count - 1; i >= 0; --i) {
            PointList& segment = caps->polygons[i];
            if (segment.count != 2) continue;
            int32_t other = -1;
            if (MathVec3NearlyEqual(&segment.points[0], &end, kCapTolerance)) other = 1;
            else if (MathVec3NearlyEqual(&segment.points[1], &end, kCapTolerance)) other = 0;
            if (other < 0) continue;
            // Brings the matched segment to the back, where the removal below expects it, and
            // keeps the others in order. The segment reference names a different element
            // afterwards, so the point is read through the last index instead.
            std::rotate(&caps->polygons[i], &caps->polygons[i + 1], &caps->polygons[caps->count]);
            if (!PointList_Append(polygon, &caps->polygons[caps->count - 1].points[other])) return false;
            break;
        }
        // One segment goes on every pass, matched or not, which is what makes the loop end.
        PolyBody_RemoveAt(caps, caps->count - 1);
    }
    // A closed chain comes back to its starting point: four segments give 2 + 3 = 5 points, the
    // fifth repeating the first, so the last one is dropped.
    PointList_RemoveAt(polygon, polygon->count - 1);
    return true;
}

// Entry point of the ray p + t dir into the box (slab clipping); false when
// the ray misses it.
bool RayEntry(const QvVector4& p, const QvVector& dir, const ShadowSceneBox* box, QvVector4* out) {
    // Each pair {D, N} states one box side as D * t <= N. A negative D bounds t from below (the
    // ray comes in through that side), a positive D bounds it from above, and for D = 0 the ray
    // runs parallel to the side and passes only if N is not negative.
    const float pairs[6][2] = {
        {-dir.z, p.z - box->minZ}, {dir.z, box->maxZ - p.z}, {-dir.y, p.y - box->minY},
        {dir.y, box->maxY - p.y},  {-dir.x, p.x - box->minX}, {dir.x, box->maxX - p.x},
    };
    // Starting at 0 limits the search to the ray's forward half. For a box with x from 0 to 10,
    // p.x = -5 and dir (1, 0, 0), the x sides give entry 5 and exit 15, so the result lies at x =
    // 0. A start inside the box gives p itself.
    float entry = 0.0f;
    float exit = FLT_MAX;
    for (const auto& pair : pairs) {
        const float denominator = pair[0];
        const float numerator = pair[1];
        if (denominator == 0.0f) {
            if (numerator < 0.0f) return false;
        } else if (denominator < 0.0f) {
            const float t = numerator / denominator;
            if (t > exit) return false;
            if (t > entry) entry = t;
        } else {
            const float t = numerator / denominator;
            if (t < entry) return false;
            if (t < exit) exit = t;
        }
    }
    float t = entry;
    if (entry < 0.0f) {
        if (exit < 0.0f) return false;
        t = exit;
    }
    *out = QvVector4{p.x + dir.x * t, p.y + dir.y * t, p.z + dir.z * t, 1.0f};
    return true;
}

bool FrustumBody(PolyBody* body, const QvMatrix* inverseViewProjection) {
    static const float kCube[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                      {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    // Each face lists its corners in order around the rim, because clipping treats neighbouring
    // entries as edges. Every cube edge belongs to two faces, so a cut edge puts its crossing into
    // two caps, and that is what lets the segments be chained.
    static const int kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4},
                                     {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    QvVector4 corners[8];
    for (int i = 0; i < 8; ++i) {
        const QvVector4 p{kCube[i][0], kCube[i][1], kCube[i][2], 1.0f};
        MathTransformPointDivide(&corners[i], inverseViewProjection, &p);
    }
    for (const auto& face : kFaces) {
        PointList polygon;
        for (int index : face) {
            if (!PointList_Append(&polygon, &corners[index])) {
                // The unfinished polygon still belongs to this function; faces already appended
                // belong to the body, which the caller frees.
                PointList_Free(&polygon);
                return false;
            }
        }
        if (!PolyBody_Append(body, &polygon)) {
            PointList_Free(&polygon);
            return false;
        }
    }
    return true;
}

}  // namespace

int ShadowFocus_ClipBody(PolyBody* body, const ShadowPlane* plane) {
    PolyBody caps;
    bool ok = true;
    for (int32_t i = 0; ok && i < body->count; ++i) {
        // One cap is stored for every polygon, even an empty one, so that caps and body share the
        // same indexes until the empty polygons are removed.
        PointList cap;
        PointList& polygon = body->polygons[i];
        if (polygon.count > 2) {
            PointList clipped;
            ok = ClipPolygon(plane, &polygon, &clipped, &cap);
            // The clipped list replaces the old one even after a failure, so the body owns it and
            // the caller's PolyBody_Free reaches it.
            PointList_Free(&polygon);
            polygon = clipped;
        }
        if (ok && !PolyBody_Append(&caps, &cap)) ok = false;
        PointList_Free(&cap);
    }
    // Runs backwards so that a removal does not shift entries still to be visited, and removes
    // from both lists to keep them aligned.
    for (int32_t i = body->count - 1; ok && i >= 0; --i) {
        if (body->polygons[i].count == 0) {
            PolyBody_RemoveAt(body, i);
            PolyBody_RemoveAt(&caps, i);
        }
    }
    PointList closing;
    if (ok) ok = ClosingPolygon(&caps, &closing);
    if (ok && closing.count > 0) ok = PolyBody_Append(body, &closing) != 0;
    PointList_Free(&closing);
    PolyBody_Free(&caps);
    return ok ? 1 : 0;
}

int ShadowFocus_BodyPoints(PointList* out, const QvMatrix* inverseViewProjection, const QvVector* lightDir,
                           const ShadowSceneBox* box) {
    // Lower bounds are written with a flipped normal and a negated d: for minY = 2, a point at y =
    // 1 gives -1 - (-2) = 1 > 0 and is outside.
    const ShadowPlane planes[6] = {
        {{0, -1, 0}, 0, -box->minY}, {{0, 1, 0}, 0, box->maxY}, {{-1, 0, 0}, 0, -box->minX},
        {{1, 0, 0}, 0, box->maxX},   {{0, 0, -1}, 0, -box->minZ}, {{0, 0, 1}, 0, box->maxZ},
    };
    PolyBody body;
    bool ok = FrustumBody(&body, inverseViewProjection);
    for (int i = 0; ok && i < 6; ++i) ok = ShadowFocus_ClipBody(&body, &planes[i]) != 0;
    // Corners shared by several polygons are appended once for each of them, so the list holds
    // duplicates; an unclipped frustum gives 6 x 4 = 24 points.
    for (int32_t i = 0; ok && i < body.count; ++i) ok = PointList_AppendAll(out, &body.polygons[i]) != 0;
    PolyBody_Free(&body);
    const QvVector towardLight{-lightDir->x, -lightDir->y, -lightDir->z};
    // The count is fixed beforehand because the loop appends to the same list and must not process
    // its own additions.
    const int32_t bodyCount = out->count;
    for (int32_t i = 0; ok && i < bodyCount; ++i) {
        QvVector4 entry;
        if (RayEntry(out->points[i], towardLight, box, &entry)) ok = PointList_Append(out, &entry) != 0;
    }
    if (!ok) PointList_Free(out);
    return ok ? 1 : 0;
}
