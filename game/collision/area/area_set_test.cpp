// Which polygon of a screen area set contains a point.
#include "game/collision/area/area_set.h"

namespace AreaSet {

// Finds the polygon that contains a point by counting edge crossings. Test rejects by the set's
// circle, then asks PolygonContains, which rejects by the polygon's own circle before it walks the
// edges. The probe ends one pixel beyond that circle, so the stored radius must enclose all
// vertices for the odd count to mean inside.
int PolygonContains(const SAreaPolygon* polygon, const SAreaPoint& p) {
    const int32_t n = polygon->vertexCount;
    if (n < 1) return 0;
    if (Area2D::Distance(p, polygon->centre) > polygon->radius) return 0;
    const SAreaPoint probe = {polygon->centre.x + polygon->radius + 1.0f, polygon->centre.y};
    const SAreaPoint* v = GetVertices(polygon);
    int32_t crossings = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (Area2D::SegmentsCross(p, probe, v[i], v[(i + 1) % n])) ++crossings;
    }
    return crossings & 1;
}

int Test(const SAreaSet* set, const SAreaPoint* p, int32_t* identifier) {
    if (set == nullptr || p == nullptr) return 0;
    if (Area2D::Distance(*p, set->centre) > set->radius || set->polygonCount < 1) return 0;
    const SAreaPolygon* match = nullptr;
    for (int32_t i = 0; i < set->polygonCount; ++i) {
        const SAreaPolygon* polygon = GetPolygon(set, i);
        // Skipping equal layers keeps the earliest match and saves the edge walk for polygons that
        // could not win.
        if (match != nullptr && polygon->layer <= match->layer) continue;
        if (PolygonContains(polygon, *p) != 0) match = polygon;
    }
    // The identifier is left as it was when nothing matches.
    if (match == nullptr) return 0;
    if (identifier != nullptr) *identifier = match->identifier;
    return 1;
}

int Test(const SAreaSet* set, float x, float y, int32_t* identifier) {
    const SAreaPoint p = {x, y};
    return Test(set, &p, identifier);
}

}  // namespace AreaSet
