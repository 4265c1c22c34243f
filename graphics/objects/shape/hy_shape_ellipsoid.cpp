// Wire and solid ellipsoids sampled by stacks (polar angle) and slices.
#include "graphics/objects/draw_command/hy_draw_command.h"
#include "graphics/objects/shape/hy_shape_internal.h"

namespace {

// Samples an ellipsoid by polar stack and slice angle, then queues a range of its stacks as wire
// lines or solid strips. The range and a Z offset let a caller draw one half shifted along the
// axis, as a capsule needs; the public forms pass the full range and no offset. Wire drawing uses
// the command colour, solid drawing the colour in each point. Zero radii and non-positive counts
// are refused.
bool Valid(const HyShapeEllipsoid& e) {
    return e.stacks > 0 && e.slices > 0 && e.rx != 0.0f && e.ry != 0.0f && e.rz != 0.0f;
}

// Point j of stack i: stack 0 and stack s are the poles.
HyShapePoint Sample(const HyShapeEllipsoid& e, float zOffset, int32_t i, int32_t j) {
    // The poles are returned exactly, so all meridians meet in one point whatever the angle step
    // rounds to.
    if (i <= 0) return {0.0f, 0.0f, e.rz + zOffset, e.colour};
    if (i >= e.stacks) return {0.0f, 0.0f, -e.rz + zOffset, e.colour};
    // Pole to pole is a half turn, 0x8000. With 4 stacks the step is 0x2000, so stack 2 is the
    // equator at 0x4000.
    const QvAngle psi = QvAngle(i * (0x8000 / e.stacks));
    // There is one meridian more than slices: 3 slices give 4, a step of 0x4000 apart. The 64-bit
    // sum keeps slices + 1 from overflowing.
    const QvAngle phi = QvAngle(int64_t(j) * (0x10000 / (int64_t(e.slices) + 1)));
    const float s = qvSin(psi);
    return {qvSin(phi) * e.rx * s, qvCos(phi) * e.ry * s, qvCos(psi) * e.rz + zOffset, e.colour};
}

}  // namespace

int HyShapeWireEllipsoid(const HyShapeEllipsoid& e, float zOffset, int32_t first, int32_t last, int32_t w,
                         int screen) {
    if (!Valid(e) || first < 0 || last > e.stacks || first >= last) return 0;
    // One point per meridian plus a repeat of the first to close the ring.
    const uint64_t ringPoints = uint64_t(e.slices) + 2;
    const uint64_t perMeridian = uint64_t(last - first) + 1;
    int32_t rings = 0;
    // Poles have no ring. 4 stacks and 3 slices over the full range give 4 x 5 meridian points and
    // 3 x 5 ring points, 35 in all.
    for (int32_t i = first; i <= last; ++i) rings += (i > 0 && i < e.stacks) ? 1 : 0;
    const uint64_t meridianCount = (uint64_t(e.slices) + 1) * perMeridian;
    const uint64_t ringCount = uint64_t(rings) * ringPoints;
    if (meridianCount + ringCount > 0x7FFFFFFF) return 0;
    HyShapePoint* p = HyShapePoints(meridianCount + ringCount);
    if (p == nullptr) return 0;
    HyShapePoint* out = p;
    // Meridians come first and rings after them, because the two commands below split the block at
    // meridianCount.
    for (int32_t j = 0; j <= e.slices; ++j) {
        for (int32_t i = first; i <= last; ++i) *out++ = Sample(e, zOffset, i, j);
    }
    for (int32_t i = first; i <= last; ++i) {
        // Must skip the same stacks as the count above, or the writes would not match the
        // allocated size.
        if (i <= 0 || i >= e.stacks) continue;
        for (int32_t j = 0; j <= e.slices; ++j) *out++ = Sample(e, zOffset, i, j);
        *out++ = Sample(e, zOffset, i, 0);
    }
    const int32_t group = int32_t(perMeridian);
    int ok = screen ? HyDrawCmd30(p, int32_t(meridianCount), group, w) : HyDrawCmd10(p, int32_t(meridianCount), group, w);
    // A single stack has only poles, so there is no ring to queue.
    if (rings > 0) {
        HyShapePoint* r = p + meridianCount;
        ok &= screen ? HyDrawCmd30(r, int32_t(ringCount), int32_t(ringPoints), w)
                     : HyDrawCmd10(r, int32_t(ringCount), int32_t(ringPoints), w);
    }
    return ok;
}

int HyShapeSolidEllipsoid(const HyShapeEllipsoid& e, float zOffset, int32_t first, int32_t last, int32_t w) {
    if (!Valid(e) || first < 0 || last > e.stacks || first >= last) return 0;
    // Each band between two stacks is its own strip of point pairs, one per meridian plus a
    // closing pair. 3 slices give 10 points, and 4 stacks make 40.
    const uint64_t strip = 2 * (uint64_t(e.slices) + 2);
    const uint64_t count = uint64_t(last - first) * strip;
    if (count > 0x7FFFFFFF) return 0;
    HyShapePoint* p = HyShapePoints(count);
    if (p == nullptr) return 0;
    HyShapePoint* out = p;
    // Stops before last because each band also samples stack i + 1; the wire loops include last.
    // At a pole one side of the band shrinks to a single point.
    for (int32_t i = first; i < last; ++i) {
        for (int32_t j = 0; j <= e.slices; ++j) {
            *out++ = Sample(e, zOffset, i, j);
            *out++ = Sample(e, zOffset, i + 1, j);
        }
        *out++ = Sample(e, zOffset, i, 0);
        *out++ = Sample(e, zOffset, i + 1, 0);
    }
    // The strip length is passed as the group size, so neighbouring bands are not joined.
    return HyDrawCmd0(p, int32_t(count), int32_t(strip), w);
}

namespace {

// Callers test radii for null before this reads it.
HyShapeEllipsoid FromRadii(const QvVector* radii, int32_t stacks, int32_t slices) {
    return {radii->x, radii->y, radii->z, HyShapeColour().Current(), stacks, slices};
}

HyShapeEllipsoid FromRecord(const HyEllipsoidRecord* r) {
    return {r->rx, r->ry, r->rz, r->colour, r->stacks, r->slices};
}

// Wire points leave colouring to the command colour, so it is set before the lines are queued.
int Wire(const HyShapeEllipsoid& e, int32_t w, int screen) {
    HyShapeColour colour;
    colour.Set(e.colour);
    return HyShapeWireEllipsoid(e, 0.0f, 0, e.stacks, w, screen);
}

}  // namespace

int HyDrawEllipsoid(const QvVector* radii, int32_t stacks, int32_t slices, int32_t w) {
    return radii != nullptr ? Wire(FromRadii(radii, stacks, slices), w, 0) : 0;
}
int HyDrawEllipsoid2D(const QvVector* radii, int32_t stacks, int32_t slices, int32_t w) {
    return radii != nullptr ? Wire(FromRadii(radii, stacks, slices), w, 1) : 0;
}
int HyDrawSolidEllipsoid(const QvVector* radii, int32_t stacks, int32_t slices, int32_t w) {
    if (radii == nullptr) return 0;
    const HyShapeEllipsoid e = FromRadii(radii, stacks, slices);
    // No command colour is set here, since each sampled point already carries e.colour.
    return HyShapeSolidEllipsoid(e, 0.0f, 0, e.stacks, w);
}
int HyDrawEllipsoid(const HyEllipsoidRecord* record, int32_t w) {
    return record != nullptr ? Wire(FromRecord(record), w, 0) : 0;
}
int HyDrawEllipsoid2D(const HyEllipsoidRecord* record, int32_t w) {
    return record != nullptr ? Wire(FromRecord(record), w, 1) : 0;
}
int HyDrawSolidEllipsoid(const HyEllipsoidRecord* record, int32_t w) {
    if (record == nullptr) return 0;
    const HyShapeEllipsoid e = FromRecord(record);
    return HyShapeSolidEllipsoid(e, 0.0f, 0, e.stacks, w);
}
