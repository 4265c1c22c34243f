/*
 * Checks the direction and billboard maths with inputs whose results can be worked out by hand.
 * The direction tests compare lengths and angles, in which 16384 is a quarter turn. The billboard
 * tests place an object with a translation matrix, the eye being at the origin, and read the
 * turned axes and the kept position back through Column.
 */
#include "graphics/objects/direction/hy_direction.h"

#include <gtest/gtest.h>

#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/direction/hy_billboard.h"

namespace {

TEST(HyDirection, DirectionToAngles) {
    struct Case {
        float x, y, z;
        QvAngle pitch, yaw;
    } cases[] = {
        {0, 0, 1, 0, 0},      {1, 0, 0, 0, 16384},  {0, 1, 0, -16384, 0},
        {0, -2, 0, 16384, 0}, {0, 0, -1, 0, 32768}, {-3, 0, 0, 0, -16384},
    };
    for (const Case& c : cases) {
        // Started at 7 so that the zeros below prove a write. +Y gives a pitch of -16384, and a
        // half turn of yaw comes out as +32768.
        QvAngleVector out = {7, 7, 7};
        EXPECT_EQ(HyDirectionToAnglesXYZ(&out, c.x, c.y, c.z), c.pitch);
        EXPECT_EQ(out.x, c.pitch) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(out.y, c.yaw) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(out.z, 0);
    }
    const QvVector4 from = {1, 1, 1, 1}, to = {1, 1, 5, 1};
    QvAngleVector out;
    // The first point is the start: from (1, 1, 5) to (1, 1, 1) the direction is (0, 0, -4), hence
    // the half turn.
    HyAnglesBetweenPoints(&out, &to, &from);
    EXPECT_EQ(out.y, 32768);
}

TEST(HyDirection, VectorHelpers) {
    const QvVector4 a = {4, 6, 3, 9}, b = {1, 2, 3, 5};
    QvVector4 d;
    // a - b is (3, 4, 0) with length 5; w is set to 0 and not to 9 - 5 = 4.
    HyVecSub(&d, &a, &b);
    EXPECT_EQ(d.x, 3.0f);
    EXPECT_EQ(d.w, 0.0f);
    EXPECT_FLOAT_EQ(HyVecLength(&d), 5.0f);
    EXPECT_FLOAT_EQ(HyDistance(&a, &b), 5.0f);
    EXPECT_FLOAT_EQ(HyLength3(2, 3, 6), 7.0f);
}

TEST(HyDirection, PointAlong) {
    const QvVector4 from = {1, 2, 3, 0}, to = {1, 2, 13, 0}, same = from;
    QvVector4 out;
    // The offset (0, 0, 10) is scaled to length 4, so z is 3 + 4 = 7.
    HyPointAlong(&out, &from, &to, 4.0f);
    EXPECT_FLOAT_EQ(out.z, 7.0f);
    EXPECT_EQ(out.w, 1.0f);
    HyPointAlong(&out, &from, &to, 0.0f);
    EXPECT_EQ(out.z, 3.0f);
    HyPointAlong(&out, &from, &same, 5.0f);  // no direction: stays put
    EXPECT_EQ(out.x, 1.0f);
    EXPECT_EQ(out.z, 3.0f);
}

QvVector4 Column(const QvMatrix& m, int c) {
    // Matrices are stored by columns: columns 0 to 2 are the axes, and column 3, from element 12,
    // is the position.
    return {m.m[4 * c], m.m[4 * c + 1], m.m[4 * c + 2], 0};
}

void ExpectNear(const QvVector4& v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-5f) << what;
    EXPECT_NEAR(v.y, y, 1e-5f) << what;
    EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

TEST(HyBillboard, FreeTurnsMinusZAlongTheLineOfSightAndKeepsThePosition) {
    QvMatrix in;
    qvMtxTranslation(&in, 3.0f, 4.0f, 0.0f);  // object at (3, 4, 0), axes unturned
    QvMatrix out;
    HyBillboardFree(&out, &in);
    // The object is 5 away, so the Z axis is -t / 5 = (-3/5, -4/5, 0).
    ExpectNear(Column(out, 2), -0.6f, -0.8f, 0.0f, "Z axis faces the eye");
    ExpectNear(Column(out, 3), 3.0f, 4.0f, 0.0f, "position kept");

    // Already facing: the input comes back unchanged.
    QvMatrix facing;
    qvMtxTranslation(&facing, 0.0f, 0.0f, -10.0f);
    HyBillboardFree(&out, &facing);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(out.m[i], facing.m[i]) << i;
}

TEST(HyBillboard, HalfTurnWhenTheAxisPointsAgainstTheTarget) {
    QvMatrix facingAway;
    qvMtxTranslation(&facingAway, 0.0f, 0.0f, 10.0f);  // -Z points at -t
    QvMatrix out;
    // -Z and the target direction are opposite, so their cross product is zero and names no turn
    // axis; the expected half turn about X negates Y and Z.
    HyBillboardFree(&out, &facingAway);
    ExpectNear(Column(out, 2), 0.0f, 0.0f, -1.0f, "flipped about X");
    ExpectNear(Column(out, 1), 0.0f, -1.0f, 0.0f, "flipped about X");
    ExpectNear(Column(out, 0), 1.0f, 0.0f, 0.0f, "X kept");
}

TEST(HyBillboard, YTurnsOnlyAboutTheVertical) {
    QvMatrix in;
    qvMtxTranslation(&in, 5.0f, 7.0f, -5.0f);
    QvMatrix out;
    HyBillboardY(&out, &in);
    // The X axis ends square to the horizontal line of sight (5, 0, -5).
    const QvVector4 x = Column(out, 0);
    // Dot product of the X axis with (5, 0, -5); the height 7 must not influence it.
    EXPECT_NEAR(x.x * 5.0f - x.z * 5.0f, 0.0f, 1e-5f);
    EXPECT_NEAR(x.y, 0.0f, 1e-6f);
    ExpectNear(Column(out, 1), 0.0f, 1.0f, 0.0f, "Y kept");
    ExpectNear(Column(out, 3), 5.0f, 7.0f, -5.0f, "position kept");
}

TEST(HyBillboard, XTurnsOnlyAboutTheHorizontal) {
    QvMatrix in;
    qvMtxTranslation(&in, 2.0f, 5.0f, -5.0f);
    QvMatrix out;
    HyBillboardX(&out, &in);
    const QvVector4 y = Column(out, 1);
    EXPECT_NEAR(y.y * 5.0f - y.z * 5.0f, 0.0f, 1e-5f);  // square to (0, 5, -5)
    EXPECT_NEAR(y.x, 0.0f, 1e-6f);
    ExpectNear(Column(out, 0), 1.0f, 0.0f, 0.0f, "X kept");
    ExpectNear(Column(out, 3), 2.0f, 5.0f, -5.0f, "position kept");
}

TEST(HyBillboard, TheUnbuiltBillboardLeavesItsOutputAlone) {
    QvMatrix in = kQvMtxIdentity, out;
    for (float& f : out.m) f = 3.0f;
    HyBillboardZ(&out, &in);
    for (float f : out.m) EXPECT_EQ(f, 3.0f);
}

}  // namespace
