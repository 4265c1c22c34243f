// Sphere and box tests against the current view, and the largest-scale bound
// used to scale sphere radii.
#include <algorithm>
#include <cmath>

#include "graphics/lib/view/qv_view.h"

namespace {

// A volume reduced to its eye-space centre and its extents: along z, and
// across each side plane in the order right, left, top, bottom.
struct Extents {
    float depth;
    float side[4];
};

uint32_t TestVolume(const QvVector& p, const Extents& e) {
    const QvView& v = *qvViewCurrent();
    const float n = v.nearTest, f = v.farTest, z = p.z;
    if (z > e.depth - n || z < -f - e.depth) return kQvViewOutside;
    uint32_t bits = 0;
    if (z > -n - e.depth) bits |= kQvViewCrossNear;
    if (z < e.depth - f) bits |= kQvViewCrossFar;

    // Signed distance beyond each side, positive outside.
    float d[4];
    if (v.projectionKind == kQvProjectionOrtho) {
        d[0] = p.x - v.right.a - v.right.b;
        d[1] = -(p.x - v.left.a - v.left.b);
        d[2] = p.y - v.top.a - v.top.b;
        d[3] = -(p.y - v.bottom.a - v.bottom.b);
    } else {
        d[0] = v.right.a * p.x + v.right.b * z;
        d[1] = v.left.a * p.x + v.left.b * z;
        d[2] = v.top.a * p.y + v.top.b * z;
        d[3] = v.bottom.a * p.y + v.bottom.b * z;
    }
    bool crossed = bits != 0;
    for (int i = 0; i < 4; ++i) {
        if (d[i] > e.side[i]) return kQvViewOutside;
        if (d[i] > -e.side[i]) crossed = true;
    }
    return crossed ? bits : kQvViewInside;
}

QvVector EyeCentre(const QvVector* centre, const QvMatrix* m) {
    QvVector p;
    qvPointTransform(&p, m, centre);
    return p;
}

float Dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

uint32_t qvViewTestSphere(const QvVector* centre, const QvMatrix* m, float radius) {
    return TestVolume(EyeCentre(centre, m), {radius, {radius, radius, radius, radius}});
}

uint32_t qvViewTestSphereFactor(const QvVector* centre, const QvMatrix* m, float radius,
                                float factor) {
    if (radius == 0.0f) return 0;
    return qvViewTestSphere(centre, m, radius * factor);
}

uint32_t qvCullSphereEx(const QvVector* centre, float radius, const QvMatrix* m) {
    if (radius == 0.0f) return 0;
    return qvViewTestSphere(centre, m, radius * qvMtxMaxScale(m));
}

uint32_t qvViewTestBox(const QvVector* centre, float hx, float hy, float hz, const QvMatrix* m) {
    const QvView& v = *qvViewCurrent();
    const float* c = m->m;
    // The box's axes in eye space, scaled by the half extents.
    const float ax = c[0] * hx, ay = c[1] * hx, az = c[2] * hx;
    const float bx = c[4] * hy, by = c[5] * hy, bz = c[6] * hy;
    const float cx = c[8] * hz, cy = c[9] * hz, cz = c[10] * hz;
    Extents e;
    e.depth = std::fabs(az) + std::fabs(bz) + std::fabs(cz);
    if (v.projectionKind == kQvProjectionOrtho) {
        e.side[0] = e.side[1] = std::fabs(ax) + std::fabs(bx) + std::fabs(cx);
        e.side[2] = e.side[3] = std::fabs(ay) + std::fabs(by) + std::fabs(cy);
    } else {
        // Across a plane (a, b): the sum over the axes of |a * (x or y) + b * z|.
        auto across = [&](const QvViewPlane& p, float x0, float x1, float x2) {
            return std::fabs(p.a * x0 + p.b * az) + std::fabs(p.a * x1 + p.b * bz) +
                   std::fabs(p.a * x2 + p.b * cz);
        };
        e.side[0] = across(v.right, ax, bx, cx);
        e.side[1] = across(v.left, ax, bx, cx);
        e.side[2] = across(v.top, ay, by, cy);
        e.side[3] = across(v.bottom, ay, by, cy);
    }
    return TestVolume(EyeCentre(centre, m), e);
}

float qvMtxMaxScale(const QvMatrix* m) {
    const float* c0 = &m->m[0];
    const float* c1 = &m->m[4];
    const float* c2 = &m->m[8];
    const float lengthSq = std::max({Dot3(c0, c0), Dot3(c1, c1), Dot3(c2, c2)});
    const float cross =
        std::max({std::fabs(Dot3(c0, c1)), std::fabs(Dot3(c0, c2)), std::fabs(Dot3(c1, c2))});
    return std::sqrt(lengthSq + 2.0f * cross);
}
