#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "game/collision/geometry/pl_geom.h"
#include "tests/game/collision/geometry/geom_test_util.h"

namespace {

using geomtest::P;
using geomtest::Seg;

TEST(PlGeomMeasure, IdentityAndOrigin) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(PlGeom::IdentityMatrix.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    }
    EXPECT_EQ(PlGeom::Origin.w, 1.0f);
    EXPECT_EQ(PlGeom::Origin.x + PlGeom::Origin.y + PlGeom::Origin.z, 0.0f);
}

TEST(PlGeomMeasure, LineParamUsesTheDominantAxis) {
    struct Case {
        QvVector4 direction, point;
        float expected;
    } cases[] = {
        {P(1, 1, 0), P(2, 5, 0), 2.0f},       // tie of x and y: measured on x
        {P(0, 2, 1), P(9, 3, 9), 1.5f},       // y dominant
        {P(0.5f, 1, -4), P(9, 9, 2), -0.5f},  // z dominant
    };
    for (const Case& c : cases) {
        const PlGeom::Line line = {P(0, 0, 0), c.direction};
        EXPECT_FLOAT_EQ(PlGeom::LineParam(&c.point, &line), c.expected);
    }
}

TEST(PlGeomMeasure, IsParallel) {
    struct Case {
        QvVector4 a, b;
        int expected;
    } cases[] = {
        {P(1, 2, 3), P(2, 4, 6), 1},    {P(1, 2, 3), P(-1, -2, -3), 1},
        {P(1, 2, 0), P(2, 4, 0), 1},    {P(0, 0, 3), P(0, 0, -1), 1},
        {P(1, 2, 0), P(2, 5, 0), 0},    {P(1, 0, 0), P(0, 1, 0), 0},
        {P(1, 2, 3), P(1, 2, 3.1f), 0}, {P(0.00005f, 1, 0), P(0, 1, 0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlGeom::IsParallel(&c.a, &c.b), c.expected)
            << c.a.x << "," << c.a.y << "," << c.a.z << " / " << c.b.x << "," << c.b.y << ","
            << c.b.z;
    }
}

TEST(PlGeomDistance, PointLineCountsNearPointsAsOnTheLine) {
    const PlGeom::Line line = {P(0, 0, 0), P(3, 0, 0)};
    struct Case {
        QvVector4 point;
        float expected;
    } cases[] = {{P(5, 0.09f, 0), 0.0f}, {P(5, 0.2f, 0), 0.2f}, {P(-4, 0, 3), 3.0f}};
    for (const Case& c : cases) {
        QvVector4 foot;
        EXPECT_NEAR(PlGeom::PointLineDistance(&c.point, &line, &foot), c.expected, 1e-5f);
        EXPECT_FLOAT_EQ(foot.x, c.point.x);
        EXPECT_EQ(foot.y, 0.0f);
        EXPECT_EQ(foot.z, 0.0f);
    }
}

TEST(PlGeomDistance, PointSegmentClampsToTheEnds) {
    const PlGeom::Line s = Seg(P(0, 0, 0), P(4, 0, 0));
    struct Case {
        QvVector4 point, closest;
        float expected;
    } cases[] = {
        {P(2, 3, 0), P(2, 0, 0), 3.0f},
        {P(-3, 4, 0), P(0, 0, 0), 5.0f},
        {P(7, 0, 4), P(4, 0, 0), 5.0f},
    };
    for (const Case& c : cases) {
        QvVector4 q;
        EXPECT_FLOAT_EQ(PlGeom::PointSegmentDistance(&q, &c.point, &s), c.expected);
        EXPECT_FLOAT_EQ(q.x, c.closest.x);
        EXPECT_FLOAT_EQ(q.y, c.closest.y);
    }
}

TEST(PlGeomDistance, PointPlaneClosestPointLiesOnThePlaneFromEitherSide) {
    const PlGeom::Plane plane = {P(0, 2, 0), P(0, 5, 0)};
    for (float y : {7.0f, -3.0f}) {
        const QvVector4 p = P(1, y, 1);
        QvVector4 x;
        EXPECT_FLOAT_EQ(PlGeom::PointPlaneDistance(&p, &plane, &x), 5.0f);
        EXPECT_FLOAT_EQ(x.y, 2.0f);
        EXPECT_FLOAT_EQ(x.x, 1.0f);
    }
}

TEST(PlGeomDistance, LinePlaneCrossingOrParallelDistance) {
    const PlGeom::Plane plane = {P(0, 0, 3), P(0, 0, 2)};
    const PlGeom::Line crossing = {P(1, 1, 0), P(1, 0, 1)};
    QvVector4 x;
    EXPECT_EQ(PlGeom::LinePlane(&crossing, &plane, &x), 0.0f);
    EXPECT_FLOAT_EQ(x.x, 4.0f);
    EXPECT_FLOAT_EQ(x.z, 3.0f);
    const PlGeom::Line parallel = {P(1, 1, -1), P(1, 1, 0)};
    EXPECT_FLOAT_EQ(PlGeom::LinePlane(&parallel, &plane, nullptr), 4.0f);
}

TEST(PlGeomDistance, LineLineSkewAndParallel) {
    const PlGeom::Line a = {P(0, 0, 0), P(2, 0, 0)};
    const PlGeom::Line b = {P(3, 2, 5), P(0, 0, -1)};
    QvVector4 pa, pb;
    EXPECT_FLOAT_EQ(PlGeom::LineLineDistance(&a, &b, &pa, &pb), 2.0f);
    EXPECT_FLOAT_EQ(pa.x, 3.0f);
    EXPECT_NEAR(pb.z, 0.0f, 1e-6f);
    const PlGeom::Line c = {P(0, 0, 4), P(-1, 0, 0)};
    QvVector4 untouched = P(9, 9, 9);
    EXPECT_FLOAT_EQ(PlGeom::LineLineDistance(&a, &c, &untouched, nullptr), 4.0f);
    EXPECT_EQ(untouched.x, 9.0f);
}

TEST(PlGeomDistance, PlanePlaneLineLiesOnBothPlanes) {
    const PlGeom::Plane a = {P(0, 1, 0), P(0, 3, 0)};
    const PlGeom::Plane b = {P(2, 0, 0), P(1, 0, 0)};
    PlGeom::Line line;
    EXPECT_EQ(PlGeom::PlanePlane(&a, &b, &line), 0.0f);
    EXPECT_FLOAT_EQ(line.origin.y, 1.0f);
    EXPECT_FLOAT_EQ(line.origin.x, 2.0f);
    EXPECT_EQ(line.direction.x, 0.0f);
    EXPECT_EQ(line.direction.y, 0.0f);
    EXPECT_NE(line.direction.z, 0.0f);
    const PlGeom::Plane c = {P(0, -2, 0), P(0, -1, 0)};
    EXPECT_FLOAT_EQ(PlGeom::PlanePlane(&a, &c, &line), 3.0f);
    EXPECT_EQ(line.direction.z, 0.0f);
}

TEST(PlGeomDistance, SegmentSegmentParallelOverlapAnswersTheSeparation) {
    const PlGeom::Line a = Seg(P(0, 0, 0), P(10, 0, 0));
    const PlGeom::Line cases[] = {Seg(P(4, 3, 0), P(14, 3, 0)), Seg(P(14, 3, 0), P(4, 3, 0)),
                                  Seg(P(-5, 0, 3), P(5, 0, 3))};
    for (const PlGeom::Line& b : cases) {
        QvVector4 pa, pb;
        EXPECT_FLOAT_EQ(PlGeom::SegmentSegmentDistance(&pa, &pb, &a, &b), 3.0f);
        EXPECT_FLOAT_EQ(PlGeom::Distance(&pa, &pb), 3.0f);
    }
    // Parallel, no overlap: end to end.
    const PlGeom::Line far = Seg(P(13, 4, 0), P(20, 4, 0));
    EXPECT_FLOAT_EQ(PlGeom::SegmentSegmentDistance(nullptr, nullptr, &a, &far), 5.0f);
}

TEST(PlGeomDistance, SegmentSegmentDegenerate) {
    const PlGeom::Line a = Seg(P(0, 0, 0), P(10, 0, 0));
    const PlGeom::Line dot = Seg(P(5, 2, 0), P(5, 2, 0));
    EXPECT_FLOAT_EQ(PlGeom::SegmentSegmentDistance(nullptr, nullptr, &a, &dot), 2.0f);
    EXPECT_FLOAT_EQ(PlGeom::SegmentSegmentDistance(nullptr, nullptr, &dot, &a), 2.0f);
    const PlGeom::Line dot2 = Seg(P(5, 2, 3), P(5, 2, 3));
    EXPECT_FLOAT_EQ(PlGeom::SegmentSegmentDistance(nullptr, nullptr, &dot, &dot2), 3.0f);
}

// The closest distance of two segments, sampled on a fine grid and refined.
float BruteForceDistance(const PlGeom::Line& a, const PlGeom::Line& b) {
    auto at = [](const PlGeom::Line& s, double t) {
        return std::array<double, 3>{s.origin.x + s.direction.x * t, s.origin.y + s.direction.y * t,
                                     s.origin.z + s.direction.z * t};
    };
    auto dist = [&](double s, double t) {
        const auto p = at(a, s), q = at(b, t);
        return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                         (p[2] - q[2]) * (p[2] - q[2]));
    };
    double best = 1e30, bs = 0, bt = 0;
    constexpr int kGrid = 200;
    for (int i = 0; i <= kGrid; ++i) {
        for (int j = 0; j <= kGrid; ++j) {
            const double d = dist(double(i) / kGrid, double(j) / kGrid);
            if (d < best) best = d, bs = double(i) / kGrid, bt = double(j) / kGrid;
        }
    }
    for (double h = 1.0 / kGrid; h > 1e-7; h *= 0.5) {
        for (int di = -1; di <= 1; ++di) {
            for (int dj = -1; dj <= 1; ++dj) {
                const double s = std::clamp(bs + di * h, 0.0, 1.0);
                const double t = std::clamp(bt + dj * h, 0.0, 1.0);
                const double d = dist(s, t);
                if (d < best) best = d, bs = s, bt = t;
            }
        }
    }
    return float(best);
}

TEST(PlGeomDistance, SegmentSegmentMatchesBruteForceOnNonParallelPairs) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> coord(-10.0f, 10.0f);
    int checked = 0;
    while (checked < 300) {
        const PlGeom::Line a =
            Seg(P(coord(rng), coord(rng), coord(rng)), P(coord(rng), coord(rng), coord(rng)));
        const PlGeom::Line b =
            Seg(P(coord(rng), coord(rng), coord(rng)), P(coord(rng), coord(rng), coord(rng)));
        const float la = std::sqrt(a.direction.x * a.direction.x + a.direction.y * a.direction.y +
                                   a.direction.z * a.direction.z);
        const float lb = std::sqrt(b.direction.x * b.direction.x + b.direction.y * b.direction.y +
                                   b.direction.z * b.direction.z);
        const float cosine =
            std::fabs(a.direction.x * b.direction.x + a.direction.y * b.direction.y +
                      a.direction.z * b.direction.z) /
            (la * lb);
        if (la < 1.0f || lb < 1.0f || cosine > 0.95f) continue;  // clearly non-parallel only
        QvVector4 pa, pb;
        const float d = PlGeom::SegmentSegmentDistance(&pa, &pb, &a, &b);
        EXPECT_NEAR(d, BruteForceDistance(a, b), 2e-3f) << "pair " << checked;
        EXPECT_NEAR(PlGeom::Distance(&pa, &pb), d, 1e-5f);
        ++checked;
    }
}

}  // namespace
