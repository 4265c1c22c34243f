/*
 * Checks the angle library, in which a full turn is 65536 units, against exact quarter-turn values
 * and the C library. The core sine and cosine reduce an angle to the nearest quarter turn plus a
 * signed residual, which they also return; the quadrant form is tested with looser bounds. The
 * remaining tests cover conversion between radians and units, including out-of-range input, and
 * the functions that take or return units or radians.
 */
#include "graphics/lib/math/qv_angle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct SinCosCase {
    QvAngle angle;
    float sine, cosine;
    int32_t residual;
};

// Exact comparison works here because a zero residual leaves no polynomial error. The last case is
// -0xC000, which wraps to 0x4000 and so gives sine 1.
TEST(QvSinCosCore, QuarterTurnsAreExact) {
    const SinCosCase cases[] = {
        {0, 0.0f, 1.0f, 0},
        {0x4000, 1.0f, 0.0f, 0},
        {0x8000, 0.0f, -1.0f, 0},
        {0xC000, -1.0f, 0.0f, 0},
        {-0x4000, -1.0f, 0.0f, 0},
        {0x10000, 0.0f, 1.0f, 0},
        {-0x10000 + 0x4000, 1.0f, 0.0f, 0},
    };
    for (const SinCosCase& c : cases) {
        // 9 is outside the range of sine and cosine, so an output that was not written shows up.
        float s = 9.0f, co = 9.0f;
        EXPECT_EQ(qvSinCosCore(c.angle, &s, &co), c.residual) << c.angle;
        EXPECT_EQ(s, c.sine) << c.angle;
        EXPECT_EQ(co, c.cosine) << c.angle;
        EXPECT_EQ(qvSinCore(c.angle), c.sine) << c.angle;
        EXPECT_EQ(qvCosCore(c.angle), c.cosine) << c.angle;
    }
}

// The residual runs from -0x2000 to 0x1FFF, with the halfway point going to the next quarter turn:
// 0x2000 - 0x4000 = -0x2000. For 0x12345 the whole turn drops out, leaving 0x2345, whose nearest
// quarter turn is 0x4000.
TEST(QvSinCosCore, ResidualIsDistanceFromNearestQuarterTurn) {
    const struct {
        QvAngle angle;
        int32_t residual;
    } cases[] = {{0x1FFF, 0x1FFF},  {0x2000, -0x2000},         {0x5FFF, 0x1FFF},
                 {0x6000, -0x2000}, {0xE000, -0x2000},         {0xFFFF, -1},
                 {-1, -1},          {0x12345, 0x2345 - 0x4000}};
    for (const auto& c : cases) {
        float s, co;
        EXPECT_EQ(qvSinCosCore(c.angle, &s, &co), c.residual) << c.angle;
    }
}

// The octant polynomials stop at e^5 and e^6 with |e| <= pi/4: the first
// dropped sine term is at most (pi/4)^7 / 5040 = 3.7e-5.
TEST(QvSinCosCore, MatchesLibrarySineEverywhereAndWrapsModulo65536) {
    // The range covers three turns, starting below zero. The step is odd, so the samples do not
    // keep landing on the same offsets within an octant.
    for (int32_t a = -0x10000; a <= 0x20000; a += 97) {
        float s, c;
        qvSinCosCore(a, &s, &c);
        const double r = double(a) * 2.0 * M_PI / 65536.0;
        EXPECT_NEAR(s, std::sin(r), 4e-5) << a;
        EXPECT_NEAR(c, std::cos(r), 4e-5) << a;
        float s2, c2;
        // Adding three whole turns must give identical floats, not just close ones, because
        // wrapping happens on the integer before any rounding.
        qvSinCosCore(a + 3 * 65536, &s2, &c2);
        EXPECT_EQ(s, s2) << a;
        EXPECT_EQ(c, c2) << a;
    }
}

// The quadrant form reaches |x| = pi/2, where its coefficients are off by up
// to 9.1e-5 (sine) and 9.0e-4 (cosine, which stops at x^6).
TEST(QvSinCos, QuadrantFormSignsAndAccuracy) {
    float s, c;
    // The outputs come first here, while qvSinCosCore takes the angle first. 0x6000 is 135 degrees
    // and 0xA000 is 225, so the pair checks the signs in the second and third quadrants.
    qvSinCos(&s, &c, 0x6000);
    EXPECT_GT(s, 0.0f);
    EXPECT_NEAR(s, 0.70710678f, 1e-5);
    EXPECT_NEAR(c, -0.70710678f, 1e-5);
    qvSinCos(&s, &c, 0xA000);
    EXPECT_NEAR(s, -0.70710678f, 1e-5);
    EXPECT_NEAR(c, -0.70710678f, 1e-5);
    for (int32_t a = 0; a < 0x10000; a += 61) {
        qvSinCos(&s, &c, a);
        const double r = double(a) * 2.0 * M_PI / 65536.0;
        EXPECT_NEAR(s, std::sin(r), 1e-4) << a;
        EXPECT_NEAR(c, std::cos(r), 1e-3) << a;
    }
    EXPECT_NEAR(qvCot(0x2000), 1.0f, 1e-4);
    EXPECT_NEAR(qvCot(0x6000), -1.0f, 1e-4);
}

// A turn is 65536 units, so 3 * pi / 4 becomes 24576. The two small inputs tell truncation from
// the alternatives: -0.94 would give -1 with floor, and 1.98 would give 2 with rounding.
TEST(QvAngle, RadianConversionsTruncateTowardZero) {
    EXPECT_EQ(qvAtan2(1.0f, -1.0f), 24576);
    EXPECT_EQ(qvAsin(-1.0f), -16384);
    EXPECT_EQ(qvAsin(1.0f), 16384);
    EXPECT_EQ(qvAcos(-1.0f), 32768);
    EXPECT_EQ(qvAtan(1.0f), 8192);
    EXPECT_EQ(qvAtan2(0.0f, 1.0f), 0);
    EXPECT_EQ(qvRadToAngle(-0.00009f), 0);  // -0.94 units
    EXPECT_EQ(qvRadToAngle(0.00019f), 1);   // 1.98 units
    EXPECT_NEAR(qvAngleToRad(0x4000), M_PI / 2, 1e-6);
    EXPECT_NEAR(qvAngleToRad(-0x8000), -M_PI, 2e-6);
}

// Casting a NaN or an out-of-range float to an integer is undefined in C++, so the conversion has
// to handle these itself: NaN gives 0 and huge values stop at the int32 limits.
TEST(QvAngle, ConversionOfNaNOrHugeRadiansStaysDefined) {
    EXPECT_EQ(qvAsin(2.0f), 0);  // NaN
    EXPECT_EQ(qvRadToAngle(1e30f), INT32_MAX);
    EXPECT_EQ(qvRadToAngle(-1e30f), INT32_MIN);
}

TEST(QvTrig, LibraryFunctionsInAngleUnitsAndRadians) {
    EXPECT_NEAR(qvSin(0x4000), 1.0f, 1e-6);
    EXPECT_NEAR(qvCos(0x8000), -1.0f, 1e-6);
    EXPECT_NEAR(qvTan(0x2000), 1.0f, 1e-5);
    EXPECT_NEAR(qvCsc(0x4000), 1.0f, 1e-6);
    EXPECT_NEAR(qvSec(0), 1.0f, 1e-6);
    // The hyperbolic functions take angle units as well, so 0x4000 stands for the argument pi / 2.
    EXPECT_NEAR(qvSinh(0x4000), std::sinh(M_PI / 2), 1e-4);
    EXPECT_NEAR(qvCosh(0x4000), std::cosh(M_PI / 2), 1e-4);
    EXPECT_NEAR(qvTanh(0x4000), std::tanh(M_PI / 2), 1e-5);
    EXPECT_NEAR(qvCoth(0x4000), 1.0 / std::tanh(M_PI / 2), 1e-5);
    EXPECT_NEAR(qvCsch(0x4000), 1.0 / std::sinh(M_PI / 2), 1e-5);
    EXPECT_NEAR(qvSech(0x4000), 1.0 / std::cosh(M_PI / 2), 1e-5);
    EXPECT_EQ(qvAcot(1.0f), 8192);
    EXPECT_EQ(qvAsec(1.0f), 0);
    EXPECT_EQ(qvAcsc(1.0f), 16384);
    EXPECT_EQ(qvAsinh(0.0f), 0);
    EXPECT_EQ(qvAcosh(1.0f), 0);
    EXPECT_NEAR(qvAsinhRad(1.0f), std::asinh(1.0), 1e-6);
    EXPECT_NEAR(qvAcoshRad(2.0f), std::acosh(2.0), 1e-6);
    // acoth(x) is half the log of (x + 1) / (x - 1), which for 2 is 0.5 * log(3).
    EXPECT_NEAR(qvAcothRad(2.0f), 0.5 * std::log(3.0), 1e-6);
    EXPECT_EQ(qvAcoth(2.0f), qvRadToAngle(qvAcothRad(2.0f)));
    EXPECT_NEAR(qvAtan2Rad(1.0f, -1.0f), 3.0 * M_PI / 4.0, 1e-6);
    EXPECT_NEAR(qvSinRad(0.5f), std::sin(0.5), 1e-7);
    EXPECT_NEAR(qvCosRad(0.5f), std::cos(0.5), 1e-7);
    EXPECT_NEAR(qvCscRad(0.5f), 1.0 / std::sin(0.5), 1e-6);
    EXPECT_NEAR(qvSecRad(0.5f), 1.0 / std::cos(0.5), 1e-6);
    // The inverse reciprocal functions are checked through the reciprocal argument: acot(2) =
    // atan(0.5), and likewise for asec with acos and acsc with asin.
    EXPECT_NEAR(qvAcotRad(2.0f), std::atan(0.5), 1e-6);
    EXPECT_NEAR(qvAsecRad(2.0f), std::acos(0.5), 1e-6);
    EXPECT_NEAR(qvAcscRad(2.0f), std::asin(0.5), 1e-6);
}

}  // namespace
