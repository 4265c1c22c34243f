// Quaternion interpolation: lerp, nlerp, fast and exact slerp, squad.
#include <cmath>

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_quat_angle.h"
#include "graphics/lib/math/qv_quaternion.h"
#include "graphics/lib/math/qv_scalar.h"

namespace {

float Dot(const QvQuaternion& a, const QvQuaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

QvQuaternion Blend(const QvQuaternion& a, float wa, const QvQuaternion& b, float wb) {
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace

void qvQuatLerp(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b, float t) {
    // Opposite inputs cancel at t = 0.5, and the normalise step then stores (0, 0, 0, 0) without
    // this function reporting it.
    const QvQuaternion r = {a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t,
                            a->z + (b->z - a->z) * t, a->w + (b->w - a->w) * t};
    qvQuatNormalize(dst, &r);
}

int qvQuatNlerpC(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b, float t) {
    // q and -q are the same rotation, so flipping b's weight takes the shorter way round. A dot
    // product of exactly 0 flips here, whereas qvQuatSlerpC keeps the plus sign.
    const float wb = Dot(*a, *b) > 0.0f ? t : -t;
    const QvQuaternion r = Blend(*a, 1.0f - t, *b, wb);
    return qvQuatNormalize(dst, &r);
}

void qvQuatSlerpC(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b, float t) {
    float d = Dot(*a, *b);
    float sign = 1.0f;
    // Written as a negated test so that NaN also enters this branch.
    if (!(d >= 0.0f)) {
        sign = -1.0f;
        d = -d;
    }
    const float c = 1.0f - t;
    float wa, wb;
    // Nearly equal inputs need no warping: the straight line between them almost coincides with
    // the arc.
    if (d >= 0.99999f) {
        wa = c;
        wb = sign * t;
    } else {
        // Warped weights that approximate the spherical ones and keep the
        // result at unit length.
        const float f = (2.0f - 2.828427f * qvRsqrtCore(1.0f + d)) * t;
        // At a right angle (d = 0) and t = 0.5, f is about -0.414, so t2 and c2 both become 0.707,
        // the true spherical weights. At t = 0 and t = 1 the weights are exactly those of one
        // endpoint.
        const float t2 = t - f * c;
        const float c2 = (1.0f - f) * c;
        // For unit inputs this is one over the length of the blended sum, so no separate normalise
        // call follows.
        const float e = qvRsqrtCore(c2 * c2 + 2.0f * c2 * t2 * d + t2 * t2);
        wa = c2 * e;
        wb = sign * t2 * e;
    }
    *dst = Blend(*a, wa, *b, wb);
}

void qvQuatSlerp(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b, float t) {
    qvQuatSlerpC(dst, a, b, t);
}

void qvQuatSlerpExactC(QvQuaternion* dst, const QvQuaternion* a, const QvQuaternion* b, float t) {
    const float d = Dot(*a, *b);
    float wa = 1.0f - t, wb = t;
    // Near 0 or 180 degrees the sine divisor approaches zero, so the linear weights set above stay
    // in force. NaN fails both tests and keeps them too.
    if (d >= -0.98f && d <= 0.98f) {
        const QvAngle theta = qvQuatAngleUnits(std::acos(double(d)) * double(kQvRadToAngle));
        const float s = qvSinCore(theta);
        // Each weight is the sine of its share of the angle over the sine of the whole: at d = 0,
        // t = 0.5 both are sin 45 / sin 90, about 0.707.
        wa = qvSinCore(qvQuatAngleUnits((1.0f - t) * float(theta))) / s;
        wb = qvSinCore(qvQuatAngleUnits(t * float(theta))) / s;
    }
    *dst = Blend(*a, wa, *b, wb);
}

void qvQuatSquadC(QvQuaternion* dst, const QvQuaternion* q0, const QvQuaternion* a,
                  const QvQuaternion* b, const QvQuaternion* q1, float t) {
    QvQuaternion outer, inner;
    qvQuatSlerpC(&outer, q0, q1, t);
    qvQuatSlerpC(&inner, a, b, t);
    // The inner curve's share is 0 at both ends and peaks at 0.5 for t = 0.5, so the path starts
    // at q0 and ends at q1, possibly negated.
    qvQuatSlerpC(dst, &outer, &inner, 2.0f * t * (1.0f - t));
}

void qvQuatSquadControlC(QvQuaternion* dst, const QvQuaternion* prev, const QvQuaternion* q,
                         const QvQuaternion* next) {
    const QvQuaternion base = *q;
    QvQuaternion inv, l1, l2, sum, e;
    // Multiplying by the inverse on the left expresses both neighbours relative to q, so the
    // result must also be applied with q on the left. If both neighbours equal q, the logarithms
    // vanish and dst is q.
    qvQuatInverseC(&inv, &base);
    qvQuatMultiplyC(&l1, &inv, prev);
    qvQuatLog(&l1, &l1);
    qvQuatMultiplyC(&l2, &inv, next);
    qvQuatLog(&l2, &l2);
    qvQuatAdd(&sum, &l1, &l2);
    qvQuatScale(&sum, &sum, -0.25f);
    qvQuatExp(&e, &sum);
    qvQuatMultiplyC(dst, &base, &e);
}
