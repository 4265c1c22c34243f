/*
 * Checks the eight light slots and the fog settings, first as plain data and then through the
 * OpenGL state they produce. Slot setters change the state returned by qvLightStateCurrent, and
 * qvLightApplyAll turns the enabled slots into numbered GL lights and fall-off tables. That state
 * is shared between tests, so the fixture resets it before and after each one. The GL tests need a
 * window, and the last one draws a quad and compares its pixels.
 */
#include "graphics/lib/view/qv_light_slots.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "graphics/lib/view/qv_fog.h"
#include "graphics/lib/view/qv_view.h"
#include "tests/graphics/lib/gl/glx_test_window.h"
#include "tests/graphics/lib/gl/picture_check.h"

namespace {

const float kWhite[4] = {1, 1, 1, 1};

class QvLightSlotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvLightResetAll();
        qvLightSetViewMatrix(nullptr);
    }
    void TearDown() override { qvLightResetAll(); }
};

// Slot setters and data loading, no GL.

TEST_F(QvLightSlotsTest, IndexesOfEightOrMoreAreIgnored) {
    QvLightState before;
    std::memcpy(&before, qvLightStateCurrent(), sizeof before);
    QvLightData data{};
    const QvVector up = {0, 1, 0};
    qvLightDataParallel(&data, kWhite, 1.0f, &up);
    // The index is signed, so -1 also has to be rejected; a check for values below 8 alone would
    // let it write in front of the slots.
    for (int32_t index : {8, 9, -1, 1000}) {
        qvLightSetSlot(index, 1);
        qvLightSetType(index, 2);
        qvLightSetDirection(index, 1, 2, 3);
        qvLightSetCone(index, 1, 2);
        qvLightSetRange(index, 1, 2);
        qvLightSetRotation(index, 1, 2, 3, 4);
        qvLightSetFromData(index, &data, 1);
    }
    EXPECT_EQ(0, std::memcmp(&before, qvLightStateCurrent(), sizeof before));
}

TEST_F(QvLightSlotsTest, DataFillsTheSlotByType) {
    QvLightData d{};
    const float colour[4] = {0.5f, 0.25f, 1.0f, 0.1f};
    const QvVector position = {1, 2, 3};
    const QvAngle angles[3] = {0x4000, 0, 0};
    // A non-zero ambient beforehand lets the later check for 0 prove that loading the data
    // overwrites it.
    qvLightSetAmbientColor(3, 1, 1, 1);
    qvLightDataSpotRot(&d, colour, 2.0f, &position, 4, angles, 0x1000, 0x2000, 2.0f, 10.0f);
    // The top bit is set on purpose: the slot must end up with the bare type.
    qvLightSetFromData(3, &d, QV_LIGHTTYPE_SPOT_ROT | 0x80000000u);
    const QvLightSlot& s = qvLightStateCurrent()->slots[3];
    EXPECT_EQ(s.type, uint32_t(QV_LIGHTTYPE_SPOT_ROT));
    EXPECT_FLOAT_EQ(s.intensity, 2.0f);
    EXPECT_EQ(s.diffuse[1], 0.25f);
    EXPECT_EQ(s.specular[2], 1.0f);
    EXPECT_EQ(s.diffuse[3], 1.0f);  // alpha of the data is not read
    EXPECT_EQ(s.ambient[0], 0.0f);
    EXPECT_EQ(s.position[2], 3.0f);
    EXPECT_EQ(s.position[3], 1.0f);
    // Order 4: (-sb ca, sa, -cb ca) with a a quarter turn: straight up.
    EXPECT_NEAR(s.direction[0], 0.0f, 1e-6f);
    EXPECT_NEAR(s.direction[1], 1.0f, 1e-6f);
    EXPECT_NEAR(s.direction[2], 0.0f, 1e-6f);
    // The wider cone angle sets the cutoff: 0x2000 of 0x10000 is 45 degrees.
    EXPECT_FLOAT_EQ(s.spotCutoff, 45.0f);
    EXPECT_EQ(s.spotExponent, 0.0f);
    // The quadratic term comes from the near range value 2: 1 / (2 x 2) = 0.25.
    EXPECT_FLOAT_EQ(s.attenuation[2], 0.25f);

    EXPECT_EQ(qvLightDataSize(1), 36);
    EXPECT_EQ(qvLightDataSize(2), 44);
    EXPECT_EQ(qvLightDataSize(4), 64);
    EXPECT_EQ(qvLightDataSize(16), 64);
    EXPECT_EQ(qvLightDataSize(8), 68);
    EXPECT_EQ(qvLightDataSize(32), 68);
    EXPECT_EQ(qvLightDataSize(0x10000), 100);

    // An unknown type stores only the type.
    qvLightSetFromData(4, &d, 3);
    EXPECT_EQ(qvLightStateCurrent()->slots[4].type, 3u);
    // The data holds intensity 2, so 1 shows that the slot kept its reset value.
    EXPECT_EQ(qvLightStateCurrent()->slots[4].intensity, 1.0f);
}

// GL set-up under the virtual X server.

class QvLightApplyTest : public QvLightSlotsTest {
protected:
    // Being a member, the window is created before SetUp runs and lasts until after TearDown.
    GlxTestWindow window_{64, 64};
};

QvVector4 LightVec(GLenum light, GLenum name) {
    // The fill value exposes a query that fails and writes nothing. Single-valued parameters such
    // as the cutoff change x alone.
    QvVector4 v{-7, -7, -7, -7};
    glGetLightfv(light, name, &v.x);
    return v;
}

void EnableParallel(int32_t slot, float x, float y, float z) {
    qvLightSetType(slot, QV_LIGHTTYPE_PARALLEL);
    qvLightSetDirection(slot, x, y, z);
    qvLightSetSlot(slot, 1);
}

TEST_F(QvLightApplyTest, FiveParallelLightsUseFour) {
    REQUIRE_GLX_WINDOW(window_);
    // All eight lights start enabled, so the check below proves that applying also switches off
    // the ones not in use.
    for (int32_t i = 0; i < 8; ++i) glEnable(GLenum(GL_LIGHT0 + i));
    for (int32_t i = 0; i < 5; ++i) EnableParallel(i, 0, -1, 0);
    qvLightApplyAll();
    const QvLightState* st = qvLightStateCurrent();
    EXPECT_EQ(st->parallelCount, 4);
    EXPECT_EQ(st->slots[4].enabled, 0);
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(glIsEnabled(GLenum(GL_LIGHT0 + i)), i < 4) << i;
    // A downward parallel light shines from above.
    const QvVector4 p = LightVec(GL_LIGHT0, GL_POSITION);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 1.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(p.w, 0.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(QvLightApplyTest, NumberingByKindAndFallOffTables) {
    REQUIRE_GLX_WINDOW(window_);
    // Slot 0 point, 1 parallel, 2 spot, 3 raw, 4 spot.
    qvLightSetType(0, QV_LIGHTTYPE_POINT);
    qvLightSetPosition(0, 1, 2, 3);
    qvLightSetRange(0, 2, 10);
    EnableParallel(1, 0, 0, -1);
    qvLightSetType(2, QV_LIGHTTYPE_SPOT);
    qvLightSetPosition(2, 0, 5, 0);
    qvLightSetTarget(2, 0, 0, 0);
    qvLightSetCone(2, 0x1000, 0x2000);
    qvLightSetRange(2, 1, 3);
    qvLightSetType(3, QV_LIGHTTYPE_RAW);
    qvLightSetPosition(3, 7, 7, 7);
    qvLightSetSpot(3, 5, 30);
    qvLightSetType(4, QV_LIGHTTYPE_SPOT);
    qvLightSetCone(4, 0x2000, 0x2000);
    for (int32_t i = 0; i < 5; ++i) qvLightSetSlot(i, 1);
    qvLightSetIntensity(0, 0.5f);
    qvLightSetDiffuse(0, 1.0f, 0.8f, 0.6f);
    qvLightSetDiffuseAlpha(0, 0.4f);
    qvLightApplyAll();

    // GL lights are numbered by kind, then by slot: parallel slot 1 is light 0, point slot 0 is
    // light 1, spot slots 2 and 4 are lights 2 and 3, and raw slot 3 is light 4.
    const QvLightState* st = qvLightStateCurrent();
    EXPECT_EQ(st->parallelCount, 1);
    EXPECT_EQ(st->pointCount, 1);
    EXPECT_EQ(st->spotCount, 2);
    EXPECT_EQ(LightVec(GL_LIGHT0, GL_POSITION).z, 1.0f);  // the parallel light
    EXPECT_EQ(LightVec(GL_LIGHT1, GL_POSITION).y, 2.0f);  // the point light
    EXPECT_EQ(LightVec(GL_LIGHT2, GL_POSITION).y, 5.0f);  // the spots, in slot order
    // From (0, 5, 0) to the target at the origin the direction is (0, -5, 0), normalised to (0,
    // -1, 0).
    const QvVector4 spotDirection = LightVec(GL_LIGHT2, GL_SPOT_DIRECTION);
    EXPECT_FLOAT_EQ(spotDirection.y, -1.0f);
    EXPECT_EQ(LightVec(GL_LIGHT4, GL_POSITION).x, 7.0f);  // the raw light last
    EXPECT_EQ(LightVec(GL_LIGHT4, GL_SPOT_CUTOFF).x, 30.0f);
    // A cutoff of 180 is how GL marks a light without a cone.
    EXPECT_EQ(LightVec(GL_LIGHT1, GL_SPOT_CUTOFF).x, 180.0f);
    EXPECT_FLOAT_EQ(LightVec(GL_LIGHT1, GL_QUADRATIC_ATTENUATION).x, 0.25f);
    EXPECT_EQ(LightVec(GL_LIGHT0, GL_QUADRATIC_ATTENUATION).x, 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT4));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT5));

    // Intensity 0.5 halves the colours but not their alpha.
    const QvVector4 diffuse = LightVec(GL_LIGHT1, GL_DIFFUSE);
    EXPECT_FLOAT_EQ(diffuse.x, 0.5f);
    EXPECT_FLOAT_EQ(diffuse.y, 0.4f);
    EXPECT_FLOAT_EQ(diffuse.z, 0.3f);
    EXPECT_FLOAT_EQ(diffuse.w, 0.4f);
    EXPECT_FLOAT_EQ(LightVec(GL_LIGHT1, GL_AMBIENT).w, 1.0f);

    EXPECT_EQ(st->pointEnd[0], 10.0f);
    // The scale is 1 / (end - start): 1 / (10 - 2) = 0.125 for the point light and 1 / (3 - 1) =
    // 0.5 for the spot.
    EXPECT_FLOAT_EQ(st->pointScale[0], 0.125f);
    EXPECT_EQ(st->spotEnd[0], 3.0f);
    EXPECT_FLOAT_EQ(st->spotScale[0], 0.5f);
    const double c45 = std::cos(M_PI / 4), c22 = std::cos(M_PI / 8);
    // The cone angles are 22.5 and 45 degrees, so the scale is 1 / (0.7071 - 0.9239), about -4.61.
    // It is negative because the cosine falls as the angle grows.
    EXPECT_NEAR(st->spotAngleScale[0], 1.0 / (c45 - c22), 1e-2);
    // Equal angles would divide by zero, so a large finite value of the same sign stands in.
    EXPECT_EQ(st->spotAngleScale[1], -1e12f);  // equal cone angles
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(QvLightApplyTest, FogSwitchAndParkedRange) {
    REQUIRE_GLX_WINDOW(window_);
    const QvView saved = *qvViewCurrent();
    qvViewSetNearFar(1.0f, 10000.0f);
    qvFogSetLinear(5.0f, 50.0f);
    qvFogEnable(1);
    float v = 0;
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    glGetFloatv(GL_FOG_END, &v);
    EXPECT_EQ(v, 50.0f);
    qvFogEnable(0);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    glGetFloatv(GL_FOG_START, &v);
    // With fog off, the range is parked at the far plane and one unit beyond. The linear factor
    // (10001 - z) / 1 is then at least 1 for z up to 10000, which means no fog.
    EXPECT_EQ(v, 10000.0f);
    glGetFloatv(GL_FOG_END, &v);
    EXPECT_EQ(v, 10001.0f);
    glGetFloatv(GL_FOG_DENSITY, &v);
    EXPECT_EQ(v, 0.0f);
    qvFogSetExp2(0.25f);
    GLint mode = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(mode, GL_EXP2);
    EXPECT_EQ(qvFogSettings()->density, 0.25f);
    *qvViewCurrent() = saved;
    // The fog settings are not part of the saved view, so they are put back separately.
    qvFogSetLinear(0.0f, 1.0f);
    qvFogSetDensity(1.0f);
}

// One applied parallel light on a quad facing it, then linear fog: the
// material's diffuse 0.8 times the light (1, 0.5, 0.25), half of it fogged
// to blue at eye distance 1 of the range 0..2.
TEST_F(QvLightApplyTest, LitAndFoggedQuadPicture) {
    REQUIRE_GLX_WINDOW(window_);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, 0.5, 10);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // Global ambient light would add to the diffuse term and spoil the expected colour.
    qvLightSetAmbient(0, 0, 0);
    EnableParallel(0, 0, 0, -1);
    qvLightSetDiffuseSpecular(0, 1.0f, 0.5f, 0.25f);
    qvLightApplyAll();
    glEnable(GL_LIGHTING);
    const float black[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    qvFogSetColor(0, 0, 1);
    qvFogSetLinear(0.0f, 2.0f);
    qvFogEnable(1);

    glBegin(GL_QUADS);
    // The normal points straight back along the light direction, so the diffuse factor is 1.
    glNormal3f(0, 0, 1);
    glVertex3f(-1, -1, -1);
    glVertex3f(1, -1, -1);
    glVertex3f(1, 1, -1);
    glVertex3f(-1, 1, -1);
    glEnd();
    glFinish();
    // The lit colour is (0.8, 0.4, 0.2) and the fog factor (2 - 1) / 2 = 0.5. Mixed with blue this
    // gives (0.4, 0.2, 0.6), or 102, 51, 153 in bytes.
    EXPECT_TRUE(PictureMatchesColour({8, 8, 48, 48}, 102, 51, 153, 3));

    glDisable(GL_LIGHTING);
    qvFogEnable(0);
    qvFogSetLinear(0.0f, 1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
