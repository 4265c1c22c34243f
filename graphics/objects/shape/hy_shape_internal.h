// Helpers of the shape operations: point blocks within the per-frame
// budget, the current colour set for a while, the current matrix pushed for
// a while.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/shape/hy_shape.h"

class HyDrawContext;

// count points from per-frame memory; null without a current context, or
// when count (computed by the caller in 64 bits) is 0 or more than the
// per-frame memory has left.
HyShapePoint* HyShapePoints(uint64_t count);

// The current context's command colour, restored by Restore or at the end
// of the scope.
class HyShapeColour {
public:
    HyShapeColour();
    ~HyShapeColour();
    HyShapeColour(const HyShapeColour&) = delete;
    HyShapeColour& operator=(const HyShapeColour&) = delete;
    void Set(uint32_t colour);
    uint32_t Current() const;

private:
    HyDrawContext* m_context;
    uint32_t m_saved = 0xFFFFFFFFu;
    bool m_changed = false;
};

// The current context's matrix pushed; popped at the end of the scope when
// the push succeeded.
class HyShapeMatrix {
public:
    HyShapeMatrix();
    ~HyShapeMatrix();
    HyShapeMatrix(const HyShapeMatrix&) = delete;
    HyShapeMatrix& operator=(const HyShapeMatrix&) = delete;
    // The pushed top, or null when the push failed.
    QvMatrix* Top() const { return m_top; }
    // Moves the top to p and turns its local +Z toward the direction a -> b.
    void PlaceToward(const QvVector4* p, const QvVector4* a, const QvVector4* b);

private:
    HyDrawContext* m_context;
    QvMatrix* m_top = nullptr;
};

const HyAxisColours* HyShapeAxisColours(const HyAxisColours* colours);

// Outline of n segments with the radii at z = 0 in the current colour
// (kind 11 or, screen, 31); refused unless n > 2 and both radii are
// non-zero.
int HyShapeOutline(float rx, float ry, int32_t n, int32_t w, int screen);

// Ellipsoid stacks first to last (inclusive, 0 <= first < last <= s) shifted
// by zOffset along z: wire (kind 10, or screen 30) or solid (kind 0).
struct HyShapeEllipsoid {
    float rx, ry, rz;
    uint32_t colour;
    int32_t stacks, slices;
};
int HyShapeWireEllipsoid(const HyShapeEllipsoid& e, float zOffset, int32_t first, int32_t last, int32_t w,
                         int screen);
int HyShapeSolidEllipsoid(const HyShapeEllipsoid& e, float zOffset, int32_t first, int32_t last, int32_t w);
// The capsule from a to b; roll turns it about its own axis.
int HyShapeCapsule(const QvVector4* a, const QvVector4* b, const HyShapeEllipsoid& e, int solid, QvAngle roll,
                   int32_t w);
