/*
 * Keeps growable arrays of points and, one level up, bodies made of such polygons. Both grow
 * through the same reallocation, which moves elements as raw bytes, so a polygon's point array
 * changes hands without being copied. Each list owns its array and each body its polygons.
 * Removing the last element frees the array.
 */
#include "engine/maths/point_list.h"

#include <algorithm>
#include <cstring>

#include "engine/maths/math_mtx4.h"
#include "framework/memory/heap.h"

namespace {

// A new array of count elements holding the common prefix of the old one.
template <typename T>
int Regrow(T** items, int32_t* have, int32_t count) {
    // The old array is freed only after the copy, so a failed allocation leaves the list as it
    // was. A count of 0 ends with a null array. Elements beyond the kept prefix are not filled in
    // here.
    T* grown = nullptr;
    if (count > 0) {
        grown = static_cast<T*>(PlHeapAlloc(uint32_t(sizeof(T)) * uint32_t(count), 0));
        if (grown == nullptr) return 0;
        const int32_t kept = std::min(*have, count);
        if (kept > 0) std::memcpy(static_cast<void*>(grown), *items, sizeof(T) * size_t(kept));
    }
    if (*items != nullptr) PlHeapFree(*items, 0);
    *items = grown;
    *have = count;
    return 1;
}

}  // namespace

int PointList_Resize(PointList* list, int32_t count) { return Regrow(&list->points, &list->count, count); }

// Every append reallocates to exactly one more element, so pointers into the old array are no
// longer valid afterwards.
int PointList_Append(PointList* list, const QvVector4* point) {
    const QvVector4 copy = *point;  // point may lie in the array that moves
    if (!PointList_Resize(list, list->count + 1)) return 0;
    list->points[list->count - 1] = copy;
    return 1;
}

// Stops at the first failure and leaves the points already appended in place. from must be another
// list, since its count is read again on every pass.
int PointList_AppendAll(PointList* list, const PointList* from) {
    for (int32_t i = 0; i < from->count; ++i) {
        if (!PointList_Append(list, &from->points[i])) return 0;
    }
    return 1;
}

void PointList_RemoveAt(PointList* list, int32_t index) {
    if (index < 0 || index >= list->count) return;
    // Closes the gap and keeps the order: removing index 1 of 4 moves 2 points down. The array
    // itself is not made smaller.
    std::memmove(&list->points[index], &list->points[index + 1], sizeof(QvVector4) * size_t(list->count - index - 1));
    if (--list->count == 0) PointList_Free(list);
}

void PointList_Free(PointList* list) {
    if (list->points != nullptr) PlHeapFree(list->points, 0);
    *list = PointList{};
}

void PointList_Transform(PointList* list, const QvMatrix* m) {
    for (int32_t i = 0; i < list->count; ++i) MathTransformPointDivide(&list->points[i], m, &list->points[i]);
}

void PointList_Bounds(const PointList* list, QvVector* min, QvVector* max) {
    // An empty list leaves min and max unwritten, so the caller has to handle that case.
    if (list->count == 0) return;
    const QvVector4& first = list->points[0];
    *min = QvVector{first.x, first.y, first.z};
    *max = *min;
    for (int32_t i = 1; i < list->count; ++i) {
        const QvVector4& p = list->points[i];
        min->x = std::min(min->x, p.x);
        min->y = std::min(min->y, p.y);
        min->z = std::min(min->z, p.z);
        max->x = std::max(max->x, p.x);
        max->y = std::max(max->y, p.y);
        max->z = std::max(max->z, p.z);
    }
}

// On success the body owns the points and the caller's polygon is emptied, so they cannot be freed
// twice. On failure the caller still owns them.
int PolyBody_Append(PolyBody* body, PointList* polygon) {
    if (!Regrow(&body->polygons, &body->count, body->count + 1)) return 0;
    body->polygons[body->count - 1] = *polygon;
    *polygon = PointList{};
    return 1;
}

void PolyBody_RemoveAt(PolyBody* body, int32_t index) {
    if (index < 0 || index >= body->count) return;
    // Has to come before the move, which overwrites the only pointer to these points.
    PointList_Free(&body->polygons[index]);
    std::memmove(static_cast<void*>(&body->polygons[index]), &body->polygons[index + 1],
                 sizeof(PointList) * size_t(body->count - index - 1));
    if (--body->count == 0) {
        PlHeapFree(body->polygons, 0);
        body->polygons = nullptr;
    }
}

void PolyBody_Free(PolyBody* body) {
    for (int32_t i = 0; i < body->count; ++i) PointList_Free(&body->polygons[i]);
    if (body->polygons != nullptr) PlHeapFree(body->polygons, 0);
    *body = PolyBody{};
}
