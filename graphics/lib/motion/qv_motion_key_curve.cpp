// Cubic Bezier and Hermite samplers.
#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/lib/motion/qv_motion_key_search.h"

namespace {

// Samples keyed float, integer and 16-bit channels along cubic curves. Each sampler finds key k
// with a shared search, and Between decides whether a segment k .. k+1 exists; if not, key k's
// value is returned as stored. Hermite samplers take their weight u directly from the frame, as
// their time axis is linear. Bezier samplers first have qvKeyBezierSolve find the u at which the
// segment's frame curve reaches x, then evaluate the value curve there. Null or empty key arrays
// leave the output untouched.
constexpr float kTwoPowMinus16 = 1.0f / 65536.0f;
// The square of the constant above: the solver compares squared steps with it, which spares an
// absolute value.
constexpr float kTwoPowMinus32 = 1.0f / 4294967296.0f;

// The frame curve t(u) = f0 + B u + C u^2 + D u^3 of one segment.
struct FrameCurve {
    float f0, b, c, d;
    // Nested form of the cubic; Slope is its derivative with respect to u, as Newton's method
    // needs.
    float At(float u) const { return f0 + ((d * u + c) * u + b) * u; }
    float Slope(float u) const { return (3.0f * d * u + 2.0f * c) * u + b; }
};

// Bezier value on the segment: value[k] + 3c u + 3(f - c) u^2 + (-2f - (e - c)) u^3,
// with delta = value[k+1] - value[k].
float BezierValue(float v0, float delta, const QvMotionKeyBezier& k0,
                  const QvMotionKeyBezier& k1, float u) {
    // Both handles are offsets from their own key's value, so c = 0 and e = 0 give a curve that is
    // flat at both ends.
    const float c = k0.outValue, e = k1.inValue;
    const float f = delta + e - c;
    return v0 + 3.0f * c * u + 3.0f * (f - c) * u * u + (-2.0f * f - (e - c)) * u * u * u;
}

// Hermite value with the segment length s and delta = value[k+1] - value[k].
float HermiteValue(float v0, float delta, float outSlope, float inSlope, float s, float u) {
    // Slopes are per frame while u runs over 0..1, so they are scaled by the length: a slope of
    // 0.5 over 10 frames becomes 5.
    const float m0 = outSlope * s, m1 = inSlope * s;
    return v0 + m0 * u + (3.0f * delta - 2.0f * m0 - m1) * u * u +
           (-2.0f * delta + m0 + m1) * u * u * u;
}

// True with the segment k .. k+1 interpolated: not the last key, not a
// segment of length 0.
template <class Key>
bool Between(const Key* keys, int32_t count, int32_t k) {
    // The index test comes first so that keys[k + 1] is not read for the last key.
    return k < count - 1 && float(keys[k + 1].frame) - float(keys[k].frame) != 0.0f;
}

}  // namespace

// Inverts the frame curve: a linear guess, then Newton steps, then bisection if Newton meets a
// flat slope or runs out of rounds.
float qvKeyBezierSolve(const QvMotionKeyBezier* k0, const QvMotionKeyBezier* k1, float x) {
    const float s = k1->frame - k0->frame;
    if (s == 0.0f) return 0.0f;
    const float b = k0->outFrame, d = k1->inFrame;
    // Handles at thirds make the curve linear: s = 30, b = 10, d = -10 gives coefficients 30, 0,
    // 0, and the first guess is returned at once.
    const FrameCurve t = {k0->frame, 3.0f * b, 3.0f * (s + d - 2.0f * b),
                          -2.0f * s - 3.0f * d + 3.0f * b};
    // The tolerance scales with the segment, so precision in u is the same for short and long
    // ones.
    const float tau = s * kTwoPowMinus16;
    float u = (x - k0->frame) / s;
    float g = t.At(u) - x;
    if (g * g < tau * tau) return u;
    float h = t.Slope(u);
    if (h >= tau) {
        const float step = g / h;
        if (step * step < kTwoPowMinus32) return u;
        u -= step;
        u = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
    } else {
        // The slope is too flat to divide by, so Newton restarts from the end on the side of x.
        u = g < 0.0f ? 1.0f : 0.0f;
    }
    for (int i = 0; i < 7; ++i) {
        h = t.Slope(u);
        if (h < tau) break;
        const float step = (t.At(u) - x) / h;
        // A step below 2^-16 counts as converged, and u is returned without applying it.
        if (step * step < kTwoPowMinus32) return u;
        u -= step;
    }
    float lo = 0.0f, m = 0.5f;
    u = 0.5f;
    for (int i = 0; i < 16; ++i) {
        // Halves the interval: u starts at 0.5 and moves to 0.75 if the curve is still below x,
        // else to 0.25. After 16 rounds u is the middle of an interval 2^-16 wide.
        m *= 0.5f;
        if (t.At(u) - x < 0.0f) lo = u;
        u = lo + m;
    }
    return u;
}

void qvKeyBezierFloat(const QvMotionKeyBezier* keys, int32_t count, float x, float* out) {
    if (keys == nullptr || count <= 0) return;
    const int32_t k = qvKeySearch(keys, count, x);
    if (!Between(keys, count, k)) {
        *out = keys[k].value.f;
        return;
    }
    const float u = qvKeyBezierSolve(&keys[k], &keys[k + 1], x);
    *out = BezierValue(keys[k].value.f, keys[k + 1].value.f - keys[k].value.f, keys[k],
                       keys[k + 1], u);
}

void qvKeyBezierInt(const QvMotionKeyBezier* keys, int32_t count, float x, int32_t* out) {
    if (keys == nullptr || count <= 0) return;
    const int32_t k = qvKeySearch(keys, count, x);
    if (!Between(keys, count, k)) {
        *out = keys[k].value.i;
        return;
    }
    const float u = qvKeyBezierSolve(&keys[k], &keys[k + 1], x);
    // Unsigned subtraction keeps a wide difference from overflowing; it wraps, so 2000000000 to
    // -2000000000 gives 294967296.
    const int32_t delta = int32_t(uint32_t(keys[k + 1].value.i) - uint32_t(keys[k].value.i));
    *out = qvKeyTruncInt(
        BezierValue(float(keys[k].value.i), float(delta), keys[k], keys[k + 1], u));
}

void qvKeyHermiteFloat(const QvMotionKeyHermite* keys, int32_t count, float x, float* out) {
    if (keys == nullptr || count <= 0) return;
    const int32_t k = qvKeySearch(keys, count, x);
    if (!Between(keys, count, k)) {
        *out = keys[k].value.f;
        return;
    }
    // Between has ruled out s = 0. For x before the first key the weight is negative and the cubic
    // is extended backwards.
    const float s = keys[k + 1].frame - keys[k].frame;
    *out = HermiteValue(keys[k].value.f, keys[k + 1].value.f - keys[k].value.f, keys[k].outSlope,
                        keys[k + 1].inSlope, s, (x - keys[k].frame) / s);
}

void qvKeyHermiteInt(const QvMotionKeyHermite* keys, int32_t count, float x, int32_t* out) {
    if (keys == nullptr || count <= 0) return;
    const int32_t k = qvKeySearch(keys, count, x);
    if (!Between(keys, count, k)) {
        *out = keys[k].value.i;
        return;
    }
    const float s = keys[k + 1].frame - keys[k].frame;
    const int32_t delta = int32_t(uint32_t(keys[k + 1].value.i) - uint32_t(keys[k].value.i));
    *out = qvKeyTruncInt(HermiteValue(float(keys[k].value.i), float(delta), keys[k].outSlope,
                                      keys[k + 1].inSlope, s, (x - keys[k].frame) / s));
}

void qvKeyHermiteShort(const QvMotionKeyHermiteShort* keys, int32_t count, float x,
                       int16_t* out) {
    if (keys == nullptr || count <= 0) return;
    const int32_t k = qvKeySearchShort(keys, count, x);
    if (!Between(keys, count, k)) {
        *out = keys[k].value;
        return;
    }
    const float s = float(keys[k + 1].frame) - float(keys[k].frame);
    // The difference wraps to 16 bits, and so does the result: from 30000 to -30000 it is 5536,
    // and with zero slopes the midpoint 32768 is stored as -32768.
    const int16_t delta = qvKeyLow16(int32_t(keys[k + 1].value) - int32_t(keys[k].value));
    *out = qvKeyLow16(qvKeyTruncInt64(HermiteValue(float(keys[k].value), float(delta),
                                                   keys[k].outSlope, keys[k + 1].inSlope, s,
                                                   (x - float(keys[k].frame)) / s)));
}
