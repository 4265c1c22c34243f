/*
 * Applies texture entries to GL texture units and reads back the state they leave: matrices, bound
 * object, maximum level, bias and generation planes. The role and unit overrides and the
 * environment projection are set through free functions and would carry over between tests, so the
 * fixture resets them first. Each test then builds entries by hand, applies one entry to a unit or
 * a list to consecutive units, and queries GL.
 */
#include "graphics/lib/draw/qv_tex_unit.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/address_word.h"
#include "graphics/lib/draw/qv_tex_role.h"
#include "graphics/lib/draw/qv_tex_state.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "tests/graphics/lib/gl/flat_gl_test.h"

namespace {

class TexUnitGl : public FlatGlTest {
protected:
    void SetUp() override {
        FlatGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        qvLibraryInit(kSize, kSize);
        // This check must precede the first call through the pointer. Skipping here leaves
        // texture_ at 0, which TearDown takes to mean there is nothing to delete.
        if (qvgl::glActiveTexture == nullptr) GTEST_SKIP() << "no multitexture";
        glGenTextures(1, &texture_);
        // Both units need a texture bound beforehand, because entries with index -1 keep whatever
        // the unit already has.
        for (int u = 0; u < 2; ++u) {
            qvgl::glActiveTexture(GLenum(GL_TEXTURE0 + u));
            glBindTexture(GL_TEXTURE_2D, texture_);
        }
        const QvMatrix identity = kQvMtxIdentity;
        qvTexSetEnvProjection(1, &identity);
        for (int r = 0; r < kQvRoleCount; ++r) {
            qvTexSetRoleOffsetOverride(r, 0, 0, 0);
            qvTexSetRoleLodOverride(r, 0, 0);
        }
        for (int u = 0; u < kQvTexUnitOverrides; ++u) qvTexSetUnitOffsetOverride(u, 0, 0, 0);
    }
    void TearDown() override {
        if (texture_ != 0) glDeleteTextures(1, &texture_);
    }
    // GL returns the matrix of the active unit, so the unit is selected first and stays selected
    // for the caller's later queries. Storage is by column, which puts the translation in elements
    // 12 and 13.
    static QvMatrix TextureMatrix(int unit) {
        qvgl::glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        QvMatrix m;
        glGetFloatv(GL_TEXTURE_MATRIX, m.m);
        return m;
    }
    GLuint texture_ = 0;
};

QvTexEntry2 Entry2(uint32_t role, float u, float v) {
    QvTexEntry2 e{};
    e.role = role;
    e.index = -1;  // keep the bound texture
    e.offset[0] = u;
    e.offset[1] = v;
    // With a scale of 1 the offset reaches the texture matrix unchanged, so tests can compare the
    // translation directly.
    e.scale[0] = e.scale[1] = 1;
    e.wrap[0] = e.wrap[1] = GL_REPEAT;
    return e;
}

TEST_F(TexUnitGl, SecondKindTextureMatrices) {
    const int32_t base = qvTexRoleIndex(QV_ROLE_BASE);
    struct Case {
        const char* name;
        uint32_t role, drawFlags;
        int32_t source, roleMode, unitMode;
        float tx, ty;  // expected translation (elements 12, 13)
        float m5;      // expected element 5 (-1 with the flip)
    } cases[] = {
        {"offset", QV_ROLE_BASE, 0, 0, 0, 0, 0.25f, 0.5f, 1},
        {"no offset", uint32_t(QV_ROLE_BASE) | QV_TEX2_NO_OFFSET, 0, 0, 0, 0, 0, 0, 1},
        {"role override sets", uint32_t(QV_ROLE_BASE) | QV_TEX2_NO_OFFSET, QV_DRAW_OFFSET_OVERRIDE,
         0, 1, 2, 0.1f, 0.2f, 1},
        {"role override adds", QV_ROLE_BASE, QV_DRAW_OFFSET_OVERRIDE, 0, 2, 0, 0.35f, 0.7f, 1},
        {"role override multiplies", QV_ROLE_BASE, QV_DRAW_OFFSET_OVERRIDE, 0, 3, 0, 0.025f, 0.1f,
         1},
        {"unit override", QV_ROLE_BASE, QV_DRAW_OFFSET_OVERRIDE, 0, 0, 1, 0.1f, 0.2f, 1},
        {"no role: nothing", 0x3, QV_DRAW_OFFSET_OVERRIDE, 0, 1, 1, 0, 0, 1},
        {"dual paraboloid", QV_ROLE_DUAL_PARABOLOID, 0, -1, 0, 0, 0, 0, 1},
        {"environment: flip only", uint32_t(QV_ROLE_BASE) | QV_TEX2_NO_OFFSET, 0, -1, 0, 0, 0, 1,
         -1},
    };
    for (const Case& c : cases) {
        // The entry offset is (0.25, 0.5) and the override (0.1, 0.2): mode 1 replaces it, mode 2
        // adds to give (0.35, 0.7), and mode 3 multiplies to give (0.025, 0.1). The first override
        // case also sets a unit mode and the no-offset flag, so its result shows the role override
        // winning over both.
        qvTexSetRoleOffsetOverride(base, c.roleMode, 0.1f, 0.2f);
        qvTexSetUnitOffsetOverride(0, c.unitMode, 0.1f, 0.2f);
        QvTexEntry2 e = Entry2(c.role, 0.25f, 0.5f);
        // Source -1 on the base role flips the second coordinate: element 5 is -1 and element 13
        // is 1, so 0.25 becomes 0.75. Dual paraboloid has the same source but expects no flip.
        e.source = c.source;
        QvMeshDrawState state{};
        state.drawFlags = c.drawFlags;
        qvTexUnitSecondKind(0, &state, &e);
        const QvMatrix m = TextureMatrix(0);
        EXPECT_NEAR(m.m[12], c.tx, 1e-6f) << c.name;
        EXPECT_NEAR(m.m[13], c.ty, 1e-6f) << c.name;
        EXPECT_EQ(m.m[5], c.m5) << c.name;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TexUnitGl, AnEntryNamingATextureObjectBindsIt) {
    GLuint other = 0;
    glGenTextures(1, &other);
    struct Block {
        QvTexEntry2 entry;
        QvTexListEntry object;
    } b{};
    // This assignment replaces the whole entry, so it has to come before the texture address is
    // stored in it.
    b.entry = Entry2(QV_ROLE_BASE, 0, 0);
    b.object.name = other;
    ASSERT_TRUE(PlAddrWordSet(&b.entry.texture, &b.object));
    QvMeshDrawState state{};
    // Unit 1 already holds the fixture's texture, so reading back the other name proves that the
    // call bound it.
    qvTexUnitSecondKind(1, &state, &b.entry);
    qvgl::glActiveTexture(GL_TEXTURE1);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), other);
    glDeleteTextures(1, &other);
}

TEST_F(TexUnitGl, LevelOfDetailAndBiasOverrides) {
    struct Block {
        QvTexEntry2 entry;
        QvLodRecord lod;
    } b{};
    b.entry = Entry2(QV_ROLE_BASE, 0, 0);
    b.lod = {0, kQvLodKeepMaxLevel, -5, 5, 0.5f};
    ASSERT_TRUE(PlAddrWordSet(&b.entry.lod, &b.lod));
    const int32_t base = qvTexRoleIndex(QV_ROLE_BASE);
    struct Case {
        int32_t maxLevel, mode;
        uint32_t drawFlags;
        GLint wantMax;
        float wantBias;
    } cases[] = {{kQvLodKeepMaxLevel, 0, 0, 7, 0.5f},
                 {3, 1, QV_DRAW_LOD_OVERRIDE, 3, 2.0f},
                 {3, 2, QV_DRAW_LOD_OVERRIDE, 3, 2.5f},
                 {3, 3, QV_DRAW_LOD_OVERRIDE, 3, 1.0f},
                 {3, 1, 0, 3, 0.5f}};
    for (const Case& c : cases) {
        // The parameter goes to the texture bound on the active unit. The queries after the call
        // also count on unit 0 being active, since the bias belongs to the unit.
        qvgl::glActiveTexture(GL_TEXTURE0);
        // Starting each case from 7 makes keeping the level visible: the first case still reads 7,
        // while the others must write 3.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 7);
        b.lod.maxLevel = c.maxLevel;
        // The record's bias is 0.5 and the override 2.0: mode 1 gives 2.0, mode 2 gives 2.5 and
        // mode 3 gives 1.0. The last case has mode 1 without the draw flag, so 0.5 stays.
        qvTexSetRoleLodOverride(base, c.mode, 2.0f);
        QvMeshDrawState state{};
        state.drawFlags = c.drawFlags;
        qvTexUnitSecondKind(0, &state, &b.entry);
        GLint maxLevel = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
        float bias = 0;
        glGetTexEnvfv(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, &bias);
        EXPECT_EQ(maxLevel, c.wantMax) << c.mode;
        EXPECT_FLOAT_EQ(bias, c.wantBias) << c.mode;
    }
}

TEST_F(TexUnitGl, ShadowMapsOnlyWhileUnitsRemain) {
    // A four-unit implementation (texture matrices exist on the first units only).
    auto* caps = const_cast<QvLibraryCaps*>(qvLibraryGetCaps());
    const int32_t probed = caps->textureUnits;
    // Asserted before the shared capabilities are changed, because a failed assertion returns at
    // once and would skip the restore at the end.
    ASSERT_GE(probed, 4);
    caps->textureUnits = 4;
    const int32_t limit = 4;
    QvMatrix shadow = kQvMtxIdentity;
    // The 3 marks the shadow matrix, since the ordinary entries here have a scale of 1 in that
    // element.
    shadow.m[0] = 3.0f;
    qvTexSetShadowMap(0, texture_, &shadow, 0, 0, 0);
    QvMeshDrawState state{};
    state.drawFlags = 1u << 29;  // one shadow map
    // Three entries fill units 0 to 2 and leave unit 3 to the shadow map, so its matrix shows 3.
    // Four entries take unit 3 as well, and the fourth must overwrite the matrix left by the
    // previous round.
    for (int32_t count : {limit - 1, limit}) {
        std::vector<QvTexEntry2> entries(size_t(count), Entry2(QV_ROLE_BASE, 0, 0));
        qvTexApplySecondKind(&state, entries.data(), count);
        EXPECT_EQ(TextureMatrix(limit - 1).m[0], count < limit ? 3.0f : 1.0f) << count;
    }
    caps->textureUnits = probed;
}

TEST_F(TexUnitGl, FirstKindEnvironmentAndRoleMask) {
    QvMatrix env = kQvMtxIdentity;
    // Sixteen distinct values make it possible to tell from the planes which matrix elements were
    // used.
    for (int e = 0; e < 16; ++e) env.m[e] = float(e + 1);
    qvTexSetEnvProjection(0, &env);
    QvTexEntry1 entries[2] = {};
    entries[0].flags = 0x200;  // coordinate set 1: the shininess role bit
    // The two entries have different offsets, so element 12 of unit 0 tells which of them was
    // applied there.
    entries[0].offset[0] = 0.75f;
    entries[1].flags = QV_TEX1_ENVIRONMENT;
    entries[1].offset[0] = 0.25f;
    for (QvTexEntry1& e : entries) {
        e.index = -1;
        e.envMode = GL_MODULATE;
        e.wrap[0] = e.wrap[1] = GL_REPEAT;
    }
    QvMeshDrawState state{};
    state.drawFlags = QV_DRAW_ENV_PROJECTION;
    state.flags2 = 1u << 12;  // mask the shininess role
    // GL multiplies an eye plane by the inverse of the modelview matrix current when it is set.
    // Under this translation the S plane's last value would become 13 - 5 * 1 = 8 instead of 13.
    glTranslatef(5, 0, 0);    // the eye planes are set under identity
    qvTexApplyFirstKind(&state, entries, 2);
    const QvMatrix m = TextureMatrix(0);
    EXPECT_EQ(m.m[12], 0.25f);  // the second entry took unit 0
    EXPECT_EQ(m.m[5], 1.0f);    // no flip with eye-linear planes
    float s[4], t[4];
    glGetTexGenfv(GL_S, GL_EYE_PLANE, s);
    glGetTexGenfv(GL_T, GL_EYE_PLANE, t);
    // The planes are rows of a matrix stored by column: S takes elements 0, 4, 8 and 12, and T
    // takes 1, 5, 9 and 13.
    const float wantS[4] = {1, 5, 9, 13}, wantT[4] = {2, 6, 10, 14};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s[i], wantS[i]) << i;
        EXPECT_EQ(t[i], wantT[i]) << i;
    }
    GLint mode = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_EYE_LINEAR);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_Q));
}

}  // namespace
