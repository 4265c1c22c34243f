/*
 * Computes sine and cosine from short polynomials after folding the angle into a small range
 * around zero. One form folds by quadrant and serves qvSinCos and qvCot; the other folds to the
 * nearest quarter turn, and qvSinCore and qvCosCore are built on it. Results of the two forms can
 * differ slightly, since their ranges and coefficients differ.
 */
#include "graphics/lib/math/qv_angle.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Sine and cosine of e, |e| <= pi/4, as the octant form stores them.
float OctantSin(float e) {
    const float e2 = e * e;
    return e * (1.0f - e2 * (0.16666667f - e2 * 0.008333334f));
}

float OctantCos(float e) {
    const float e2 = e * e;
    return 1.0f + e2 * (-0.5f + e2 * (0.041666668f - e2 * 0.0013888889f));
}

// x in -pi/2 .. pi/2 for the quadrant form; cosine sign flipped in
// quadrants 1 and 2.
void QuadrantSinCos(QvAngle angle, float* outSin, float* outCos) {
    static constexpr float kScale[4] = {kQvAngleToRad, -kQvAngleToRad, -kQvAngleToRad,
                                        kQvAngleToRad};
    static constexpr float kOffset[4] = {0.0f, kPi, kPi, -kTwoPi};
    // The unsigned mask wraps negative angles too: -0x4000 becomes 0xC000.
    const uint32_t a = uint32_t(angle) & 0xFFFF;
    const uint32_t q = (a & 0xC000) >> 14;
    // Quadrants 1 and 2 are mirrored about the half turn, which keeps the sine and negates the
    // cosine. For 0x6000, x is -2.3562 + 3.1416 = 0.7854, so the sine is 0.7071 and the cosine
    // -0.7071.
    const float x = float(a) * kScale[q] + kOffset[q];
    const float x2 = x * x;
    const float x3 = x2 * x, x4 = x2 * x2;
    const float x5 = x4 * x, x6 = x4 * x2, x7 = x6 * x;
    const float s = x - 0.16666657f * x3 + 0.008332208f * x5 - 0.00019516895f * x7;
    const float c = 1.0f - 0.5f * x2 + 0.041666668f * x4 - 0.0013888889f * x6;
    *outSin = s;
    *outCos = (q == 1 || q == 2) ? -c : c;
}

}  // namespace

void qvSinCos(float* outSin, float* outCos, QvAngle angle) {
    QuadrantSinCos(angle, outSin, outCos);
}

int32_t qvSinCosCore(QvAngle angle, float* outSin, float* outCos) {
    const int32_t a = int32_t(uint32_t(angle) & 0xFFFF);
    if (angle == 0) {
        *outSin = 0.0f;
        *outCos = 1.0f;
    }
    // The top three bits give the octant; the two octants around a quarter turn share a case.
    switch (a & 0xE000) {
        case 0x0000: {
            const float e = float(a) * kQvAngleToRad;
            *outSin = OctantSin(e);
            *outCos = OctantCos(e);
            return a;
        }
        case 0x2000:
        case 0x4000: {
            // For 0x3000, r is -0x1000 and e about -0.3927, giving sine cos(e) = 0.9239 and cosine
            // -sin(e) = 0.3827.
            const int32_t r = a - 0x4000;
            const float e = float(r) * kQvAngleToRad;
            *outSin = OctantCos(e);
            *outCos = -OctantSin(e);
            return r;
        }
        case 0x6000:
        case 0x8000: {
            const int32_t r = a - 0x8000;
            const float e = float(r) * kQvAngleToRad;
            *outSin = -OctantSin(e);
            *outCos = -OctantCos(e);
            return r;
        }
        case 0xA000:
        case 0xC000: {
            const int32_t r = a - 0xC000;
            const float e = float(r) * kQvAngleToRad;
            *outSin = -OctantCos(e);
            *outCos = OctantSin(e);
            return r;
        }
        default: {  // 0xE000
            const int32_t r = a - 0x10000;
            const float e = float(r) * kQvAngleToRad;
            *outSin = OctantSin(e);
            *outCos = OctantCos(e);
            return r;
        }
    }
}

float qvSinCore(QvAngle angle) {
    float s, c;
    qvSinCosCore(angle, &s, &c);
    return s;
}

// Cosine is the sine a quarter turn ahead; the unsigned addition keeps angles near the top of the
// range from overflowing.
float qvCosCore(QvAngle angle) { return qvSinCore(QvAngle(uint32_t(angle) + 0x4000u)); }

float qvCot(QvAngle angle) {
    float s, c;
    QuadrantSinCos(angle, &s, &c);
    // At angle 0 the sine is exactly 0, so the division gives infinity.
    return float(double(c) / double(s));
}
