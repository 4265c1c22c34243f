/*
 * Checks a path of up to 32 points that is evaluated by a parameter along its keys, as straight
 * lines, as a Catmull-Rom curve or as a B-spline. Points fill the slots from 1 on, and a phantom
 * slot at either end gives the curves a neighbour there. The order of calls matters: add the
 * points, call Finish for the phantoms, build the linear or spline keys, and only then ask for
 * positions. Each test builds its own paths and shares no state, with expected values that can be
 * worked out by hand.
 */
#include "game/collision/path/c_path.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

QvVector4 V(float x, float y, float z) { return {x, y, z, 1.0f}; }

// Leaves w out; the tests that care about it compare it themselves.
void ExpectXYZ(const QvVector4& v, const QvVector4& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(v.x, want.x, tolerance);
    EXPECT_NEAR(v.y, want.y, tolerance);
    EXPECT_NEAR(v.z, want.z, tolerance);
}

// Points along +x every 10 units.
CPath StraightPath(int n) {
    CPath path;
    for (int i = 0; i < n; ++i) {
        const QvVector4 p = V(10.0f * i, 0, 0);
        path.AddPoint(&p);
    }
    path.Finish();
    return path;
}

// The sevens show which components the call leaves unwritten.
QvVector4 At(const CPath& path, int type, float parameter) {
    QvVector4 out = {7, 7, 7, 7};
    path.GetPosition(type, &out, parameter);
    return out;
}

TEST(CPath, FinishMirrorsTheEndPoints) {
    CPath path = StraightPath(3);
    // A phantom is the end point mirrored: 2 * 0 - 10 = -10 here, and 2 * 20 - 10 = 30 in slot 4,
    // one past the last point.
    ExpectXYZ(path.GetPoint(0)->position, V(-10, 0, 0));
    ExpectXYZ(path.GetPoint(4)->position, V(30, 0, 0));
    // Linear keys count from point 1, so the last key, 20, is also the length.
    EXPECT_FLOAT_EQ(path.BuildLinearKeys(), 20.0f);
    EXPECT_FLOAT_EQ(path.GetPoint(3)->key, 20.0f);
    EXPECT_FLOAT_EQ(path.GetLength(), 20.0f);
}

// With no neighbour to mirror, both phantoms take the point itself, and each curve type stays
// there for parameters before, on and beyond the keys.
TEST(CPath, OnePointIsEverywhere) {
    CPath path;
    const QvVector4 p = V(3, 4, 5);
    path.AddPoint(&p);
    path.Finish();
    ExpectXYZ(path.GetPoint(0)->position, p);
    ExpectXYZ(path.GetPoint(2)->position, p);
    path.BuildSplineKeys();
    for (int type : {0, 1, 2}) {
        for (float s : {-5.0f, 0.0f, 2.0f, 100.0f}) ExpectXYZ(At(path, type, s), p);
    }
}

TEST(CPath, SplineAtZeroLiesBetweenThePhantomAndTheFirstPoint) {
    CPath path;
    const QvVector4 pts[] = {V(0, 0, 0), V(6, 12, 0), V(6, 0, 18), V(-6, 6, 6)};
    for (const QvVector4& p : pts) path.AddPoint(&p);
    path.Finish();
    path.BuildSplineKeys();
    const QvVector4 slot0 = path.GetPoint(0)->position;  // 2 P1 - P2 = (-6, -12, 0)
    // At parameter 0 slot 0 weighs 5/6 and point 1 weighs 1/6, giving (-5, -10, 0), so the spline
    // does not start on the first point.
    const QvVector4 want = V(slot0.x * 5 / 6 + pts[0].x / 6, slot0.y * 5 / 6 + pts[0].y / 6,
                             slot0.z * 5 / 6 + pts[0].z / 6);
    ExpectXYZ(At(path, CPath::kBSpline, 0.0f), want);
    // Beyond the last key: the spline at index count.
    QvVector4 end;
    // EvalBSpline takes a slot index, here the count of 4, while GetPosition takes a key.
    path.EvalBSpline(&end, 4.0f);
    ExpectXYZ(At(path, CPath::kBSpline, 1e6f), end);
}

TEST(CPath, BeyondTheLastKeyAndInsideSegments) {
    CPath path = StraightPath(4);
    path.BuildLinearKeys();
    for (int type : {0, 1}) {
        // Parameters outside the keys stop at the nearest end point and do not extrapolate.
        ExpectXYZ(At(path, type, 31.0f), V(30, 0, 0));
        ExpectXYZ(At(path, type, -1.0f), V(0, 0, 0));
        ExpectXYZ(At(path, type, 15.0f), V(15, 0, 0));  // straight, evenly spaced
    }
    // Evenly spaced points on a line: the B-spline passes through them; the
    // keys count from the phantom slot 0, 10 before point 1.
    path.BuildSplineKeys();
    EXPECT_NEAR(path.GetPoint(1)->key, 10.0f, 1e-3f);
    EXPECT_NEAR(path.GetPoint(2)->key, 20.0f, 1e-3f);
    // On a key the spline is (previous + 4 * point + next) / 6, here (0 + 40 + 20) / 6 = 10.
    ExpectXYZ(At(path, CPath::kBSpline, path.GetPoint(2)->key), V(10, 0, 0), 1e-3f);
}

TEST(CPath, KeysCloserThanAThousandth) {
    CPath path;
    const QvVector4 pts[] = {V(0, 0, 0), V(10, 0, 0), V(10.0005f, 0, 0), V(20, 0, 0)};
    for (const QvVector4& p : pts) path.AddPoint(&p);
    path.Finish();
    path.BuildLinearKeys();
    // The keys of slots 2 and 3 are only 0.0005 apart. Interpolating would give about 10.0002, but
    // such a short segment snaps to one of its ends, and the two types choose different ends.
    const float inside = path.GetPoint(2)->key + 0.0002f;
    ExpectXYZ(At(path, CPath::kLinear, inside), pts[2], 1e-6f);      // the end point
    ExpectXYZ(At(path, CPath::kCatmullRom, inside), pts[1], 1e-6f);  // the start point
}

TEST(CPath, UnknownTypeAndEmptyPaths) {
    CPath path = StraightPath(3);
    path.BuildLinearKeys();
    const QvVector4 out = At(path, 5, 4.0f);
    ExpectXYZ(out, V(0, 0, 0), 0.0f);
    // An unknown type zeroes x, y and z but leaves w as it was.
    EXPECT_EQ(out.w, 7.0f);
    CPath empty;
    empty.Finish();
    empty.BuildLinearKeys();
    EXPECT_EQ(empty.HasPoints(), 0);
    ExpectXYZ(At(empty, CPath::kLinear, 3.0f), V(0, 0, 0), 0.0f);
    ExpectXYZ(At(empty, CPath::kBSpline, 3.0f), V(0, 0, 0), 0.0f);
    EXPECT_EQ(At(empty, CPath::kCatmullRom, 3.0f).w, 1.0f);
}

TEST(CPath, NeverMoreThanThirtyTwoPoints) {
    CPath path;
    for (int i = 0; i < 40; ++i) {
        const QvVector4 p = V(float(i), 0, 0);
        path.AddPoint(&p);
    }
    EXPECT_EQ(path.GetCount(), 32);
    // Point i sits in slot i + 1, so slot 32 holds 31 and the last eight points were refused.
    EXPECT_EQ(path.GetPoint(32)->position.x, 31.0f);
    EXPECT_EQ(path.GetPoint(33)->position.x, 0.0f);  // the phantom slot untouched
    EXPECT_EQ(path.GetPoint(34), nullptr);
    EXPECT_EQ(path.GetPoint(-1), nullptr);
    CPath::Point records[40];
    for (int i = 0; i < 40; ++i) records[i] = {float(i), V(float(i), 1, 0)};
    path.SetRecords(records, 40);
    EXPECT_EQ(path.GetCount(), 32);
    // SetRecords cuts the 40 records to 32 and sets the phantoms without a call to Finish: 2 * 31
    // - 30 = 32.
    EXPECT_EQ(path.GetPoint(33)->position.x, 32.0f);  // the phantom beyond point 32
    const QvVector4 vectors[3] = {V(1, 0, 0), V(2, 0, 0), V(3, 0, 0)};
    const CPath::PointList list = {3, 0, vectors};
    path.SetPoints(&list);
    EXPECT_EQ(path.GetCount(), 3);
    EXPECT_EQ(path.GetPoint(1)->key, 0.0f);
    EXPECT_EQ(path.GetPoint(4)->position.x, 4.0f);
}

TEST(CPath, FindParamAtDistance) {
    CPath path = StraightPath(6);  // 0 to 50
    path.BuildLinearKeys();
    QvVector4 out;
    for (float s : {0.0f, 7.5f, 22.0f}) {
        for (float c : {1.0f, 6.0f, 12.5f}) {
            // The answer is a parameter, while out is the offset from the position at s: from 7.5
            // with distance 6 it returns 13.5 and an x of 6.
            EXPECT_NEAR(path.FindParamAtDistance(CPath::kLinear, &out, s, c), s + c, 1e-3f);
            EXPECT_NEAR(out.x, c, 1e-3f);
        }
    }
    // Shorter than the distance: ten doublings (100 * 2^10), then ten halving
    // steps that all move up.
    CPath shortPath = StraightPath(2);  // 0 to 10
    shortPath.BuildLinearKeys();
    // 102400 after the doublings, plus 51200 + 25600 + ... + 100 = 102300, makes 204700. The
    // search ends after a fixed number of steps, with out holding the whole 10 units available.
    EXPECT_EQ(shortPath.FindParamAtDistance(CPath::kLinear, &out, 0.0f, 100.0f), 204700.0f);
    EXPECT_EQ(out.x, 10.0f);
}

TEST(CPath, StepOrientationTransformAndKeys) {
    CPath path = StraightPath(4);
    path.BuildLinearKeys();
    QvVector4 out;
    EXPECT_EQ(path.Step(CPath::kLinear, &out, 5.0f, 10.0f), 15.0f);
    // Step also writes the offset covered, 10, and not the position reached, 15.
    ExpectXYZ(out, V(10, 0, 0));
    // Before, on and beyond the ends the direction is still +x, a quarter turn of 0x4000.
    for (float s : {-3.0f, 0.0f, 12.0f, 30.0f, 40.0f}) {
        QvAngleVector angles = {9, 9, 9};
        path.GetOrientation(CPath::kLinear, &angles, s, 1.0f);
        EXPECT_EQ(angles.x, 0) << s;
        EXPECT_EQ(angles.y, 0x4000) << s;
        EXPECT_EQ(angles.z, 0) << s;
    }
    QvMatrix m;
    qvMtxTranslation(&m, 0, 5, 0);
    qvMtxRotateY(&m, &m, 0x4000);  // +x turns to -z, then up by 5
    path.Transform(&m);
    // The phantoms are transformed with the points and the keys are kept, so the path is used
    // again without a rebuild.
    ExpectXYZ(path.GetPoint(0)->position, V(0, 5, 10));
    ExpectXYZ(path.GetPoint(5)->position, V(0, 5, -40));
    QvAngleVector angles;
    path.GetOrientation(CPath::kLinear, &angles, 15.0f, 1.0f);
    // Only the low 16 bits make up the angle, so the mask accepts a half turn stored with either
    // sign.
    EXPECT_EQ(angles.y & 0xFFFF, 0x8000);

    CPath copy = StraightPath(4);
    CPath::CopyKeys(&copy, &path);
    // The copy never built keys of its own, so 20 comes from the other path, while its position
    // stays untransformed.
    EXPECT_EQ(copy.GetPoint(3)->key, 20.0f);
    ExpectXYZ(copy.GetPoint(3)->position, V(20, 0, 0));
}

}  // namespace
