// Growable lists of the focused shadow projection: point lists and convex
// bodies (lists of polygons), in framework-heap arrays that grow by a new
// array, a copy of the common prefix and the old array freed. A list whose
// array cannot grow keeps its points and reports the failure.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

struct PointList {
    QvVector4* points = nullptr;
    int32_t count = 0;
};

// The points of each polygon run around it.
struct PolyBody {
    PointList* polygons = nullptr;
    int32_t count = 0;
};

// 1, or 0 when the array could not grow (the list is unchanged).
int PointList_Resize(PointList* list, int32_t count);
int PointList_Append(PointList* list, const QvVector4* point);
// Appends every point of from; 0 when the list could not grow.
int PointList_AppendAll(PointList* list, const PointList* from);
void PointList_RemoveAt(PointList* list, int32_t index);
void PointList_Free(PointList* list);
// Every point := (m x (p, 1)) / w.
void PointList_Transform(PointList* list, const QvMatrix* m);
// Bounding box of the points (x, y, z of min and max); nothing for an empty list.
void PointList_Bounds(const PointList* list, QvVector* min, QvVector* max);

// The body takes over the polygon's array; the polygon is left empty.
// 0 when the body could not grow (the polygon then keeps its array).
int PolyBody_Append(PolyBody* body, PointList* polygon);
void PolyBody_RemoveAt(PolyBody* body, int32_t index);
void PolyBody_Free(PolyBody* body);
