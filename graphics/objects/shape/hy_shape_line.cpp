// Lines, arrows and the axis arrows.
#include "graphics/objects/direction/hy_direction.h"
#include "graphics/objects/draw_command/hy_draw_command.h"
#include "graphics/objects/shape/hy_shape_internal.h"

namespace {

// A quarter turn: four steps of 0x4000 make the full 0x10000.
constexpr QvAngle kQuarter = 0x4000;

void SetPoint(HyShapePoint* p, float x, float y, float z, uint32_t colour) { *p = {x, y, z, colour}; }

// The head at end, pointing away from start: apex and base points
// alternating (four base points), closed by the apex and the first again.
int Head(const QvVector4* start, const QvVector4* end, int32_t w) {
    const float d = HyDistance(start, end);
    // The head scales with the arrow: for a distance of 10 it is 2 long with a base radius of 1.5.
    const float length = 0.2f * d, radius = 0.15f * d;
    HyShapePoint* p = HyShapePoints(10);
    if (p == nullptr) return 0;
    // This temporary only reads the colour; without a Set its destructor writes nothing back.
    const uint32_t colour = HyShapeColour().Current();
    // The fifth pass wraps to angle 0 and repeats the first base point, which closes the cone. The
    // base lies at -length because PlaceToward puts the local origin, the apex, at end and turns
    // +Z along the arrow.
    for (int i = 0; i < 5; ++i) {
        const QvAngle a = QvAngle((i % 4) * kQuarter);
        SetPoint(&p[2 * i], 0.0f, 0.0f, 0.0f, colour);
        SetPoint(&p[2 * i + 1], qvSin(a) * radius, qvCos(a) * radius, -length, colour);
    }
    // The pushed matrix has to stay in place until the command below is issued; the scope pops it
    // on return.
    HyShapeMatrix matrix;
    if (matrix.Top() == nullptr) return 0;
    matrix.PlaceToward(end, start, end);
    return HyDrawCmd1(p, 10, w);
}

}  // namespace

// Only x, y and z of the end points are used, and both points carry colour 0.
int HyDrawLine(const QvVector4* a, const QvVector4* b, int32_t w) {
    if (a == nullptr || b == nullptr) return 0;
    HyShapePoint* p = HyShapePoints(2);
    if (p == nullptr) return 0;
    SetPoint(&p[0], a->x, a->y, a->z, 0);
    SetPoint(&p[1], b->x, b->y, b->z, 0);
    return HyDrawCmd11(p, 2, w);
}

int HyDrawLine(const HyLineRecord* record, int32_t w) {
    if (record == nullptr) return 0;
    HyShapeColour colour;
    colour.Set(record->colour);
    return HyDrawLine(&record->start, &record->end, w);
}

// aim gives only the direction; the line stops where HyPointAlong puts the end for this length.
int HyDrawLineToward(const QvVector4* start, const QvVector4* aim, float length, int32_t w) {
    if (start == nullptr || aim == nullptr) return 0;
    QvVector4 end;
    HyPointAlong(&end, start, aim, length);
    return HyDrawLine(start, &end, w);
}

int HyDrawArrow(const QvVector4* start, const QvVector4* end, int32_t w) {
    if (start == nullptr || end == nullptr) return 0;
    // Shaft and head are both attempted before the results are joined, so a failed shaft does not
    // suppress the head.
    const int line = HyDrawLine(start, end, w);
    const int head = Head(start, end, w);
    return line & head;
}

int HyDrawArrow(const HyLineRecord* record, int32_t w) {
    if (record == nullptr) return 0;
    HyShapeColour colour;
    // Set comes before the drawing because Head copies the current colour into its points.
    colour.Set(record->colour);
    return HyDrawArrow(&record->start, &record->end, w);
}

int HyDrawArrowToward(const QvVector4* start, const QvVector4* aim, float length, int32_t w) {
    if (start == nullptr || aim == nullptr) return 0;
    QvVector4 end;
    HyPointAlong(&end, start, aim, length);
    return HyDrawArrow(start, &end, w);
}

int HyDrawAxisArrows(const QvVector4* origin, float length, const HyAxisColours* colours, int32_t w) {
    if (origin == nullptr) return 0;
    const HyAxisColours* c = HyShapeAxisColours(colours);
    HyShapeColour colour;
    const QvVector4 ends[3] = {{origin->x + length, origin->y, origin->z, 1.0f},
                               {origin->x, origin->y + length, origin->z, 1.0f},
                               {origin->x, origin->y, origin->z + length, 1.0f}};
    const uint32_t axisColours[3] = {c->x, c->y, c->z};
    int ok = 1;
    // One scope serves all three arrows: each Set replaces the colour, and the destructor brings
    // back the one from before the first. A failed arrow clears ok, but the others are still
    // drawn.
    for (int i = 0; i < 3; ++i) {
        colour.Set(axisColours[i]);
        ok &= HyDrawArrow(origin, &ends[i], w);
    }
    return ok;
}
