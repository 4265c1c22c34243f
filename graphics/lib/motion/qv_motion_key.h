// Motion keys: the key layouts of animated values (read in place from motion
// data, sorted by ascending frame) and the samplers that evaluate a key
// array at a frame.
//
// Every sampler takes (keys, count, frame x, output). It finds k, the last
// key whose frame is at most x (0 when x lies before the second key), by
// binary search: float-frame layouts compare x, short-frame layouts compare
// the frame truncated toward zero and taken as a signed 16-bit value. At
// k = count - 1 (always for one key) the sampler writes key k's value(s);
// otherwise it interpolates the segment k .. k+1, extrapolating along the
// first segment for frames before the first key (linear, Bezier, Hermite).
//
// Bad input: a count of 0 or less (or null keys) leaves the output as it was
// (qvKeyEvent answers 0). Two keys on one frame make a segment of length 0:
// such a segment is never divided by; it gives key k's value(s).
#pragma once

#include <cstdint>
#include <type_traits>

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_quaternion.h"

// Word key: value as float, signed or unsigned 32-bit. 8 bytes.
struct QvMotionKeyWord {
    float frame;
    union {
        float f;
        int32_t i;
        uint32_t u;
    } value;
};
// Triple key. 16 bytes.
struct QvMotionKeyTriple {
    float frame;
    union {
        float f[3];
        int32_t i[3];
    } value;
};
// Short key. 4 bytes.
struct QvMotionKeyShort {
    int16_t frame;
    int16_t value;
};
// Short triple key. 8 bytes.
struct QvMotionKeyShort3 {
    int16_t frame;
    int16_t value[3];
};
// Pair key (texture coordinates). 12 bytes.
struct QvMotionKeyPair {
    float frame;
    float value[2];
};
// Bezier key; handle offsets are relative to this key. 24 bytes.
struct QvMotionKeyBezier {
    float frame;
    union {
        float f;
        int32_t i;
    } value;
    float inFrame, inValue;    // incoming control point offset
    float outFrame, outValue;  // outgoing control point offset
};
// Hermite key; slopes in value per frame. 16 bytes.
struct QvMotionKeyHermite {
    float frame;
    union {
        float f;
        int32_t i;
    } value;
    float inSlope, outSlope;
};
// Hermite short key. 12 bytes.
struct QvMotionKeyHermiteShort {
    int16_t frame;
    int16_t value;
    float inSlope, outSlope;
};
// Quaternion key. 20 bytes.
struct QvMotionKeyQuat {
    float frame;
    QvQuaternion q;
};

static_assert(sizeof(QvMotionKeyWord) == 8 && sizeof(QvMotionKeyTriple) == 16 &&
              sizeof(QvMotionKeyShort) == 4 && sizeof(QvMotionKeyShort3) == 8 &&
              sizeof(QvMotionKeyPair) == 12 && sizeof(QvMotionKeyBezier) == 24 &&
              sizeof(QvMotionKeyHermite) == 16 && sizeof(QvMotionKeyHermiteShort) == 12 &&
              sizeof(QvMotionKeyQuat) == 20);
static_assert(std::is_standard_layout_v<QvMotionKeyWord> &&
              std::is_standard_layout_v<QvMotionKeyQuat>);

// Step: the value word(s) of key k, copied as they are (1 word or 3 words
// written to out).
void qvKeyStepInt(const QvMotionKeyWord* keys, int32_t count, float x, void* out);
void qvKeyStepVec(const QvMotionKeyTriple* keys, int32_t count, float x, void* out);
void qvKeyStepInt2(const QvMotionKeyWord* keys, int32_t count, float x, void* out);
void qvKeyStepInt3(const QvMotionKeyTriple* keys, int32_t count, float x, void* out);
void qvKeyStepShort(const QvMotionKeyShort* keys, int32_t count, float x, int16_t* out);
void qvKeyStepShort3(const QvMotionKeyShort3* keys, int32_t count, float x, int16_t* out);
// Step searched with the frame truncated to an integer.
void qvKeyStepTrunc(const QvMotionKeyWord* keys, int32_t count, float x, int32_t* out);
void qvKeyStepUV(const QvMotionKeyPair* keys, int32_t count, float x, float* out);

// Linear: u = (x - frame[k+1]) / (frame[k] - frame[k+1]),
// value[k] * u + value[k+1] * (1 - u).
void qvKeyLinearFloat(const QvMotionKeyWord* keys, int32_t count, float x, float* out);
void qvKeyLinearVec(const QvMotionKeyTriple* keys, int32_t count, float x, float* out);
void qvKeyLinearUV(const QvMotionKeyPair* keys, int32_t count, float x, float* out);
// In float, truncated.
void qvKeyLinearInt(const QvMotionKeyWord* keys, int32_t count, float x, int32_t* out);
// Per component: trunc(value[k+1] + d * u), d the 32-bit difference.
void qvKeyLinearInt3(const QvMotionKeyTriple* keys, int32_t count, float x, int32_t* out);
// Values as unsigned 32-bit numbers; the low 32 bits of the truncated result.
void qvKeyLinearUnsigned(const QvMotionKeyWord* keys, int32_t count, float x, uint32_t* out);
// 16.16 fixed point: value[k+1] + ((d * f) >> 16), d the 16-bit difference
// (angles take the shorter way round).
void qvKeyLinearShort(const QvMotionKeyShort* keys, int32_t count, float x, int16_t* out);
void qvKeyLinearShort3(const QvMotionKeyShort3* keys, int32_t count, float x, int16_t* out);

// Cubic Bezier in frame and value.
void qvKeyBezierFloat(const QvMotionKeyBezier* keys, int32_t count, float x, float* out);
void qvKeyBezierInt(const QvMotionKeyBezier* keys, int32_t count, float x, int32_t* out);
// The curve parameter u in [0, 1] of frame x on the segment k0 .. k1 (x
// before k0 with straight frame handles extrapolates below 0): Newton steps
// with a bisection fallback, at most 7 + 16 evaluations.
float qvKeyBezierSolve(const QvMotionKeyBezier* k0, const QvMotionKeyBezier* k1, float x);

// Cubic Hermite.
void qvKeyHermiteFloat(const QvMotionKeyHermite* keys, int32_t count, float x, float* out);
void qvKeyHermiteInt(const QvMotionKeyHermite* keys, int32_t count, float x, int32_t* out);
void qvKeyHermiteShort(const QvMotionKeyHermiteShort* keys, int32_t count, float x,
                       int16_t* out);

// Event: value of key k and 1 while x <= frame[k] + the motion end tolerance
// (qvMotionGetEndTolerance), else 0 written and 0 answered.
int qvKeyEvent(const QvMotionKeyWord* keys, int32_t count, float x, int32_t* out);

// Euler angles to a quaternion by order code: 0x100 Y*Z*X, 0x400 Y*X*Z,
// anything else Z*Y*X.
void qvEulerToQuat(QvQuaternion* q, QvAngle x, QvAngle y, QvAngle z, uint32_t order);

// Rotation keys: Euler keys converted with the channel's order code, then
// normalised linear, spherical or spline interpolation.
void qvKeyRotShort(const QvMotionKeyShort3* keys, int32_t count, float x, QvQuaternion* out,
                   uint32_t order);
void qvKeyRotNlerpInt(const QvMotionKeyTriple* keys, int32_t count, float x, QvQuaternion* out,
                      uint32_t order);
void qvKeyRotSlerpShort(const QvMotionKeyShort3* keys, int32_t count, float x,
                        QvQuaternion* out, uint32_t order);
void qvKeyRotSlerpInt(const QvMotionKeyTriple* keys, int32_t count, float x, QvQuaternion* out,
                      uint32_t order);
void qvKeyRotSquadShort(const QvMotionKeyShort3* keys, int32_t count, float x,
                        QvQuaternion* out, uint32_t order);
void qvKeyRotSquadInt(const QvMotionKeyTriple* keys, int32_t count, float x, QvQuaternion* out,
                      uint32_t order);
// Quaternion keys: the same without conversion (order is not read; it keeps
// the signature of the Euler rotation samplers).
void qvKeyQuatStep(const QvMotionKeyQuat* keys, int32_t count, float x, QvQuaternion* out,
                   uint32_t order = 0);
void qvKeyQuatNlerp(const QvMotionKeyQuat* keys, int32_t count, float x, QvQuaternion* out,
                    uint32_t order = 0);
void qvKeyQuatSlerp(const QvMotionKeyQuat* keys, int32_t count, float x, QvQuaternion* out,
                    uint32_t order = 0);
void qvKeyQuatSquad(const QvMotionKeyQuat* keys, int32_t count, float x, QvQuaternion* out,
                    uint32_t order = 0);
