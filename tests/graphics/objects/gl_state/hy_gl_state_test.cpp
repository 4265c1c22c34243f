// The GL state cache: defaults, setters and their valid bits, the fog-range
// formula, and both apply groups against the drawing core and OpenGL.
#include "graphics/objects/gl_state/hy_gl_state.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>

#include "graphics/lib/draw/qv_tex_state.h"
#include "graphics/lib/view/qv_fog.h"
#include "graphics/lib/view/qv_light_slots.h"
#include "tests/graphics/objects/gl_state/render_state_gl_test.h"

namespace {

// The general group is an array of 32-bit words, some of which hold floats. Copying the bytes
// reads such a word without converting the integer or breaking the aliasing rules.
float Word(int index) {
    float f;
    std::memcpy(&f, &HyGLStateGetGeneral()[index], 4);
    return f;
}

bool GeneralValid() { return HyGLStateIsValid(HY_GL_STATE_GENERAL_VALID) == 1; }

// Initialises the cache and marks both groups valid without applying.
void FreshValidCache() {
    // Init comes first because it leaves both groups invalid. With both marked valid by hand, a
    // cleared bit can be traced to the setter called next.
    HyGLStateInit();
    HyGLStateSetValid(HY_GL_STATE_GENERAL_VALID | HY_GL_STATE_LIGHTS_VALID);
}

}  // namespace

TEST(HyGLState, InitWritesTheDefaultsAndLeavesBothGroupsInvalid) {
    // Two values are dirtied first, so that Init is seen to overwrite them and not just to find
    // them zero.
    HyGLStateSetOffset(4, 1.0f, 2.0f);
    HyGLStateEnableLight(3, 1);
    HyGLStateInit();
    const uint32_t* g = HyGLStateGetGeneral();
    EXPECT_EQ(HyGLStateGetValidity(), 0u);
    // Stages take two words each, u then v, so the offset of stage 4 starts at word 8.
    EXPECT_EQ(Word(HY_GLS_OFFSETS + 8), 0.0f);
    EXPECT_EQ(g[HY_GLS_FOG_ON], 0u);
    EXPECT_EQ(g[HY_GLS_FOG_COLOUR], 0xFFFFFFu);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g[HY_GLS_DEPTH_WRITE + i], 1u);
        EXPECT_EQ(g[HY_GLS_DEPTH_TEST + i], 1u);
    }
    EXPECT_FLOAT_EQ(Word(HY_GLS_FOG_START), 0.0f);
    EXPECT_FLOAT_EQ(Word(HY_GLS_FOG_END), 1000.0f);
    // Matches the second row of the range table below: (0.5 - 0) / (1000 - 0) = 0.0005.
    EXPECT_FLOAT_EQ(Word(HY_GLS_FOG_SCALE), 0.0005f);
    EXPECT_EQ(g[HY_GLS_STENCIL_FUNC], 7u);
    EXPECT_EQ(g[HY_GLS_STENCIL_OP], 0u);
    EXPECT_EQ(g[HY_GLS_STENCIL_REF], 0u);
    EXPECT_EQ(g[HY_GLS_STENCIL_MASK], 255u);
    EXPECT_EQ(HyGLStateLightEnabled(3), 0u);
}

// Near and far come in as negative z and are stored as distances. In the third row the scale is (1
// - 0.5) / (110 - 10) = 0.005 and 0.5 / 0.005 = 100, which gives a start of 10 - 100 = -90 and an
// end of 110 + 100 = 210. Without a usable range or value difference the scale is 1 and the
// distances stand as given.
TEST(HyGLState, FogRangeFormula) {
    struct Case {
        float near, far, a, b;
        float start, end, scale;
    };
    const Case cases[] = {
        {-1.0f, -65536.0f, 0.0f, 1.0f, 1.0f, 65536.0f, 1.0f / 65535.0f},
        {0.0f, 1000.0f, 0.0f, 0.5f, 0.0f, 1000.0f, 0.0005f},
        {-10.0f, -110.0f, 0.5f, 1.0f, -90.0f, 210.0f, 0.005f},
        {-5.0f, -5.0f, 0.0f, 1.0f, 5.0f, 5.0f, 1.0f},     // no range
        {-100.0f, -1.0f, 0.0f, 1.0f, 100.0f, 1.0f, 1.0f},  // far nearer than near
        // Equal values would divide by a zero scale: the range stands as given.
        {-1.0f, -65536.0f, 0.0f, 0.0f, 1.0f, 65536.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.near << " " << c.far << " " << c.a << " " << c.b);
        FreshValidCache();
        HyGLStateSetFogRange(c.near, c.far, c.a, c.b);
        // The setter clears the valid bit even in the rows that fall back to a scale of 1.
        EXPECT_FALSE(GeneralValid());
        EXPECT_FLOAT_EQ(Word(HY_GLS_FOG_START), c.start);
        EXPECT_FLOAT_EQ(Word(HY_GLS_FOG_END), c.end);
        EXPECT_FLOAT_EQ(Word(HY_GLS_FOG_SCALE), c.scale);
    }
}

TEST(HyGLState, SettersStoreTheirValuesAndClearOnlyTheirGroup) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*set)();
        // Not all setters compare first: the same fog colour clears the group, while fog off when
        // already off and zero offsets on zero leave it valid. Indices past the end, stage 20,
        // depth word 3 and light 11, change nothing.
        bool generalCleared, lightsCleared;
    };
    const Case cases[] = {
        {"fog on while off", [] { HyGLStateFogOn(); }, true, false},
        {"fog off while off", [] { HyGLStateFogOff(); }, false, false},
        {"same fog colour", [] { HyGLStateSetFogColour(255, 255, 255); }, true, false},
        {"stencil ref", [] { HyGLStateSetStencilRef(3); }, true, false},
        {"zero offsets on zero", [] { HyGLStateSetAllOffsets(0.0f, 0.0f); }, false, false},
        {"one zero offset on zero", [] { HyGLStateSetOffset(7, 0.0f, 0.0f); }, false, false},
        {"one offset", [] { HyGLStateSetOffset(7, 0.5f, 0.0f); }, true, false},
        {"offset past the stages", [] { HyGLStateSetOffset(20, 0.5f, 0.0f); }, false, false},
        {"all offsets", [] { HyGLStateSetAllOffsets(0.0f, 0.25f); }, true, false},
        {"depth word past the three", [] { HyGLStateSetDepthWord(3, 0); }, false, false},
        {"light record", [] { HyGLStateSetLight(5, nullptr); }, false, true},
        {"light enable", [] { HyGLStateEnableLight(10, 1); }, false, true},
        {"light past the eleven", [] { HyGLStateEnableLight(11, 1); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored for each row, because a group cleared by the row before would hide what this
        // setter does.
        FreshValidCache();
        c.set();
        EXPECT_EQ(HyGLStateIsValid(HY_GL_STATE_GENERAL_VALID), c.generalCleared ? 0 : 1);
        EXPECT_EQ(HyGLStateIsValid(HY_GL_STATE_LIGHTS_VALID), c.lightsCleared ? 0 : 1);
    }

    HyGLStateInit();
    HyGLStateSetOffset(7, 0.5f, 0.75f);
    EXPECT_EQ(Word(HY_GLS_OFFSETS + 14), 0.5f);
    EXPECT_EQ(Word(HY_GLS_OFFSETS + 15), 0.75f);
    // 0.5 * 255 = 127.5 is cut to 0x7F, 2.0 is limited to 0xFF and -1.0 to 0. Red takes the
    // highest of the three bytes.
    const float colour[3] = {0.5f, 2.0f, -1.0f};
    HyGLStateSetFogColourF(colour);
    const uint32_t* g = HyGLStateGetGeneral();
    EXPECT_EQ(g[HY_GLS_FOG_COLOUR], 0x7FFF00u);  // truncated, and kept within a byte
    // The arguments switch writing off, so the stored words are their inverse: 1 and 5 store 0,
    // and 0 stores 1. HyGLStateSetDepthWord inverts in the same way, whereas the depth-test setter
    // stores 1 for any non-zero argument.
    HyGLStateSetDepthWriteOff(1, 0, 5);
    EXPECT_EQ(g[HY_GLS_DEPTH_WRITE + 0], 0u);
    EXPECT_EQ(g[HY_GLS_DEPTH_WRITE + 1], 1u);
    EXPECT_EQ(g[HY_GLS_DEPTH_WRITE + 2], 0u);
    HyGLStateSetDepthWord(1, 1);
    EXPECT_EQ(g[HY_GLS_DEPTH_WRITE + 1], 0u);
    HyGLStateSetDepthTest(0, 9, 1);
    EXPECT_EQ(g[HY_GLS_DEPTH_TEST + 0], 0u);
    EXPECT_EQ(g[HY_GLS_DEPTH_TEST + 1], 1u);
    // Bits the cache does not own are cut off: bit 11 stays in the low half, bits 10 to 25 in the
    // high half.
    HyGLStateSetExtraMask(0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(g[HY_GLS_EXTRA_LOW], 0x800u);
    EXPECT_EQ(g[HY_GLS_EXTRA_HIGH], 0x03FFFC00u);
    // 0x185 & 0x7F = 5.
    HyGLStateSetSevenBit(0x185);
    EXPECT_EQ(g[HY_GLS_SEVEN_BIT], 5u);
    // The enable word is stored as given, not reduced to 0 or 1. A light index out of range reads
    // as 0.
    HyGLStateEnableLight(4, 2);
    EXPECT_EQ(HyGLStateLightEnabled(4), 2u);
    EXPECT_EQ(HyGLStateLightEnabled(-1), 0u);
    // The cache is global, so the defaults are put back for the tests that follow.
    HyGLStateInit();
}

namespace {

// Both groups applied once from the defaults before each test.
class HyGLStateApplyTest : public RenderStateGlTest {
protected:
    void SetUp() override {
        RenderStateGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Brings the drawing core and GL in line with the defaults and marks both groups valid, so
        // later applies send what the test itself changed.
        HyGLStateApply();
    }
};

}  // namespace

TEST_F(HyGLStateApplyTest, FogIsSentOncePerInvalidation) {
    HyGLStateFogOn();
    HyGLStateSetFogRange(-1.0f, -65536.0f, 0.0f, 1.0f);
    HyGLStateSetFogColour(0, 128, 255);
    HyGLStateApply();
    EXPECT_EQ(qvFogGetMode(), 1);
    EXPECT_FLOAT_EQ(qvFogSettings()->start, 1.0f);
    EXPECT_FLOAT_EQ(qvFogSettings()->end, 65536.0f);
    // The scale computed by the range setter arrives as the density: 1 / (65536 - 1).
    EXPECT_FLOAT_EQ(qvFogSettings()->density, 1.0f / 65535.0f);
    float colour[4];
    glGetFloatv(GL_FOG_COLOR, colour);
    EXPECT_NEAR(colour[1], 128.0f / 255.0f, 1e-6);
    // An apply sets both valid bits again, which is what lets the next one skip its work.
    EXPECT_EQ(HyGLStateGetValidity(), HY_GL_STATE_GENERAL_VALID | HY_GL_STATE_LIGHTS_VALID);

    // Changed behind the cache's back: a second apply sends nothing.
    qvFogSetLinear(5.0f, 6.0f);
    HyGLStateApply();
    EXPECT_FLOAT_EQ(qvFogSettings()->start, 5.0f);
    // The same colour again invalidates the group: sent again.
    HyGLStateSetFogColour(0, 128, 255);
    HyGLStateApply();
    EXPECT_FLOAT_EQ(qvFogSettings()->start, 1.0f);
    // A draw context's reset before its pass does the same.
    qvFogSetLinear(5.0f, 6.0f);
    // The fog values in the cache are unchanged; clearing the valid bits alone makes the next
    // apply send them again.
    HyGLStateReset();
    HyGLStateApply();
    EXPECT_FLOAT_EQ(qvFogSettings()->start, 1.0f);
}

TEST_F(HyGLStateApplyTest, StencilCodesMapToGLFunctionsAndOperations) {
    const GLenum functions[] = {GL_NEVER,  GL_LESS,     GL_LEQUAL, GL_GREATER, GL_GEQUAL,
                                GL_EQUAL,  GL_NOTEQUAL, GL_ALWAYS, GL_ALWAYS,  GL_ALWAYS};
    const GLenum passes[] = {GL_KEEP, GL_INCR, GL_DECR, GL_REPLACE, GL_KEEP, GL_KEEP};
    // The code is the index into both tables. Function codes 8 and 9 lie past the named ones and
    // fall back to GL_ALWAYS, and operations 4, 5 and -1 to GL_KEEP. Only the operation for a
    // passed depth test varies; the two failure operations stay GL_KEEP.
    for (int code = 0; code < 10; ++code) {
        SCOPED_TRACE(code);
        HyGLStateSetStencilFunc(code);
        HyGLStateSetStencilOp(code < 6 ? code : -1);
        HyGLStateSetStencilRef(code + 1);  // clamped by GL without a stencil buffer
        HyGLStateSetStencilMask(0x0F);
        HyGLStateApply();
        EXPECT_EQ(GLenum(Get(GL_STENCIL_FUNC)), functions[code]);
        EXPECT_EQ(GLenum(Get(GL_STENCIL_PASS_DEPTH_PASS)), code < 6 ? passes[code] : GL_KEEP);
        EXPECT_EQ(GLenum(Get(GL_STENCIL_FAIL)), GLenum(GL_KEEP));
        EXPECT_EQ(GLenum(Get(GL_STENCIL_PASS_DEPTH_FAIL)), GLenum(GL_KEEP));
        EXPECT_EQ(Get(GL_STENCIL_VALUE_MASK), 0x0F);
    }
}

TEST_F(HyGLStateApplyTest, OffsetsTexCoordValueExtraAndSevenBitGoToTheShaderMask) {
    HyShaderMaskSet(0, 0, 0x1, 0x1);  // bits the cache does not own stay
    HyGLStateSetOffset(2, 0.25f, 0.5f);
    HyGLStateSetTexCoordValue(0.75f);
    HyGLStateSetExtraMask(0xFFFFFFFFu, 0xFFFFFFFFu);
    HyGLStateSetSevenBit(5);
    HyGLStateApply();
    // Bit 0 was there before, 0x800 is the extra mask, and bits 28 and 26 come from the offset and
    // the texture coordinate value. In the high half the seven-bit value sits from bit 2 up, so 5
    // adds 0x14.
    EXPECT_EQ(Low(), 0x1u | 1u << 28 | 1u << 26 | 0x800u);
    EXPECT_EQ(High(), 0x1u | 0x03FFFC00u | 5u << 2);
    const QvTexState* ts = qvTexStateCurrent();
    EXPECT_EQ(ts->roleOffsets[2].mode, 2);
    EXPECT_EQ(ts->roleOffsets[2].u, 0.25f);
    EXPECT_EQ(ts->roleOffsets[2].v, 0.5f);
    // Stage 19 was left at zero and is still sent with mode 2: one set offset brings the others
    // along.
    EXPECT_EQ(ts->roleOffsets[19].mode, 2);
    EXPECT_EQ(ts->roleOffsets[19].u, 0.0f);
    EXPECT_EQ(ts->roleLods[11].mode, 2);
    EXPECT_EQ(ts->roleLods[11].value, 0.75f);

    // All back to zero: every contribution is withdrawn.
    HyGLStateSetOffset(2, 0.0f, 0.0f);
    HyGLStateSetTexCoordValue(0.0f);
    HyGLStateSetExtraMask(0, 0);
    HyGLStateSetSevenBit(0);
    HyGLStateApply();
    // Bit 0 remains in both halves, so the apply removes its own bits and does not write the whole
    // mask.
    EXPECT_EQ(Low(), 0x1u);
    EXPECT_EQ(High(), 0x1u);
}

TEST_F(HyGLStateApplyTest, LightGroupLoadsEnabledRecordsOnly) {
    QvLight ambient1 = qvLightMakeAmbient(0.1f, 0.2f, 0.3f, 1.0f);
    QvLight ambient2 = qvLightMakeAmbient(0.2f, 0.2f, 0.2f, 1.0f);
    QvLight parallel = qvLightMakeDirectional(0.0f, -1.0f, 0.0f, 1, 0.5f, 0.25f, 1, 0, 0, 0, 0);
    QvLight point = qvLightMakePoint(1, 2, 3, 10, 20, 1, 1, 1, 1, 0, 0, 0, 0);
    QvLight spot = qvLightMakePoint(0, 5, 0, 1, 9, 1, 1, 1, 1, 0, 0, 0, 0);
    // Turns a point record into a spot by changing its type and adding the two angles.
    spot.typeWord = QV_LIGHT_SPOT;
    spot.spotA = 0x800;
    spot.spotB = 0x1000;
    HyGLStateSetLight(1, &ambient1);
    HyGLStateSetLight(2, &ambient2);
    HyGLStateSetLight(3, &parallel);
    HyGLStateSetLight(4, &point);
    HyGLStateSetLight(5, &spot);
    HyGLStateEnableLight(1, 1);
    HyGLStateEnableLight(2, 1);
    HyGLStateEnableLight(3, 1);
    HyGLStateEnableLight(4, 2);  // only exactly 1 enables
    HyGLStateEnableLight(5, 1);
    HyGLStateApply();
    EXPECT_EQ(HyGLStateIsValid(HY_GL_STATE_LIGHTS_VALID), 1);

    const QvLightState* ls = qvLightStateCurrent();
    // Enabled ambient records are added up rather than replacing each other: 0.1 + 0.2 in red, 0.2
    // + 0.2 in green, 0.3 + 0.2 in blue.
    EXPECT_FLOAT_EQ(ls->ambient[0], 0.3f);  // record 2 plus record 1
    EXPECT_FLOAT_EQ(ls->ambient[1], 0.4f);
    EXPECT_FLOAT_EQ(ls->ambient[2], 0.5f);
    EXPECT_EQ(ls->parallelCount, 1);
    EXPECT_EQ(ls->pointCount, 0);
    EXPECT_EQ(ls->spotCount, 1);
    // Slots keep the position of their record, with record 3 in slot 0 and record 5 in slot 2, so
    // the point light that is not enabled leaves slot 1 unused.
    EXPECT_EQ(ls->slots[0].type, uint32_t(QV_LIGHTTYPE_PARALLEL));
    EXPECT_FLOAT_EQ(ls->slots[0].direction[1], -1.0f);  // the record holds it negated
    EXPECT_FLOAT_EQ(ls->slots[0].diffuse[1], 0.5f);
    EXPECT_EQ(ls->slots[1].enabled, 0);
    EXPECT_EQ(ls->slots[2].type, uint32_t(QV_LIGHTTYPE_SPOT));
    EXPECT_EQ(ls->slots[2].outerAngle, 0x1000);
    EXPECT_FLOAT_EQ(ls->slots[2].outerDist, 9.0f);
    EXPECT_EQ(ls->slots[3].enabled, 0);
    // GL lights are handed out without gaps, unlike the slots: the spot in slot 2 becomes
    // GL_LIGHT1.
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));  // parallel, then spot
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));

    // Switching the parallel light off reaches GL at the next apply only.
    HyGLStateEnableLight(3, 0);
    HyGLStateApply();
    EXPECT_EQ(qvLightStateCurrent()->parallelCount, 0);
    // With the parallel light gone, the spot is the one light left and needs just GL_LIGHT0, so
    // GL_LIGHT1 must be switched off.
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
}
