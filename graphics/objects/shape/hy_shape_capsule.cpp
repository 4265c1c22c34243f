// Capsules (two half ellipsoids joined by side lines or a side strip) and
// bones.
#include <initializer_list>

#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/direction/hy_direction.h"
#include "graphics/objects/draw_command/hy_draw_command.h"
#include "graphics/objects/shape/hy_shape_internal.h"

namespace {

// Builds a capsule along local Z from two half ellipsoids, shifted apart by half the distance
// between the end points, and a side that joins them. The shared capsule routine places the matrix
// midway between the ends, then draws the halves and the side in that space. The public forms only
// pack their radii or record for it. A bone is two such capsules, a quarter turn apart, plus an
// outline at each end.
int Side(const HyShapeEllipsoid& e, float half, int solid, int32_t w) {
    if (e.slices <= 0) return 0;
    const uint64_t pairs = uint64_t(e.slices) + 1;
    const uint64_t count = solid ? 2 * pairs + 2 : 2 * pairs;
    // The commands take an int32_t count, so larger totals are refused before the allocation.
    if (count > 0x7FFFFFFF) return 0;
    HyShapePoint* p = HyShapePoints(count);
    if (p == nullptr) return 0;
    // Same spacing as the ellipsoid's meridians, so side lines meet them. With 3 slices the step
    // is 0x4000: 4 pairs, hence 8 wire points or 10 solid ones.
    const int64_t step = 0x10000 / (int64_t(e.slices) + 1);
    for (uint64_t j = 0; j < pairs; ++j) {
        const QvAngle phi = QvAngle(int64_t(j) * step);
        const float x = qvSin(phi) * e.rx, y = qvCos(phi) * e.ry;
        p[2 * j] = {x, y, half, e.colour};
        p[2 * j + 1] = {x, y, -half, e.colour};
    }
    if (!solid) return HyDrawCmd10(p, int32_t(count), 2, w);
    // Repeating the first pair closes the strip exactly, even where the division dropped a
    // remainder.
    p[2 * pairs] = p[0];
    p[2 * pairs + 1] = p[1];
    return HyDrawCmd1(p, int32_t(count), w);
}

}  // namespace

int HyShapeCapsule(const QvVector4* a, const QvVector4* b, const HyShapeEllipsoid& shape, int solid, QvAngle roll,
                   int32_t w) {
    if (a == nullptr || b == nullptr) return 0;
    HyShapeEllipsoid e = shape;
    // An even count puts a ring on the equator, where the halves split: 5 becomes 6 and mid is 3.
    // The largest int32_t is odd and cannot be raised, so it is refused.
    if (e.stacks > 0 && (e.stacks & 1) != 0) {
        if (e.stacks == 0x7FFFFFFF) return 0;
        ++e.stacks;
    }
    const float half = HyDistance(a, b) / 2;
    HyShapeColour colour;
    colour.Set(e.colour);
    HyShapeMatrix matrix;
    if (matrix.Top() == nullptr) return 0;
    const QvVector4 middle = {(a->x + b->x) / 2, (a->y + b->y) / 2, (a->z + b->z) / 2, 1.0f};
    matrix.PlaceToward(&middle, a, b);
    // The capsule's length lies on local Z, so this roll turns it about its own axis.
    if (roll != 0) qvMtxRotateZ(matrix.Top(), matrix.Top(), roll);
    const int32_t mid = e.stacks / 2;
    int ok;
    if (solid) {
        // With half 5 and rz 1 the poles land at z 6 and -6. The & joins do not short-circuit, so
        // a refused part does not stop the others.
        ok = HyShapeSolidEllipsoid(e, half, 0, mid, w);
        ok &= HyShapeSolidEllipsoid(e, -half, mid, e.stacks, w);
    } else {
        ok = HyShapeWireEllipsoid(e, half, 0, mid, w, 0);
        ok &= HyShapeWireEllipsoid(e, -half, mid, e.stacks, w, 0);
    }
    return ok & Side(e, half, solid, w);
}

namespace {

// Reads through radii, so callers test it for null first.
HyShapeEllipsoid Shape(const QvVector* radii, int32_t stacks, int32_t slices) {
    return {radii->x, radii->y, radii->z, HyShapeColour().Current(), stacks, slices};
}

HyShapeEllipsoid Shape(const HyEllipsoidRecord* r) {
    return {r->rx, r->ry, r->rz, r->colour, r->stacks, r->slices};
}

}  // namespace

int HyDrawCapsule(const QvVector4* a, const QvVector4* b, const QvVector* radii, int32_t stacks, int32_t slices,
                  int32_t w) {
    return radii != nullptr ? HyShapeCapsule(a, b, Shape(radii, stacks, slices), 0, 0, w) : 0;
}
int HyDrawSolidCapsule(const QvVector4* a, const QvVector4* b, const QvVector* radii, int32_t stacks,
                       int32_t slices, int32_t w) {
    return radii != nullptr ? HyShapeCapsule(a, b, Shape(radii, stacks, slices), 1, 0, w) : 0;
}
int HyDrawCapsule(const QvVector4* a, const QvVector4* b, const HyEllipsoidRecord* record, int32_t w) {
    return record != nullptr ? HyShapeCapsule(a, b, Shape(record), 0, 0, w) : 0;
}
int HyDrawSolidCapsule(const QvVector4* a, const QvVector4* b, const HyEllipsoidRecord* record, int32_t w) {
    return record != nullptr ? HyShapeCapsule(a, b, Shape(record), 1, 0, w) : 0;
}

int HyDrawBone(const QvVector4* a, const QvVector4* b, const QvVector* radii, const HyAxisColours* colours,
               int32_t w) {
    if (a == nullptr || b == nullptr || radii == nullptr) return 0;
    const HyAxisColours* c = HyShapeAxisColours(colours);
    HyShapeColour colour;
    colour.Set(c->y);
    int ok = 1;
    for (const QvVector4* end : {a, b}) {
        // A fresh matrix for each end keeps the first placement out of the second. If none is
        // available, the bone's other parts are still tried.
        HyShapeMatrix matrix;
        if (matrix.Top() == nullptr) {
            ok = 0;
            continue;
        }
        matrix.PlaceToward(end, a, b);
        ok &= HyShapeOutline(radii->x, radii->y, 4, w, 0);
    }
    // One slice gives two opposite meridians, so each capsule is a flat outline; the 0x4000 roll
    // below sets the second across the first.
    const HyShapeEllipsoid z = {radii->x, radii->y, radii->z, c->z, 4, 1};
    ok &= HyShapeCapsule(a, b, z, 0, 0, w);
    const HyShapeEllipsoid x = {radii->x, radii->y, radii->z, c->x, 4, 1};
    ok &= HyShapeCapsule(a, b, x, 0, 0x4000, w);
    return ok;
}
