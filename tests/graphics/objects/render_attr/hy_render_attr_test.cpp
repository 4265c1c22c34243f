// Render attributes: defaults and flag edits, the render-state words, and
// the ten apply groups against the GL state cache, the drawing core and the
// shader mask.
#include "graphics/objects/render_attr/hy_render_attr.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>

#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/draw/qv_prim_internal.h"
#include "graphics/lib/draw/qv_tex_state.h"
#include "graphics/objects/gl_state/hy_gl_state.h"
#include "graphics/objects/draw_context/hy_proj_unit.h"
#include "graphics/objects/render_attr/hy_render_state.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/graphics/objects/gl_state/render_state_gl_test.h"

namespace {

// Makes a record with the defaults set over a known byte pattern, so a field that SetDefaults does
// not write can be recognised.
HyRenderAttr Defaults() {
    HyRenderAttr a;
    // Without the fill, an unwritten field would hold whatever was on the stack and the check for
    // it would mean nothing.
    std::memset(&a, 0xAB, sizeof a);
    a.SetDefaults();
    return a;
}

// The cache keeps floats as raw bits in 32-bit words. The bytes are copied because a cast would
// convert the integer value, and reading through a float pointer would break the aliasing rules.
float GeneralFloat(int word) {
    float f;
    std::memcpy(&f, &HyGLStateGetGeneral()[word], 4);
    return f;
}

}  // namespace

TEST(HyRenderAttr, DefaultsLeaveTheStageValuesAndSetEveryOtherField) {
    const HyRenderAttr a = Defaults();
    // One word of the same fill, 0xABABABAB, to compare with the four stage words.
    uint32_t untouched;
    std::memset(&untouched, 0xAB, 4);
    uint32_t stage[4];
    std::memcpy(stage, a.colour, 16);
    for (uint32_t w : stage) EXPECT_EQ(w, untouched);
    EXPECT_EQ(a.flags, 0u);
    EXPECT_EQ(a.lineWidth, 0.5f);
    EXPECT_EQ(a.commandColour, 0xFFFFFFFFu);
    EXPECT_EQ(a.fogFar, -65536.0f);
    EXPECT_EQ(a.fogNear, -1.0f);
    EXPECT_EQ(a.fogColour, 0xFFFFFFFFu);
    EXPECT_EQ(a.priority, 127);
    EXPECT_EQ(a.depthWriteOffOpaque, 0);
    // By default the opaque pass writes depth and the translucent pass does not, while both passes
    // test it.
    EXPECT_EQ(a.depthWriteOffTranslucent, 1);
    EXPECT_EQ(a.depthTestOpaque, 1);
    EXPECT_EQ(a.depthTestTranslucent, 1);
    EXPECT_EQ(a.depthStateOff, 0);
    EXPECT_EQ(a.blendMode, 3);
    EXPECT_EQ(a.secondMode, 7);
    EXPECT_EQ(a.stencilFunc, 7);
    EXPECT_EQ(a.stencilMask, 255);
}

TEST(HyRenderAttr, SetFlagsAndsTheMaskThenOrsTheBits) {
    HyRenderAttr a = Defaults();
    a.flags = 0xFFFFFFFFu;
    // Clearing the fog flag from all ones leaves 0xFFFFFFBF, so the flag is bit 6, value 0x40.
    EXPECT_EQ(a.SetFlags(~HY_ATTR_FOG, 0), 0xFFFFFFBFu);  // fog only
    EXPECT_EQ(a.flags, 0xFFFFFFBFu);
    EXPECT_EQ(a.SetFlags(0, HY_ATTR_FOG | HY_ATTR_NO_CULL), HY_ATTR_FOG | HY_ATTR_NO_CULL);
    // A mask of all ones keeps what the previous call set, so this call only adds a bit.
    EXPECT_EQ(a.SetFlags(~0u, HY_ATTR_BLEND_STAGE), HY_ATTR_FOG | HY_ATTR_NO_CULL | HY_ATTR_BLEND_STAGE);
}

// Only bytes 4 and 5 have modes of their own, 0 and 2. The others tried here, the default 3 among
// them, give mode 1.
TEST(HyRenderAttr, BlendModeByteSelectsThePrimitiveBlendMode) {
    const struct {
        uint8_t byte;
        int32_t mode;
    } cases[] = {{4, 0}, {5, 2}, {3, 1}, {0, 1}, {6, 1}};
    HyRenderAttr a = Defaults();
    for (const auto& c : cases) {
        a.blendMode = c.byte;
        a.ApplyBlendMode();
        EXPECT_EQ(g_qvPrim.blendMode, c.mode) << int(c.byte);
    }
    // The drawer's mode is global, so it is put back to 1 for the tests that follow.
    qvDrawSetBlendMode(1);
}

// These words are global and outlast the test, so the shader mask and the render state are saved
// first and written back with a zero AND mask.
TEST(HyRenderState, WordsChangeByAndMaskOrBits) {
    const uint64_t savedMask = HyShaderMaskGet();
    const uint32_t savedState = HyRenderStateGet();
    HyShaderMaskSet(0, 0, 0x0F0F, 0xF0F0);
    // Low word: 0x0F0F & 0xFF = 0x0F, with 0x10000 added gives 0x1000F. High word: 0xF0F0 & 0xFF00
    // = 0xF000, with 1 added gives 0xF001. The result has the high word in its upper half.
    EXPECT_EQ(HyShaderMaskSet(0xFF, 0xFF00, 0x10000, 0x1), 0x0000F0010001000Full);
    EXPECT_EQ(HyShaderMaskGet(), 0x0000F0010001000Full);
    HyShaderMaskSet(0, 0, uint32_t(savedMask), uint32_t(savedMask >> 32));

    HyRenderStateSetMask(0, 0x307);
    // Clearing 0x307 before setting 0x305 drops bit 1 of the old value; setting alone would have
    // left 0x307.
    EXPECT_EQ(HyRenderStateSetMask(~0x307u, 0x305), 0x305u);  // the opaque pass
    EXPECT_EQ(HyRenderStateSetMask(~0u, 0x300), 0x305u);       // the game's frame bits
    HyRenderStateSetMask(0, savedState);

    HyRenderMask2Set(0, 0xF0);
    // 0xF0 & 0x30 leaves 0x30, and the added bit makes 0x31.
    EXPECT_EQ(HyRenderMask2Set(0x30, 0x1), 0x31u);
    EXPECT_EQ(HyRenderMask2Get(), 0x31u);

    // The mode values are two bits each; the getter gives both back.
    HyRenderModeSet(6, 5);
    // Start values the getter cannot return, so an output it failed to write would show.
    int32_t a = -1, b = -1;
    HyRenderModeGet(&a, &b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    // The first value goes to bits 16 and 17, the second to bits 18 and 19: 2 | 1 << 2 = 6, which
    // gives 0x60000.
    EXPECT_EQ(HyRenderModeBits(), 0x60000ull);
    HyRenderModeSet(3, 3);
    EXPECT_EQ(HyRenderModeBits(), 0xF0000ull);
}

namespace {

// An opaque pass, a default record and empty projected-texture slots.
class HyRenderAttrApplyTest : public RenderStateGlTest {
protected:
    void SetUp() override {
        RenderStateGlTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only, so it has
        // to be asked for here before the code goes on to use GL.
        if (IsSkipped() || HasFatalFailure()) return;
        SetPass(HY_PASS_OPAQUE);
        m_attr = Defaults();
        ClearShadowSlots();
    }
    // The mode word, cull flag and shadow slots are global; they are put back so that a case
    // changed here does not reach another test.
    void TearDown() override {
        RenderStateGlTest::TearDown();
        HyRenderModeSet(3, 3);
        HySetCullFlag(1);
        ClearShadowSlots();
    }
    // Clears the pass bits and sets the new ones, leaving the other render-state bits alone.
    static void SetPass(uint32_t pass) { HyRenderStateSetMask(~HY_PASS_MASK, pass); }
    static void ClearShadowSlots() {
        // Texture 0 marks a slot as empty.
        for (int i = 0; i < 2; ++i) qvTexSetShadowMap(i, 0, &kQvMtxIdentity, 0, 0, 0);
    }

    HyRenderAttr m_attr;
};

}  // namespace

// Each pass reads its own pair of bytes: the write-off byte decides the depth mask, and the test
// byte chooses between GL_LEQUAL and GL_ALWAYS. Pass value 7 is neither pass, so the drawer writes
// and tests depth although all the bytes say otherwise.
TEST_F(HyRenderAttrApplyTest, DepthWritesAndFunctionFollowThePass) {
    struct Case {
        uint32_t pass;
        uint8_t writeOffOpaque, writeOffTranslucent, testOpaque, testTranslucent;
        bool writes;
        GLenum function;
        bool highBit9;
    };
    const Case cases[] = {
        {HY_PASS_OPAQUE, 0, 1, 1, 1, true, GL_LEQUAL, false},  // the default record
        {HY_PASS_TRANSLUCENT, 0, 1, 1, 1, false, GL_LEQUAL, true},
        {HY_PASS_OPAQUE, 1, 0, 0, 1, false, GL_ALWAYS, true},
        {HY_PASS_TRANSLUCENT, 1, 0, 1, 0, true, GL_ALWAYS, false},
        {7, 1, 1, 0, 0, true, GL_LEQUAL, true},  // no pass: the opaque byte for the bit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pass " << c.pass << " opaque " << int(c.writeOffOpaque)
                                        << " translucent " << int(c.writeOffTranslucent));
        SetPass(c.pass);
        m_attr.depthWriteOffOpaque = c.writeOffOpaque;
        m_attr.depthWriteOffTranslucent = c.writeOffTranslucent;
        m_attr.depthTestOpaque = c.testOpaque;
        m_attr.depthTestTranslucent = c.testTranslucent;
        m_attr.Apply(nullptr);
        // For the two real passes this bit is the opposite of the depth mask. With pass 7 both are
        // set, so one cannot be derived from the other.
        EXPECT_EQ((High() >> 9 & 1) != 0, c.highBit9);
        // Both state sets of the primitive drawer.
        qvDrawSetState2D(0, 0);
        EXPECT_EQ(Get(GL_DEPTH_WRITEMASK) != 0, c.writes);
        EXPECT_EQ(GLenum(Get(GL_DEPTH_FUNC)), c.function);
        // The 2D state is ended before the polygon state begins, so each of the two is checked on
        // its own.
        qvDrawEnd2D();
        qvPolyBegin(0, 0, 0);
        EXPECT_EQ(Get(GL_DEPTH_WRITEMASK) != 0, c.writes);
        EXPECT_EQ(GLenum(Get(GL_DEPTH_FUNC)), c.function);
        qvPolyEnd();
    }
    // The flags reach the cache as stored; the depth-state-off byte turns the
    // third state (alpha writes) off; the polygon offset goes to GL.
    const uint32_t* g = HyGLStateGetGeneral();
    // The record still holds the bytes of the last case, with writes and tests off for both
    // passes.
    EXPECT_EQ(g[HY_GLS_DEPTH_WRITE + 0], 0u);
    EXPECT_EQ(g[HY_GLS_DEPTH_TEST + 2], 0u);
    m_attr.depthStateOff = 1;
    m_attr.polygonOffsetFactor = 1.5f;
    m_attr.polygonOffsetUnits = -2.0f;
    m_attr.Apply(nullptr);
    qvDrawSetState2D(0, 0);
    GLboolean colourMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    // GL returns the mask as red, green, blue, alpha, so index 3 is alpha.
    EXPECT_FALSE(colourMask[3]);
    qvDrawEnd2D();
    GLfloat factor = 0, units = 0;
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
    EXPECT_EQ(factor, 1.5f);
    EXPECT_EQ(units, -2.0f);
    EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    // Applied once more with the byte cleared, so that alpha writes do not stay off for later
    // drawing.
    m_attr.depthStateOff = 0;
    m_attr.Apply(nullptr);
}

// There are four units but two shadow slots. Units are tried in order and one without a texture
// takes no slot: textures 0, 12, 0, 14 put 12 in slot 0 and 14 in slot 1.
TEST_F(HyRenderAttrApplyTest, FourProjectedUnitsApplyTwoInOrder) {
    struct Case {
        uint32_t flags;
        uint32_t textures[4];
        uint32_t slot0, slot1;
        uint32_t count;
    };
    const uint32_t all = HY_ATTR_PROJ_UNIT0 | HY_ATTR_PROJ_UNIT1 | HY_ATTR_PROJ_UNIT2 | HY_ATTR_PROJ_UNIT3;
    const Case cases[] = {
        {all, {11, 12, 13, 14}, 11, 12, 2},
        {all, {0, 12, 0, 14}, 12, 14, 2},        // units without a texture are refused
        {HY_ATTR_PROJ_UNIT2, {11, 12, 13, 14}, 13, 0, 1},
        {HY_ATTR_PROJ_UNIT0 | HY_ATTR_PROJ_UNIT3, {0, 12, 13, 14}, 14, 0, 1},
        {0, {11, 12, 13, 14}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.textures[0]);
        HyProjUnit units[HY_PROJ_UNITS];
        for (int i = 0; i < HY_PROJ_UNITS; ++i) {
            units[i].texture = c.textures[i];
            // Unit i normally has texture 11 + i and translation i, so the texture found in a slot
            // also tells which matrix belongs there: 13 - 11 = 2.
            units[i].matrix.m[12] = float(i);
            units[i].params[0] = 0.5f;
        }
        // Emptied for every case, or a texture left by the case before could pass for one applied
        // now.
        ClearShadowSlots();
        m_attr.flags = c.flags;
        m_attr.Apply(units);
        const QvTexState* ts = qvTexStateCurrent();
        EXPECT_EQ(ts->shadows[0].texture, c.slot0);
        EXPECT_EQ(ts->shadows[1].texture, c.slot1);
        if (c.slot0 != 0) {
            EXPECT_EQ(ts->shadows[0].matrix.m[12], float(c.slot0 - 11));
            EXPECT_EQ(ts->shadows[0].colour[0], 0.5f);
        }
        // Bits 29 and 30 of the low mask word hold the number of units applied, from 0 to 2.
        EXPECT_EQ(Low() >> 29 & 3, c.count);
    }
    HyProjUnit unit;
    unit.texture = 5;
    // Slot 2 does not exist, so the unit is refused although it has a texture; slot 1 takes it.
    EXPECT_EQ(unit.Apply(2), 0);
    EXPECT_EQ(unit.Apply(1), 1);
}

// Apply owns some bits of the shader mask and must rewrite those, clearing stale ones, while bits
// owned by others survive. Each case starts from an all-ones low word to show both.
TEST_F(HyRenderAttrApplyTest, ShaderFeatureBitsReplaceTheirsAndKeepTheRest) {
    struct Case {
        uint32_t flags;
        uint32_t low, high;
        int32_t cull;
    };
    // Flags do not map one to one onto bits. The two stage 2 flags together give bit 21 alone, the
    // blend-stage case also clears the cull flag, and flag 21 brings a whole group of bits in both
    // words.
    const Case cases[] = {
        {0, 0, 0, 1},
        {HY_ATTR_STAGE1_MODE2, 1u << 20, 0, 1},
        {HY_ATTR_STAGE2_MODE1 | HY_ATTR_STAGE2_ZERO, 1u << 21, 0, 1},
        {HY_ATTR_STAGE3 | HY_ATTR_FEATURE4, 1u << 23 | 1u << 7, 0, 1},
        {HY_ATTR_FEATURE15 | HY_ATTR_FEATURE22 | HY_ATTR_FEATURE24, 1u << 10 | 1u << 31 | 1u << 5,
         0, 1},
        {HY_ATTR_BLEND_STAGE | HY_ATTR_NO_CULL, 1u << 25, 0, 0},
        {HY_ATTR_FEATURE21, 1u << 6 | 1u << 7 | 1u << 10 | 1u << 31, 0x03FDFC00u, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        // Kept bits set, and every other bit stale from an earlier record.
        HyShaderMaskSet(0, 0, 0xFFFFFFFFu, 0);
        // The no-mode flag keeps the mode word out of bits 16 to 19, so the expected value depends
        // on the flags of the case alone.
        m_attr.flags = c.flags | HY_ATTR_NO_MODE_BITS;
        m_attr.Apply(nullptr);
        // Bits that must survive, together 0x0C00F31F. Bit 26, one of the cache's own, is already
        // among them, so the comparison below needs to mask out only bits 11 and 28.
        const uint32_t kept = 0x1Fu | 0x300u | 0xF000u | 0x0C000000u;
        // The cache's own bits (11, 26, 28) come back when it applies.
        EXPECT_EQ(Low() & ~(1u << 11 | 1u << 28), kept | c.low);
        // Looks at bits 10 to 25 of the high word. The value for flag 21, 0x03FDFC00, is that
        // whole range without bit 17.
        EXPECT_EQ(High() & 0x03FFFC00u, c.high);
        EXPECT_EQ(HyGetCullFlag(), c.cull);
    }
    // The mode word's bits are merged unless flag 23 is set.
    HyRenderModeSet(2, 1);
    m_attr.flags = 0;
    m_attr.Apply(nullptr);
    // Modes 2 and 1 give 2 | 1 << 2 = 6 in bits 16 to 19.
    EXPECT_EQ(Low() & 0xF0000u, 0x60000u);
    // Flag 21 adds bits 17 to 25 to the extra mask the cache takes.
    m_attr.flags = HY_ATTR_FEATURE21;
    // All ones in the low word show which bits Apply lets through: only bit 11, 0x800, arrives in
    // the cache.
    m_attr.extraMask[0] = 0xFFFFFFFFu;
    m_attr.extraMask[1] = 0x400u;
    m_attr.Apply(nullptr);
    EXPECT_EQ(HyGLStateGetGeneral()[HY_GLS_EXTRA_LOW], 0x800u);
    // Bits 17 to 25 are 0x03FE0000, and the record's own 0x400 is kept beside them.
    EXPECT_EQ(HyGLStateGetGeneral()[HY_GLS_EXTRA_HIGH], 0x03FE0400u);
}

// Follows the remaining values from the record into the cache's words, then from the cache into GL
// and the shader mask.
TEST_F(HyRenderAttrApplyTest, FogStencilAndValuesReachTheCache) {
    m_attr.flags = HY_ATTR_FOG;
    m_attr.fogColour = 0xFF102030u;
    // Fog limits are view-space z, negative in front of the camera. The cache takes distances, so
    // -10 and -110 become 10 and 110.
    m_attr.fogNear = -10.0f;
    m_attr.fogFar = -110.0f;
    m_attr.fogNearValue = 0.0f;
    m_attr.fogFarValue = 1.0f;
    m_attr.stencilFunc = 9;
    m_attr.stencilOp = 3;
    m_attr.stencilRef = 2;
    m_attr.stencilMask = 0x0F;
    m_attr.texEnvValue = 6;
    m_attr.texCoordValue = 0.25f;
    // Only the low seven bits count: 0x81 & 0x7F = 1.
    m_attr.sevenBit = 0x81;
    m_attr.Apply(nullptr);
    const uint32_t* g = HyGLStateGetGeneral();
    EXPECT_EQ(HyGetDisplayInfo()->fogActive, 1);
    EXPECT_EQ(g[HY_GLS_FOG_ON], 1u);
    // The top byte of the colour is dropped, so 0xFF102030 is stored as 0x102030.
    EXPECT_EQ(g[HY_GLS_FOG_COLOUR], 0x102030u);
    EXPECT_FLOAT_EQ(GeneralFloat(HY_GLS_FOG_START), 10.0f);
    EXPECT_FLOAT_EQ(GeneralFloat(HY_GLS_FOG_END), 110.0f);
    EXPECT_EQ(g[HY_GLS_STENCIL_FUNC], 9u);
    EXPECT_EQ(g[HY_GLS_STENCIL_OP], 3u);
    EXPECT_EQ(g[HY_GLS_STENCIL_REF], 2u);
    EXPECT_EQ(g[HY_GLS_STENCIL_MASK], 0x0Fu);
    EXPECT_EQ(g[HY_GLS_TEX_ENV], 6u);
    EXPECT_EQ(GeneralFloat(HY_GLS_TEX_COORD), 0.25f);
    EXPECT_EQ(g[HY_GLS_SEVEN_BIT], 1u);

    // Applied by the cache: stencil code 9 is GL_ALWAYS.
    HyGLStateApply();
    GLint function = 0;
    glGetIntegerv(GL_STENCIL_FUNC, &function);
    EXPECT_EQ(GLenum(function), GLenum(GL_ALWAYS));
    // The seven-bit value sits in bits 2 to 8 of the high mask word.
    EXPECT_EQ(High() >> 2 & 127, 1u);

    // Without the flag fog goes off, in the cache and in the display block.
    m_attr.flags = 0;
    m_attr.Apply(nullptr);
    EXPECT_EQ(HyGetDisplayInfo()->fogActive, 0);
    // The pointer was fetched before this second Apply and still shows the new value, because it
    // points at the live words and not at a copy.
    EXPECT_EQ(g[HY_GLS_FOG_ON], 0u);
}
