/*
 * Samples small hand-made key arrays at chosen frames and compares the results with worked values
 * or with the Euler conversions. The builders at the top fill one key each; a test passes an
 * array, its key count and a frame to a qvKey function, which writes its result through a pointer.
 * Linear, Bezier and Hermite curves carry on along the first segment before the first key but hold
 * the last value after the last key, while step keys hold at both ends. The end tolerance is state
 * shared between tests, so the test that changes it puts it back.
 */
#include "graphics/lib/motion/qv_motion_key.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/lib/motion/qv_motion_settings.h"

namespace {

QvMotionKeyWord Word(float frame, float value) {
    QvMotionKeyWord k;
    k.frame = frame;
    k.value.f = value;
    return k;
}
// The value's float and integer members share storage, so the builder must match the sampler: an
// integer sampler given a key from Word would read the bits of a float.
QvMotionKeyWord WordI(float frame, int32_t value) {
    QvMotionKeyWord k;
    k.frame = frame;
    k.value.i = value;
    return k;
}
QvMotionKeyTriple TripleF(float frame, float a, float b, float c) {
    QvMotionKeyTriple k;
    k.frame = frame;
    k.value.f[0] = a, k.value.f[1] = b, k.value.f[2] = c;
    return k;
}
QvMotionKeyTriple TripleI(float frame, int32_t a, int32_t b, int32_t c) {
    QvMotionKeyTriple k;
    k.frame = frame;
    k.value.i[0] = a, k.value.i[1] = b, k.value.i[2] = c;
    return k;
}
// The handles are offsets from their own key, not absolute positions: an incoming handle of -5 on
// a key at frame 10 sits at frame 5.
QvMotionKeyBezier Bez(float frame, float value, float inF, float inV, float outF, float outV) {
    QvMotionKeyBezier k;
    k.frame = frame;
    k.value.f = value;
    k.inFrame = inF, k.inValue = inV, k.outFrame = outF, k.outValue = outV;
    return k;
}
QvMotionKeyHermite Her(float frame, float value, float in, float out) {
    QvMotionKeyHermite k;
    k.frame = frame;
    k.value.f = value;
    k.inSlope = in, k.outSlope = out;
    return k;
}

// Compares component by component, so q and -q count as different although they are the same
// rotation. A tolerance of 0 demands exact equality, which the tests use where both sides should
// come from the same computation or a stored key.
void ExpectQuat(const QvQuaternion& q, float x, float y, float z, float w, float tol = 1e-4f) {
    EXPECT_NEAR(q.x, x, tol);
    EXPECT_NEAR(q.y, y, tol);
    EXPECT_NEAR(q.z, z, tol);
    EXPECT_NEAR(q.w, w, tol);
}

// Half-angle quaternion about X of a QvAngle.
QvQuaternion AboutX(double units) {
    // A full turn is 65536 units, or 2 pi, so multiplying by pi alone gives half the angle. For
    // 0x4000, a quarter turn, half is pi / 4 and the result is (0.70711, 0, 0, 0.70711).
    const double half = units / 65536.0 * M_PI;
    return {float(std::sin(half)), 0, 0, float(std::cos(half))};
}

TEST(MotionKey, StepSearchAtBetweenAndBeyondKeys) {
    const QvMotionKeyWord w[] = {WordI(0, 100), WordI(10, 200), WordI(20, 300)};
    const QvMotionKeyShort s[] = {{0, 100}, {10, 200}, {20, 300}};
    const QvMotionKeyTriple t[] = {TripleI(0, 1, 2, 3), TripleI(10, 4, 5, 6)};
    const QvMotionKeyPair p[] = {{0, {1, 2}}, {10, {3, 4}}};
    // A key takes effect exactly on its frame and lasts until the next one: 9.99 still gives 100
    // and 10 gives 200. NAN compares false with everything, and the search must still end on a
    // valid key, here the first.
    struct Case {
        float x;
        int32_t word;
        int16_t shortValue;
    } cases[] = {{-5, 100, 100}, {0, 100, 100}, {9.99f, 100, 100}, {10, 200, 200},
                 {15, 200, 200}, {20, 300, 300}, {1e6f, 300, 300}, {NAN, 100, 100}};
    for (const Case& c : cases) {
        int32_t out = 0;
        qvKeyStepInt(w, 3, c.x, &out);
        EXPECT_EQ(out, c.word) << c.x;
        qvKeyStepInt2(w, 3, c.x, &out);
        EXPECT_EQ(out, c.word) << c.x;
        int16_t so = 0;
        qvKeyStepShort(s, 3, c.x, &so);
        EXPECT_EQ(so, c.shortValue) << c.x;
    }
    int32_t tri[3];
    qvKeyStepVec(t, 2, 10.0f, tri);
    EXPECT_EQ(tri[2], 6);
    qvKeyStepInt3(t, 2, 9.5f, tri);
    EXPECT_EQ(tri[0], 1);
    float uv[2];
    qvKeyStepUV(p, 2, 12.0f, uv);
    EXPECT_EQ(uv[1], 4.0f);

    // The truncated frame: 10.7 searches as 10, before a key at 10.5.
    const QvMotionKeyWord v[] = {WordI(0, 0), WordI(10.5f, 1)};
    int32_t hidden = -1;
    qvKeyStepTrunc(v, 2, 10.7f, &hidden);
    EXPECT_EQ(hidden, 0);
    qvKeyStepInt(v, 2, 10.7f, &hidden);
    EXPECT_EQ(hidden, 1);
    // 11.2 truncates to 11, which is past 10.5, so the second key is found at last.
    qvKeyStepTrunc(v, 2, 11.2f, &hidden);
    EXPECT_EQ(hidden, 1);

    const QvMotionKeyShort3 s3[] = {{0, {1, 2, 3}}, {10, {4, 5, 6}}};
    int16_t o3[3];
    qvKeyStepShort3(s3, 2, 9.99f, o3);
    EXPECT_EQ(o3[2], 3);
}

TEST(MotionKey, LinearFloatForms) {
    const QvMotionKeyWord w[] = {Word(0, 1), Word(10, 3)};
    // The two ends differ. Frame -10 is one segment length before the first key, so the line runs
    // back to 1 - 2 = -1, while frame 20 stays at the last value, 3.
    struct Case {
        float x, want;
    } cases[] = {{5, 2}, {0, 1}, {10, 3}, {20, 3}, {-10, -1}, {2.5f, 1.5f}};
    for (const Case& c : cases) {
        float out = 0;
        qvKeyLinearFloat(w, 2, c.x, &out);
        EXPECT_FLOAT_EQ(out, c.want) << c.x;
    }
    const QvMotionKeyTriple t[] = {TripleF(0, 0, 10, -4), TripleF(4, 4, 0, 4)};
    float v[3];
    // Frame 1 is a quarter of the way to frame 4, so the components move by a quarter of 4, -10
    // and 8.
    qvKeyLinearVec(t, 2, 1, v);
    EXPECT_FLOAT_EQ(v[0], 1);
    EXPECT_FLOAT_EQ(v[1], 7.5f);
    EXPECT_FLOAT_EQ(v[2], -2);
    const QvMotionKeyPair p[] = {{0, {0, 1}}, {2, {1, 0}}, {4, {2, 2}}};
    float uv[2];
    // Frame 3 lies halfway along the second segment, so this also shows that the search moves past
    // the first pair of keys.
    qvKeyLinearUV(p, 3, 3, uv);
    EXPECT_FLOAT_EQ(uv[0], 1.5f);
    EXPECT_FLOAT_EQ(uv[1], 1);
}

TEST(MotionKey, LinearIntegerFormsTruncate) {
    const QvMotionKeyWord w[] = {WordI(0, 0), WordI(10, 7)};
    int32_t out = 0;
    // Halfway from 0 to 7 is 3.5, and the fraction is dropped.
    qvKeyLinearInt(w, 2, 5, &out);
    EXPECT_EQ(out, 3);
    qvKeyLinearInt(w, 2, -5, &out);  // -3.5 toward zero
    EXPECT_EQ(out, -3);

    const QvMotionKeyTriple t[] = {TripleI(0, 0, 100, -100), TripleI(10, 10, 0, 100)};
    int32_t v[3];
    // A quarter of the way gives 2.5, 75 and -50; only the first has a fraction to lose.
    qvKeyLinearInt3(t, 2, 2.5f, v);
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[1], 75);
    EXPECT_EQ(v[2], -50);

    // Values above the signed range are read unsigned.
    QvMotionKeyWord u[2];
    // As a signed 32-bit number 4000000000 would be negative. These values are also multiples of
    // 256, the spacing of floats in this range, so the expected midpoint, 1280 above the first
    // key, is exact even if the arithmetic passes through float.
    u[0].frame = 0, u[0].value.u = 4000000000u;
    u[1].frame = 10, u[1].value.u = 4000002560u;
    uint32_t uo = 0;
    qvKeyLinearUnsigned(u, 2, 5, &uo);
    EXPECT_EQ(uo, 4000001280u);
    qvKeyLinearUnsigned(u, 2, 30, &uo);
    EXPECT_EQ(uo, 4000002560u);
}

TEST(MotionKey, LinearShortFixedPoint) {
    const QvMotionKeyShort s[] = {{0, 0}, {10, 1000}};
    // The factor f is the part of the segment still to go, in 65536ths, and is applied backwards
    // from the later key. At 2.5 it is 0.75 * 65536 = 49152, giving 1000 + ((-1000 * 49152) >> 16)
    // = 250. At -5 it is 1.5 * 65536, more than a whole segment, giving 1000 - 1500 = -500.
    struct Case {
        float x;
        int16_t want;
    } cases[] = {
        {2.5f, 250},   // f = 49152
        {3.3f, 330},   // (-1000 * 43909) >> 16 floors -669.998 to -670
        {9.99f, 999},  // searched as frame 9
        {10, 1000},
        {-5, -500},  // extrapolated along the first segment
    };
    for (const Case& c : cases) {
        int16_t out = 0;
        qvKeyLinearShort(s, 2, c.x, &out);
        EXPECT_EQ(out, c.want) << c.x;
    }
    // Angles go the short way round.
    const QvMotionKeyShort a[] = {{0, 32000}, {10, -32000}};
    int16_t out = 0;
    qvKeyLinearShort(a, 2, 5, &out);
    EXPECT_EQ(out, -32768);
    const QvMotionKeyShort3 a3[] = {{0, {32000, 0, 100}}, {10, {-32000, 1000, 100}}};
    int16_t v[3];
    qvKeyLinearShort3(a3, 2, 5, v);
    EXPECT_EQ(v[0], -32768);
    EXPECT_EQ(v[1], 500);
    EXPECT_EQ(v[2], 100);
}

TEST(MotionKey, BezierStraightHandlesSolveImmediately) {
    // Handles a third of the segment long make frame and value both linear in the curve parameter,
    // so frame 2.5 of 10 solves to 0.25 and the value is 0.25 * 30 = 7.5.
    const QvMotionKeyBezier k[] = {Bez(0, 0, 0, 0, 10.0f / 3, 10), Bez(10, 30, -10.0f / 3, -10, 0, 0)};
    EXPECT_FLOAT_EQ(qvKeyBezierSolve(&k[0], &k[1], 2.5f), 0.25f);
    float out = 0;
    qvKeyBezierFloat(k, 2, 2.5f, &out);
    EXPECT_NEAR(out, 7.5f, 1e-4f);
    // The slope of 3 a frame carries on backwards, so five frames earlier gives -15.
    qvKeyBezierFloat(k, 2, -5, &out);  // before the first key
    EXPECT_NEAR(out, -15.0f, 1e-3f);
    qvKeyBezierFloat(k, 2, 12, &out);
    EXPECT_EQ(out, 30.0f);
    QvMotionKeyBezier ki[2] = {k[0], k[1]};
    // Only the key values are rewritten as integers; the handles stay floats. The sampled 7.5 is
    // then cut to 7.
    ki[0].value.i = 0;
    ki[1].value.i = 30;
    int32_t oi = 0;
    qvKeyBezierInt(ki, 2, 2.5f, &oi);
    EXPECT_EQ(oi, 7);
}

TEST(MotionKey, BezierSolveFindsTheFrameOnCurvedHandles) {
    // Ease in and out; and a curve whose slope vanishes mid-segment (the
    // bisection fallback).
    const QvMotionKeyBezier ease[] = {Bez(0, 0, 0, 0, 5, 0), Bez(10, 30, -5, 0, 0, 0)};
    const QvMotionKeyBezier flat[] = {Bez(0, 0, 0, 0, 10, 0), Bez(10, 30, -10, 0, 0, 0)};
    for (const QvMotionKeyBezier* k : {ease, flat}) {
        const float s = 10, b = k[0].outFrame, d = k[1].inFrame;
        // Power-basis coefficients of the frame curve, whose control points relative to the first
        // key are 0, b, s + d and s. For the flat keys they are B = 30, C = -60 and D = 40, so the
        // derivative is 30 * (2u - 1)^2, which is zero at u = 0.5.
        const float B = 3 * b, C = 3 * (s + d - 2 * b), D = -2 * s - 3 * d + 3 * b;
        for (float x = 0.25f; x < 10; x += 0.7f) {
            const float u = qvKeyBezierSolve(&k[0], &k[1], x);
            ASSERT_GE(u, 0.0f);
            ASSERT_LE(u, 1.0f);
            // Puts u back into the cubic and compares frames, so no expected parameter is needed;
            // the solver may be off by up to a hundredth of a frame.
            EXPECT_NEAR(((D * u + C) * u + B) * u, x, 0.01f) << x;
        }
    }
    float out = 0;
    // The handles are symmetric, so frame 5 solves to u = 0.5, where the values 0, 0, 30, 30 blend
    // to 15.
    qvKeyBezierFloat(ease, 2, 5, &out);
    EXPECT_NEAR(out, 15.0f, 1e-3f);
}

TEST(MotionKey, HermiteForms) {
    // Slopes of 3 match the rise of 30 over 10 frames, so the curve is a straight line. With zero
    // slopes it is the ease 3t^2 - 2t^3: at t = 0.25 that is 0.15625, and times 30 it gives
    // 4.6875, which the integer form below cuts to 4.
    const QvMotionKeyHermite straight[] = {Her(0, 0, 0, 3), Her(10, 30, 3, 0)};
    const QvMotionKeyHermite flat[] = {Her(0, 0, 0, 0), Her(10, 30, 0, 0)};
    float out = 0;
    qvKeyHermiteFloat(straight, 2, 2.5f, &out);
    EXPECT_NEAR(out, 7.5f, 1e-4f);
    qvKeyHermiteFloat(straight, 2, -5, &out);
    EXPECT_NEAR(out, -15.0f, 1e-4f);
    qvKeyHermiteFloat(flat, 2, 2.5f, &out);
    EXPECT_NEAR(out, 4.6875f, 1e-4f);
    qvKeyHermiteFloat(flat, 2, 10, &out);
    EXPECT_EQ(out, 30.0f);

    QvMotionKeyHermite fi[2] = {flat[0], flat[1]};
    fi[0].value.i = 0;
    fi[1].value.i = 30;
    int32_t oi = 0;
    qvKeyHermiteInt(fi, 2, 2.5f, &oi);
    EXPECT_EQ(oi, 4);

    // The short form takes the 16-bit difference: 32000 to -32000 is +1536.
    const QvMotionKeyHermiteShort hs[] = {{0, 32000, 0, 0}, {10, -32000, 0, 0}};
    int16_t os = 0;
    // At a quarter of the way the ease gives 0.15625 * 1536 = 240, so 32240. Halfway adds 768 and
    // wraps to -32768, as with the linear angles.
    qvKeyHermiteShort(hs, 2, 2.5f, &os);
    EXPECT_EQ(os, 32240);
    qvKeyHermiteShort(hs, 2, 5, &os);
    EXPECT_EQ(os, -32768);
    qvKeyHermiteShort(hs, 2, 10.5f, &os);
    EXPECT_EQ(os, -32000);
}

TEST(MotionKey, EventReportsWithinTheEndTolerance) {
    const QvMotionKeyWord e[] = {WordI(10, 7)};
    // With a tolerance of 1 the event is reported up to and including frame 11. A miss writes 0
    // over the -1 put there beforehand, unlike a call with no keys, which leaves the output alone.
    struct Case {
        float x;
        int result;
        int32_t value;
    } cases[] = {{10, 1, 7}, {10.5f, 1, 7}, {11, 1, 7}, {11.5f, 0, 0}};
    for (const Case& c : cases) {
        int32_t out = -1;
        EXPECT_EQ(qvKeyEvent(e, 1, c.x, &out), c.result) << c.x;
        EXPECT_EQ(out, c.value) << c.x;
    }
    // The tolerance outlives this test, so the old value is kept and restored. At 0.25 the event
    // ends at frame 10.25 and 10.5 misses it.
    const float old = qvMotionGetEndTolerance();
    qvMotionSetEndTolerance(0.25f);
    int32_t out = -1;
    EXPECT_EQ(qvKeyEvent(e, 1, 10.5f, &out), 0);
    qvMotionSetEndTolerance(old);
}

TEST(MotionKey, EulerRotationKeys) {
    const QvMotionKeyTriple ti[] = {TripleI(0, 0, 0, 0), TripleI(10, 0x4000, 0, 0)};
    const QvMotionKeyShort3 ts[] = {{0, {0, 0, 0}}, {10, {0x4000, 0, 0}}};
    QvQuaternion q;
    // 0x4000 is 90 degrees, so halfway is 45 and its half angle 22.5, with sine 0.38268. The
    // linear and spherical forms agree here because the midpoint is symmetric.
    qvKeyRotNlerpInt(ti, 2, 5, &q, 0);
    ExpectQuat(q, 0.38268f, 0, 0, 0.92388f);
    qvKeyRotSlerpShort(ts, 2, 5, &q, 0);
    ExpectQuat(q, 0.38268f, 0, 0, 0.92388f, 2e-3f);
    // A quarter of the way: the spherical form keeps the angle, the
    // normalised linear form does not.
    // The fast spherical weights approximate the arc (exact: x = 0.19509).
    qvKeyRotSlerpInt(ti, 2, 2.5f, &q, 0);
    ExpectQuat(q, 0.19509f, 0, 0, 0.98079f, 5e-3f);
    // Kept before q is overwritten by the linear form. That form blends to (0.17678, 0.92678) and
    // rescales to (0.18737, 0.98229), short of the true arc, so its error must be the larger one.
    const float slerpError = std::fabs(q.x - 0.19509f);
    qvKeyRotShort(ts, 2, 2.5f, &q, 0);
    ExpectQuat(q, 0.18737f, 0, 0, 0.98229f);
    EXPECT_LT(slerpError, std::fabs(q.x - 0.19509f));
    qvKeyRotSquadShort(ts, 2, 12, &q, 0);  // beyond the last key
    ExpectQuat(q, 0.70711f, 0, 0, 0.70711f);

    // Order codes: 0x100 and 0x400 have their own conversions, others the default.
    const QvMotionKeyShort3 one[] = {{0, {0x1000, 0x2000, 0x0800}}};
    QvQuaternion byOrder[4], want;
    const uint32_t orders[] = {0, 0x100, 0x400, 0x300};
    // With a single key the frame does not matter, so the result is purely the conversion picked
    // by the order code and can be compared exactly.
    for (int i = 0; i < 4; ++i) qvKeyRotSlerpShort(one, 1, 99, &byOrder[i], orders[i]);
    qvQuatFromEulerYZXC(&want, 0x1000, 0x2000, 0x0800);
    ExpectQuat(byOrder[1], want.x, want.y, want.z, want.w, 0);
    qvQuatFromEulerYXZC(&want, 0x1000, 0x2000, 0x0800);
    ExpectQuat(byOrder[2], want.x, want.y, want.z, want.w, 0);
    qvQuatFromEulerC(&want, 0x1000, 0x2000, 0x0800);
    ExpectQuat(byOrder[0], want.x, want.y, want.z, want.w, 0);
    ExpectQuat(byOrder[3], want.x, want.y, want.z, want.w, 0);
    // Guards against a sampler that ignores the order code: the three angles are all non-zero, so
    // the two special orders must differ visibly from the default.
    for (int i : {1, 2}) {
        EXPECT_GT(std::fabs(byOrder[0].x - byOrder[i].x) + std::fabs(byOrder[0].y - byOrder[i].y) +
                      std::fabs(byOrder[0].z - byOrder[i].z) + std::fabs(byOrder[0].w - byOrder[i].w),
                  1e-3f);
    }
}

TEST(MotionKey, SplineRotationOnInnerSegments) {
    // Evenly spaced turns about one axis: the spline follows the arc.
    const QvMotionKeyTriple even[] = {TripleI(0, 0, 0, 0), TripleI(10, 0x1000, 0, 0),
                                      TripleI(20, 0x2000, 0, 0), TripleI(30, 0x3000, 0, 0),
                                      TripleI(40, 0x4000, 0, 0)};
    QvQuaternion q;
    // Frame 15 is halfway between 0x1000 and 0x2000, so the expected turn is 0x1800.
    const QvQuaternion want = AboutX(0x1800);
    qvKeyRotSquadInt(even, 5, 15, &q, 0);
    ExpectQuat(q, want.x, 0, 0, want.w, 2e-3f);
    // Keys about changing axes: the spline leaves the plain arc on an inner
    // segment, meets the keys at its ends, and the first segment is the
    // plain arc.
    const QvMotionKeyTriple turns[] = {TripleI(0, 0, 0, 0), TripleI(10, 0x1000, 0, 0),
                                       TripleI(20, 0x1000, 0x1000, 0), TripleI(30, 0, 0x1000, 0x1000),
                                       TripleI(40, 0, 0, 0x2000)};
    QvQuaternion squad, slerp;
    qvKeyRotSquadInt(turns, 5, 15, &squad, 0);
    qvKeyRotSlerpInt(turns, 5, 15, &slerp, 0);
    EXPECT_GT(std::fabs(squad.x - slerp.x) + std::fabs(squad.y - slerp.y) +
                  std::fabs(squad.z - slerp.z),
              1e-3f);
    // The dot product of a quaternion with itself is its squared length, so this checks that the
    // spline result is still close to a unit rotation.
    EXPECT_NEAR(qvQuatDot(&squad, &squad), 1.0f, 2e-3f);
    qvKeyRotSquadInt(turns, 5, 10, &squad, 0);
    ExpectQuat(squad, AboutX(0x1000).x, 0, 0, AboutX(0x1000).w, 1e-3f);
    // There is no key before the first segment to shape a spline, so the result must equal the
    // slerp exactly.
    qvKeyRotSquadInt(turns, 5, 5, &squad, 0);
    qvKeyRotSlerpInt(turns, 5, 5, &slerp, 0);
    ExpectQuat(squad, slerp.x, slerp.y, slerp.z, slerp.w, 0);
    qvKeyRotSquadInt(turns, 5, 35, &squad, 0);  // second-to-last segment
    qvKeyRotSlerpInt(turns, 5, 35, &slerp, 0);
    ExpectQuat(squad, slerp.x, slerp.y, slerp.z, slerp.w, 0);
}

TEST(MotionKey, QuaternionKeys) {
    const QvQuaternion a = AboutX(0), b = AboutX(0x4000);
    const QvMotionKeyQuat k[] = {{0, a}, {10, b}, {20, {0, 0, 0, -1}}};
    QvQuaternion q;
    qvKeyQuatStep(k, 3, 12, &q);
    ExpectQuat(q, b.x, b.y, b.z, b.w, 0);
    qvKeyQuatSlerp(k, 3, 5, &q);
    ExpectQuat(q, 0.38268f, 0, 0, 0.92388f, 2e-3f);
    qvKeyQuatNlerp(k, 3, 2.5f, &q);
    ExpectQuat(q, 0.18737f, 0, 0, 0.98229f);
    // Past the last key the stored quaternion comes back as it is, with its sign kept: (0, 0, 0,
    // -1) is not turned into the equal rotation (0, 0, 0, 1).
    qvKeyQuatSquad(k, 3, 25, &q);
    ExpectQuat(q, 0, 0, 0, -1, 0);
    // Nlerp flips the second key when the keys face away: (0,0,0,-1) is the
    // identity rotation, reached without passing through zero.
    const QvMotionKeyQuat opposite[] = {{0, {0, 0, 0, 1}}, {10, {0, 0, 0, -1}}};
    // Without the flip the halfway blend would be all zeros, which cannot be normalised.
    qvKeyQuatNlerp(opposite, 2, 5, &q);
    ExpectQuat(q, 0, 0, 0, 1);
}

TEST(MotionKey, OneKeyGivesItsValueAtEveryFrame) {
    const QvMotionKeyWord w[] = {Word(5, 2.5f)};
    const QvMotionKeyShort s[] = {{5, -7}};
    // Non-zero handles and slopes would show up here if a lone key were treated as the start of a
    // segment and extended.
    const QvMotionKeyBezier bz[] = {Bez(5, 2.5f, 1, 1, 1, 1)};
    const QvMotionKeyHermite h[] = {Her(5, 2.5f, 1, 1)};
    const QvMotionKeyTriple t[] = {TripleI(5, 0x4000, 0, 0)};
    for (float x : {-100.0f, 5.0f, 100.0f}) {
        float f = 0;
        qvKeyLinearFloat(w, 1, x, &f);
        EXPECT_EQ(f, 2.5f);
        qvKeyBezierFloat(bz, 1, x, &f);
        EXPECT_EQ(f, 2.5f);
        qvKeyHermiteFloat(h, 1, x, &f);
        EXPECT_EQ(f, 2.5f);
        int16_t so = 0;
        qvKeyLinearShort(s, 1, x, &so);
        EXPECT_EQ(so, -7);
        QvQuaternion q;
        qvKeyRotSquadInt(t, 1, x, &q, 0);
        ExpectQuat(q, 0.70711f, 0, 0, 0.70711f);
    }
}

TEST(MotionKey, EmptyArraysAndKeysOnOneFrame) {
    // Count 0: nothing read, nothing written.
    float f = 42;
    qvKeyLinearFloat(nullptr, 0, 1, &f);
    const QvMotionKeyWord one[] = {Word(0, 1)};
    qvKeyLinearFloat(one, 0, 1, &f);
    qvKeyBezierFloat(nullptr, 0, 1, &f);
    EXPECT_EQ(f, 42);
    int32_t i = 42;
    EXPECT_EQ(qvKeyEvent(one, 0, 0, &i), 0);
    qvKeyStepInt(one, -1, 0, &i);
    EXPECT_EQ(i, 42);
    QvQuaternion q = {1, 2, 3, 4};
    qvKeyQuatSquad(nullptr, 0, 0, &q);
    qvKeyRotSlerpShort(nullptr, 0, 0, &q, 0);
    EXPECT_EQ(q.w, 4);

    // Two keys on frame 0, sampled before them: the segment has length 0
    // and gives the first key's value (no division by zero).
    const QvMotionKeyWord w[] = {Word(0, 1), Word(0, 5), Word(10, 9)};
    qvKeyLinearFloat(w, 3, -1, &f);
    EXPECT_EQ(f, 1);
    // The search takes the last key at or before the frame, so the segment starts at value 5, and
    // halfway to 9 is 7.
    qvKeyLinearFloat(w, 3, 5, &f);  // from the later key of the pair
    EXPECT_EQ(f, 7);
    const QvMotionKeyShort s[] = {{0, 1}, {0, 5}};
    int16_t so = 0;
    qvKeyLinearShort(s, 2, -1, &so);
    EXPECT_EQ(so, 1);
    const QvMotionKeyHermiteShort hs[] = {{0, 1, 1, 1}, {0, 5, 1, 1}};
    qvKeyHermiteShort(hs, 2, -1, &so);
    EXPECT_EQ(so, 1);
    const QvMotionKeyBezier bz[] = {Bez(0, 1, 0, 0, 0, 0), Bez(0, 5, 0, 0, 0, 0)};
    qvKeyBezierFloat(bz, 2, -1, &f);
    EXPECT_EQ(f, 1);
    const QvMotionKeyHermite h[] = {Her(0, 1, 0, 0), Her(0, 5, 0, 0)};
    qvKeyHermiteFloat(h, 2, -1, &f);
    EXPECT_EQ(f, 1);
    // The same rule holds for rotations: the first key's zero angles give the identity, not a
    // blend with the quarter turn.
    const QvMotionKeyTriple t[] = {TripleI(0, 0, 0, 0), TripleI(0, 0x4000, 0, 0)};
    qvKeyRotNlerpInt(t, 2, -1, &q, 0);
    ExpectQuat(q, 0, 0, 0, 1);
}

}  // namespace
