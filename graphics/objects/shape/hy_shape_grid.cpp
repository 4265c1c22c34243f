// Grids of separate segments in the XY, XZ and YZ planes.
#include "graphics/objects/draw_command/hy_draw_command.h"
#include "graphics/objects/shape/hy_shape_internal.h"

namespace {

// Plane axes: the first runs a cells, the second b cells.
enum Plane { kXY, kXZ, kYZ };

// The third coordinate stays the origin's. The points carry colour 0; a caller that wants a colour
// sets it on the context.
HyShapePoint At(const QvVector4& o, Plane plane, float first, float second) {
    switch (plane) {
        case kXY:
            return {o.x + first, o.y + second, o.z, 0};
        case kXZ:
            return {o.x + first, o.y, o.z + second, 0};
        default:
            return {o.x, o.y + first, o.z + second, 0};
    }
}

int Grid(const QvVector4* origin, int32_t a, int32_t b, float e, int32_t w, int32_t centred, Plane plane) {
    if (origin == nullptr || a <= 0 || b <= 0) return 0;
    // Both edges get a line, so there are a + 1 lines one way and b + 1 the other, with two points
    // each: a = 2, b = 3 gives 14 points. The 64-bit sum cannot wrap before HyShapePoints holds it
    // against the memory left.
    const uint64_t count = 2 * (uint64_t(a) + uint64_t(b) + 2);
    HyShapePoint* p = HyShapePoints(count);
    if (p == nullptr) return 0;
    const float spanA = float(a) * e, spanB = float(b) * e;
    // Centred puts the origin in the middle, otherwise at the low corner. With a = 4 and e = 0.5
    // the span is 2 and the lines run from -1 to 1.
    const float startA = centred ? -spanA / 2 : 0.0f, startB = centred ? -spanB / 2 : 0.0f;
    HyShapePoint* out = p;
    // Lines along the first axis, from edge to edge. Multiplying j by e, instead of adding e each
    // time, keeps rounding errors from piling up.
    for (int32_t j = 0; j <= b; ++j) {
        *out++ = At(*origin, plane, startA, startB + float(j) * e);
        *out++ = At(*origin, plane, startA + spanA, startB + float(j) * e);
    }
    // The crossing lines; together the two loops write exactly count points.
    for (int32_t k = 0; k <= a; ++k) {
        *out++ = At(*origin, plane, startA + float(k) * e, startB);
        *out++ = At(*origin, plane, startA + float(k) * e, startB + spanB);
    }
    return HyDrawCmd10(p, int32_t(count), 2, w);
}

int GridRecord(const HyGridRecord* r, int32_t w, Plane plane) {
    if (r == nullptr) return 0;
    HyShapeColour colour;
    // The scope outlives the Grid call, so the old colour returns only after the command is
    // issued.
    colour.Set(r->colour);
    return Grid(&r->origin, r->cellsA, r->cellsB, r->spacing, w, r->centred, plane);
}

}  // namespace

int HyDrawGridXY(const QvVector4* origin, int32_t a, int32_t b, float spacing, int32_t w, int32_t centred) {
    return Grid(origin, a, b, spacing, w, centred, kXY);
}
int HyDrawGridXZ(const QvVector4* origin, int32_t a, int32_t b, float spacing, int32_t w, int32_t centred) {
    return Grid(origin, a, b, spacing, w, centred, kXZ);
}
int HyDrawGridYZ(const QvVector4* origin, int32_t a, int32_t b, float spacing, int32_t w, int32_t centred) {
    return Grid(origin, a, b, spacing, w, centred, kYZ);
}
int HyDrawGridXY(const HyGridRecord* record, int32_t w) { return GridRecord(record, w, kXY); }
int HyDrawGridXZ(const HyGridRecord* record, int32_t w) { return GridRecord(record, w, kXZ); }
int HyDrawGridYZ(const HyGridRecord* record, int32_t w) { return GridRecord(record, w, kYZ); }

int HyDrawGrids(const QvVector4* origin, int32_t a, int32_t b, int32_t c, float spacing,
                const HyAxisColours* colours, int32_t w, int32_t centred) {
    const HyAxisColours* axis = HyShapeAxisColours(colours);
    HyShapeColour colour;
    colour.Set(axis->x);
    // XY takes the x colour, XZ the y colour and YZ the z colour. The results are joined with &=
    // rather than &&, so a failed grid does not keep the later ones from being drawn.
    int ok = Grid(origin, a, b, spacing, w, centred, kXY);
    colour.Set(axis->y);
    ok &= Grid(origin, a, c, spacing, w, centred, kXZ);
    colour.Set(axis->z);
    ok &= Grid(origin, b, c, spacing, w, centred, kYZ);
    return ok;
}
