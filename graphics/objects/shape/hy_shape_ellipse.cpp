// Ellipse outlines, discs and rings, and the axis circles.
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_command/hy_draw_command.h"
#include "graphics/objects/shape/hy_shape_internal.h"

// Samples a full turn of 0x10000 angle units into points in the local XY plane and queues them as
// a closed outline or a filled strip. The outline routine serves the ellipse forms and the axis
// circles; discs and rings build their own strip of inner and outer points. Fewer than 3 segments
// are refused.
int HyShapeOutline(float rx, float ry, int32_t n, int32_t w, int screen) {
    if (n <= 2 || rx == 0.0f || ry == 0.0f) return 0;
    HyShapePoint* p = HyShapePoints(uint64_t(n) + 1);
    if (p == nullptr) return 0;
    // With 4 segments the step is 0x4000 and the first point is (0, ry).
    const int32_t step = 0x10000 / n;
    for (int32_t i = 0; i < n; ++i) {
        const QvAngle a = QvAngle(i * step);
        p[i] = {qvSin(a) * rx, qvCos(a) * ry, 0.0f, 0};
    }
    // Copying the first point closes the outline even when 0x10000 does not divide evenly by n.
    p[n] = p[0];
    return screen ? HyDrawCmd31(p, n + 1, w) : HyDrawCmd11(p, n + 1, w);
}

namespace {

int Ellipse(const HyEllipseRecord* record, int32_t w, int screen) {
    if (record == nullptr) return 0;
    HyShapeColour colour;
    colour.Set(record->colour);
    return HyShapeOutline(record->rx, record->ry, record->segments, w, screen);
}

}  // namespace

int HyDrawEllipse(const HyEllipseRecord* record, int32_t w) { return Ellipse(record, w, 0); }

int HyDrawEllipse2D(const HyEllipseRecord* record, int32_t w) { return Ellipse(record, w, 1); }

int HyDrawEllipseAt(float rx, float ry, int32_t segments, int32_t w) {
    return HyShapeOutline(rx, ry, segments, w, 0);
}

int HyDrawDisc(const HyEllipseRecord* record, int32_t w) {
    if (record == nullptr || record->segments <= 2) return 0;
    const int32_t n = record->segments;
    // One inner and outer pair per segment plus a closing pair: 16 segments take 34 points.
    HyShapePoint* p = HyShapePoints(2 * uint64_t(n) + 2);
    if (p == nullptr) return 0;
    // Both inner radii must be 0 for a disc, whose inner points then all sit at the centre. The
    // same strip layout thus serves both shapes.
    const bool disc = record->innerRx == 0.0f && record->innerRy == 0.0f;
    const int32_t step = 0x10000 / n;
    for (int32_t i = 0; i < n; ++i) {
        const QvAngle a = QvAngle(i * step);
        const float s = qvSin(a), c = qvCos(a);
        p[2 * i] = disc ? HyShapePoint{0.0f, 0.0f, 0.0f, record->innerColour}
                        : HyShapePoint{s * record->innerRx, c * record->innerRy, 0.0f, record->innerColour};
        p[2 * i + 1] = {s * record->rx, c * record->ry, 0.0f, record->colour};
    }
    p[2 * n] = p[0];
    p[2 * n + 1] = p[1];
    return HyDrawCmd1(p, 2 * n + 2, w);
}

int HyDrawAxisCircles(const QvVector4* centre, float rx, float ry, const HyAxisColours* colours, int32_t w) {
    if (centre == nullptr) return 0;
    const HyAxisColours* c = HyShapeAxisColours(colours);
    struct Turn {
        QvAngle x, y, z;
        uint32_t colour;
    };
    // A quarter turn about X lays the circle in the XZ plane, no turn leaves it in XY, and one
    // about Y lays it in YZ.
    const Turn turns[3] = {{0x4000, 0, 0, c->x}, {0, 0, 0, c->y}, {0, 0x4000, 0, c->z}};
    HyShapeColour colour;
    int ok = 1;
    for (const Turn& t : turns) {
        // Scoped to one pass, so the turns do not add up from circle to circle.
        HyShapeMatrix matrix;
        if (matrix.Top() == nullptr) {
            ok = 0;
            continue;
        }
        // Moving before turning keeps the centre in the caller's axes.
        qvMtxTranslateXYZ(matrix.Top(), matrix.Top(), centre->x, centre->y, centre->z);
        qvMtxRotateZYX(matrix.Top(), matrix.Top(), t.x, t.y, t.z);
        colour.Set(t.colour);
        ok &= HyShapeOutline(rx, ry, 16, w, 0);
    }
    return ok;
}
