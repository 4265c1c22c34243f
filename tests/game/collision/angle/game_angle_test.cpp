/*
 * Pins the Math angle helpers to known values in binary angles, where 0x4000 is a quarter turn and
 * 0x8000 a half turn. The tests turn directions into angle pairs, take angles back out of composed
 * matrices, step and compare single angles, and build quaternions. Expected values come from
 * hand-picked axes, from qvSin, qvCos and qvAtan2, or from the library's own rotations. QvAngle is
 * wider than 16 bits, so some helpers return values outside the signed 16-bit range, and
 * comparisons that should ignore whole turns cast to int16_t first.
 */
#include "game/collision/angle/game_angle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_rotation_convert.h"

namespace {

// Yaw is 0 along +z and grows towards +x, and pitch is positive for a direction with negative y.
// The length does not matter, as the row with z = -2 shows, and straight back is reported as
// +0x8000, not -0x8000.
TEST(GameAngle, DirToYawPitch) {
    struct Case {
        float x, y, z;
        QvAngle pitch, yaw;
    } cases[] = {
        {0, 0, 1, 0, 0},       {1, 0, 0, 0, 0x4000},  {0, -1, 0, 0x4000, 0},
        {0, 1, 0, -0x4000, 0}, {0, 0, -2, 0, 0x8000}, {-1, 0, 0, 0, -0x4000},
    };
    for (const Case& c : cases) {
        // No row expects 7, so an output left unwritten fails, even where the answer is 0.
        QvAngle pitch = 7, yaw = 7;
        Math::DirToYawPitch(c.x, c.y, c.z, &pitch, &yaw);
        EXPECT_EQ(pitch, c.pitch) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(yaw, c.yaw) << c.x << "," << c.y << "," << c.z;
    }
}

TEST(GameAngle, TwoAngleRuleBranchesAtTheOctants) {
    // The sine branch divides by u, the cosine branch by v: inputs that are
    // not a real pair show which branch ran.
    struct Case {
        QvAngle a;
        // The sine branch includes 0x2000 and -0x6000 but stops short of 0x6000, so each limit is
        // tested at the exact unit.
        bool sine;
    } cases[] = {{0x5FFF, true}, {0x6000, false}, {-0x4000, true},
                 {0x2000, true}, {0x1FFF, false}, {-0x6000, true}};
    for (const Case& c : cases) {
        // Scaling both atan2 arguments by a negative sine turns the result by half a turn, which
        // the subtraction undoes. For -0x4000 the sine is -1: qvAtan2(-1, 1) is -0x2000, less
        // 0x8000 is -0xA000, and the int16_t cast below makes that 0x6000.
        const QvAngle viaSine = qvAtan2(qvSin(c.a), 1.0f) - (qvSin(c.a) < 0 ? 0x8000 : 0);
        const QvAngle viaCosine = qvAtan2(qvCos(c.a), 1000.0f) - (qvCos(c.a) < 0 ? 0x8000 : 0);
        const QvAngle b = Math::SecondAngle(c.a, 1.0f, 1000.0f, 1.0f);
        EXPECT_EQ(int16_t(b), int16_t(c.sine ? viaSine : viaCosine)) << std::hex << c.a;
    }
    // Real directions on both sides of 0x6000 give the same pitch.
    for (QvAngle heading : {0x5FFF, 0x6000, 0x6001, -0x4000, -0x2000}) {
        // The horizontal length is 3 and y is -3, so the pitch is 45 degrees, 0x2000, whatever the
        // heading.
        const float x = qvSin(heading) * 3.0f, z = qvCos(heading) * 3.0f;
        QvAngle pitch, yaw;
        Math::DirToYawPitch(x, -3.0f, z, &pitch, &yaw);
        EXPECT_NEAR(pitch, 0x2000, 2) << std::hex << heading;
        EXPECT_NEAR(int16_t(yaw - heading), 0, 2) << std::hex << heading;
    }
}

// The outputs come in axis order, not in the order of the letters in the name: both ZY and ZX
// write Z last.
TEST(GameAngle, TheOtherDirectionPairs) {
    // A direction built from known angles comes back through each rule.
    QvAngle a, b;
    Math::DirToAnglesXY(0.5f, -0.5f, 0.70710678f, &a, &b);  // X = atan2(0.5, 0.707)
    EXPECT_NEAR(a, qvAtan2(0.5f, 0.70710678f), 1);
    EXPECT_NEAR(b, 0x1555, 2);  // 30 degrees of x against sqrt(y^2 + z^2) = 0.866
    Math::DirToAnglesZY(0.0f, 1.0f, -1.0f, &a, &b);  // out Y, out Z
    // In this pair and the three below, the angle that lies on an axis must be exact, while the 45
    // degree one may be off by 2 units.
    EXPECT_EQ(b, 0x4000);
    EXPECT_NEAR(a, 0x2000, 2);
    Math::DirToAnglesXZ(-1.0f, 1.0f, 0.0f, &a, &b);  // out X, out Z
    EXPECT_EQ(a, 0);
    EXPECT_NEAR(b, 0x2000, 2);
    Math::DirToAnglesZX(0.0f, 1.0f, 1.0f, &a, &b);  // out X, out Z
    EXPECT_EQ(b, 0);
    EXPECT_NEAR(a, 0x2000, 2);
    Math::DirToAnglesYZ(1.0f, 1.0f, 0.0f, &a, &b);  // out Y, out Z
    EXPECT_EQ(a, 0);
    EXPECT_NEAR(b, 0x2000, 2);
}

using MatrixToAngles = void (*)(const QvMatrix*, QvAngle*, QvAngle*, QvAngle*);

TEST(GameAngle, MatrixToAnglesRecoversTheComposedAngles) {
    struct Order {
        const char* axes;
        MatrixToAngles recover;
    } orders[] = {
        {"YXZ", Math::MatrixToAnglesYXZ}, {"XYZ", Math::MatrixToAnglesXYZ},
        {"YZX", Math::MatrixToAnglesYZX}, {"ZYX", Math::MatrixToAnglesZYX},
        {"XZY", Math::MatrixToAnglesXZY}, {"ZXY", Math::MatrixToAnglesZXY},
    };
    const QvAngle outer[] = {-0x7000, -0x3000, -0x0800, 0, 0x1234, 0x3000, 0x7FF0};
    // The middle angle stays within 0x3000 of zero, clear of the quarter turn, where the first and
    // third rotations share an axis and can't be told apart.
    const QvAngle middle[] = {-0x3000, -0x0900, 0, 0x0400, 0x2345, 0x3000};
    for (const Order& o : orders) {
        for (QvAngle first : outer) {
            for (QvAngle second : middle) {
                for (QvAngle third : outer) {
                    const QvAngle byOrder[3] = {first, second, third};
                    QvAngle want[3];  // by axis X, Y, Z
                    QvMatrix m = kQvMtxIdentity;
                    for (int k = 0; k < 3; ++k) {
                        // Maps the letters X, Y and Z to 0, 1 and 2. For "YZX" the first angle
                        // goes to want[1], the second to want[2] and the third to want[0].
                        const int axis = o.axes[k] - 'X';
                        want[axis] = byOrder[k];
                        if (axis == 0) qvMtxRotateX(&m, &m, byOrder[k]);
                        if (axis == 1) qvMtxRotateY(&m, &m, byOrder[k]);
                        if (axis == 2) qvMtxRotateZ(&m, &m, byOrder[k]);
                    }
                    QvAngle got[3];
                    o.recover(&m, &got[0], &got[1], &got[2]);
                    for (int axis = 0; axis < 3; ++axis) {
                        // The cast drops whole turns: 0x7FF0 recovered as -0x8010 differs by
                        // -0x10000, which becomes 0.
                        EXPECT_LE(std::abs(int16_t(got[axis] - want[axis])), 2)
                            << o.axes << " " << std::hex << first << " " << second << " " << third
                            << " axis " << axis;
                    }
                }
            }
        }
    }
}

TEST(GameAngle, SingleAngleHelpers) {
    // The difference is the second angle minus the first, wrapped to the short way round: 0x0010 -
    // 0xFFF0 becomes 0x20. An exact half turn comes out negative.
    EXPECT_EQ(Math::AngleDiff(0xFFF0, 0x0010), 0x20);
    EXPECT_EQ(Math::AngleDiff(0, 0x8000), -0x8000);
    EXPECT_EQ(Math::AngleDiff(0x10, 0xFFF0), -0x20);
    EXPECT_EQ(Math::TurnTowards(0xFFF0, 0x0010, 8), 0xFFF8);
    // The way from 5 to 0xFFF0 is -21, within the step of 100, so the target is reached as 5 - 21
    // = -16 and is not cut to 16 bits.
    EXPECT_EQ(Math::TurnTowards(5, 0xFFF0, 100), -16);
    EXPECT_EQ(Math::TurnTowards(0x10005, 0x20, 100), 0x20);  // current cut to 16 bits
    const QvVector4 a = {1, 0, 1, 1}, b = {1, 0, -4, 1}, c = {0, 5, 1, 1};
    EXPECT_EQ(Math::YawTo(&a, &b), 0x8000);
    EXPECT_EQ(Math::YawTo(&a, &c), 0xC000);  // -0x4000 cut to 16 bits
    QvQuaternion q;
    qvQuatFromAxisAngleC(&q, 0.0f, 1.0f, 0.0f, -0x3000);
    EXPECT_NEAR(Math::QuatYaw(&q), -0x3000, 2);  // not cut to 16 bits
}

TEST(GameAngle, RotationBetween) {
    const QvVector4 x = {1, 0, 0, 0};
    struct Case {
        QvVector4 b;
        // True where the target is so nearly opposite that a fixed half turn about y is expected.
        // A cosine of -0.999 already gets it, -0.99 does not.
        bool halfTurn;
    } cases[] = {
        {{-1, 0, 0, 0}, true},
        {{-0.999f, std::sqrt(1.0f - 0.999f * 0.999f), 0, 0}, true},
        {{-0.99f, std::sqrt(1.0f - 0.99f * 0.99f), 0, 0}, false},
        {{0, 1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        QvQuaternion q;
        Math::RotationBetween(&q, &x, &c.b);
        if (c.halfTurn) {
            // The half turn takes x to (-1, 0, 0), which is only close to the target of the second
            // row, so the quaternion is checked here and not the turned vector.
            EXPECT_NEAR(q.y, 1.0f, 1e-6f);
            EXPECT_NEAR(q.w, 0.0f, 1e-6f);
            EXPECT_EQ(q.x, 0.0f);
            EXPECT_EQ(q.z, 0.0f);
        } else {
            QvVector4 turned;
            const QvVector from = {1, 0, 0};
            qvQuatRotateVector(&turned, &q, &from);
            EXPECT_NEAR(turned.x, c.b.x, 1e-4f);
            EXPECT_NEAR(turned.y, c.b.y, 1e-4f);
        }
    }
}

TEST(GameAngle, AnglesToRotationDropsTheLowestBit) {
    QvQuaternion a, b;
    Math::AnglesToRotation(&a, 1, 1, 1);
    EXPECT_EQ(a.w, 1.0f);
    EXPECT_EQ(a.x, 0.0f);
    Math::AnglesToRotation(&a, 0x2000, -0x1234, 0x3001);
    // Clearing the lowest bit rounds down, also for negative angles: -0x1233 becomes -0x1234, so
    // both calls must give identical floats.
    Math::AnglesToRotation(&b, 0x2001, -0x1233, 0x3000);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.w, b.w);
    // X first, then Y, then Z: the library's Z*Y*X quaternion.
    QvQuaternion lib;
    qvQuatFromAngles(&lib, 0x2000, -0x1234, 0x3000);
    EXPECT_NEAR(a.x, lib.x, 1e-5f);
    EXPECT_NEAR(a.y, lib.y, 1e-5f);
    EXPECT_NEAR(a.z, lib.z, 1e-5f);
    EXPECT_NEAR(a.w, lib.w, 1e-5f);
}

}  // namespace
