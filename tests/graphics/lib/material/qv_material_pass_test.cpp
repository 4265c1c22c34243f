/*
 * Runs the material pass against a current GL context and reads the results back with glGet calls,
 * so the checks see what reached GL. The fixture starts the library and clears the pass hook. A
 * test then either writes a small model in memory, loads it and draws it through a hand-made
 * QvMeshDrawState, or calls the flag and colour steps directly without a model. GL state and the
 * colour overrides outlast a single call, so the tests reset what would leak into a later check.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/material/qv_material_pass.h"
#include "graphics/lib/draw/qv_tex_role.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/lib/shader/qv_shader_mesh_options.h"
#include "tests/graphics/lib/gl/flat_gl_test.h"
#include "tests/graphics/lib/shader/std_shader_scope.h"
#include "tools/formats/model_writer.h"

namespace {

class MaterialPassGl : public FlatGlTest {
protected:
    void SetUp() override {
        FlatGlTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so this one
        // has to test for it before it goes on to initialise the library.
        if (IsSkipped() || HasFatalFailure()) return;
        qvLibraryInit(kSize, kSize);
        qvMaterialPassSetHook(nullptr);
    }
    // Loads a model holding `materials` (one mesh each).
    const QvObject* Load(std::vector<ModelMaterialDesc> materials) {
        ModelDesc d;
        d.nodes.resize(1);
        d.materials = std::move(materials);
        ModelBufferDesc b;
        b.vertexCount = 1;
        // One vertex with three 4-byte floats needs 12 bytes; they are zero because the tests look
        // at state and not at drawn pixels.
        b.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, std::vector<uint8_t>(12)));
        d.buffers.push_back(b);
        ModelPrimListDesc l;
        l.primitives.push_back({0});
        d.primLists.push_back(l);
        d.groups.resize(1);
        d.groups[0].meshes.resize(1);
        // The file bytes go into the fixture and not a local, so they live as long as the test
        // that uses the returned pointer. A second Load in the same test replaces them.
        image_ = ModelWriteFile(d);
        return qvModelFileLoad(image_.data(), image_.size());
    }
    // The pass for material i as the first mesh of a draw.
    static QvMeshDrawState State(const QvObject* model, int32_t i, uint32_t drawFlags) {
        QvMeshDrawState s{};
        s.material = i;
        // Indices start at 0, so -1 matches no material or vertex buffer and the pass treats both
        // as new. Fields not set here stay zero from the initialiser, among them restart and
        // flags2.
        s.lastMaterial = -1;
        s.lastVertexBuffer = -1;
        s.materialEntry = &qvObjectMaterials(model)[i];
        s.vertexBufferEntry = qvObjectVertexBuffers(model);
        s.model = model;
        s.drawFlags = drawFlags;
        return s;
    }
    std::vector<uint8_t> image_;
};

void Vec4(float out[4], float a, float b, float c, float d) {
    out[0] = a, out[1] = b, out[2] = c, out[3] = d;
}

// Shows the caching by changing GL directly: lighting switched off by hand stays off while the
// last indices match the current ones, and comes back once the pass has to send the material
// again.
TEST_F(MaterialPassGl, ARepeatedMaterialSendsNothing) {
    const QvObject* model = Load({ModelMaterialDesc{}});
    ASSERT_NE(model, nullptr);
    QvMeshDrawState s = State(model, 0, 0);
    EXPECT_EQ(qvMaterialPassDefault(&s), 1);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    glDisable(GL_LIGHTING);  // changed behind the pass's back
    s.lastMaterial = 0;
    s.lastVertexBuffer = 0;
    EXPECT_EQ(qvMaterialPass(&s), 1);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    s.restart = 1;  // the restart flag forgets the caches
    qvMaterialPass(&s);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

// Draw bits win over the material's flag: QV_MAT_NO_CULL with QV_DRAW_CULL_BACK still culls, and
// QV_DRAW_CULL_NONE turns culling off for a material that would cull. With no draw bits the
// material decides.
TEST_F(MaterialPassGl, CullingFromDrawBitsAndMaterialFlags) {
    struct Case {
        uint32_t materialFlags, drawFlags;
        bool enabled;
        GLenum face;
    } cases[] = {{QV_MAT_NO_CULL, 0, false, GL_BACK},
                 {0, 0, true, GL_BACK},
                 {QV_MAT_NO_CULL, QV_DRAW_CULL_BACK, true, GL_BACK},
                 {0, QV_DRAW_CULL_FRONT, true, GL_FRONT},
                 {0, QV_DRAW_CULL_NONE, false, GL_BACK}};
    for (const Case& c : cases) {
        QvMeshDrawState s{};
        s.drawFlags = c.drawFlags;
        // The cull face persists from case to case. Without this reset the GL_FRONT case would
        // leave its face behind for the last case, which expects GL_BACK.
        glCullFace(GL_BACK);
        qvMaterialApplyFlags(&s, c.materialFlags);
        EXPECT_EQ(bool(glIsEnabled(GL_CULL_FACE)), c.enabled) << c.materialFlags << " " << c.drawFlags;
        GLint face = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &face);
        EXPECT_EQ(GLenum(face), c.face);
    }
}

TEST_F(MaterialPassGl, ColoursWithOverridesLevelAndShininess) {
    QvColourRecord c{};
    Vec4(c.ambient, 1, 2, 3, 4);
    Vec4(c.diffuse, 5, 6, 7, 8);
    Vec4(c.specular, 9, 10, 11, 12);
    c.flags = QV_COLOUR_SPECULAR_LEVEL;
    c.modeOrLevel.level = 0.5f;
    c.shininess = 200;
    // The first argument is the mode. As the second case shows, 1 replaces (ambient 0.5, with its
    // alpha going from 4 to 1), 2 adds (5 + 0.1 = 5.1) and 3 multiplies (alpha 8 * 0.7 = 5.6).
    // Specular is scaled by the level first: 9 * 0.5 * 2 = 9. The settings have no effect until a
    // draw sets the matching bit, and QV_DRAW_NO_SPECULAR beats the specular override.
    qvMatSetDiffuseOverride(2, 0.1f, 0.2f, 0.3f);
    qvMatSetAlphaOverride(3, 0.7f);
    qvMatSetAmbientOverride(1, 0.5f, 0.5f, 0.5f);
    qvMatSetSpecularOverride(3, 2, 2, 2);
    struct Case {
        uint32_t drawFlags;
        float diffuse[4], ambient[4], specular[4];
    } cases[] = {
        {0, {5, 6, 7, 8}, {1, 2, 3, 4}, {4.5f, 5, 5.5f, 12}},
        {QV_DRAW_DIFFUSE_OVERRIDE | QV_DRAW_ALPHA_OVERRIDE | QV_DRAW_AMBIENT_OVERRIDE |
             QV_DRAW_SPECULAR_OVERRIDE,
         {5.1f, 6.2f, 7.3f, 5.6f}, {0.5f, 0.5f, 0.5f, 1}, {9, 10, 11, 12}},
        {QV_DRAW_NO_SPECULAR | QV_DRAW_SPECULAR_OVERRIDE, {5, 6, 7, 8}, {1, 2, 3, 4}, {0, 0, 0, 1}},
    };
    for (const Case& k : cases) {
        QvMeshDrawState s{};
        s.drawFlags = k.drawFlags;
        qvMaterialApplyColors(GL_FRONT_AND_BACK, &s, &c);
        float d[4], a[4], sp[4], shininess = 0;
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, d);
        glGetMaterialfv(GL_FRONT, GL_AMBIENT, a);
        // The colours were applied to both faces, so reading specular from the back and the rest
        // from the front covers both.
        glGetMaterialfv(GL_BACK, GL_SPECULAR, sp);
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(d[i], k.diffuse[i], 1e-5f) << k.drawFlags << " diffuse " << i;
            EXPECT_NEAR(a[i], k.ambient[i], 1e-5f) << k.drawFlags << " ambient " << i;
            EXPECT_NEAR(sp[i], k.specular[i], 1e-5f) << k.drawFlags << " specular " << i;
        }
        // The record asks for 200, and the value that arrives is the library's maximum.
        EXPECT_EQ(shininess, qvLibraryGetCaps()->maxShininess);
    }
    // The overrides are held outside the draw state and would carry over to later tests. The
    // checks above are EXPECTs, so a failed one still reaches this clean-up.
    qvMatSetDiffuseOverride(0, 0, 0, 0);
    qvMatSetAlphaOverride(0, 0);
    qvMatSetAmbientOverride(0, 0, 0, 0);
    qvMatSetSpecularOverride(0, 0, 0, 0);
}

// The two diffuse colours differ in every channel but alpha, so red alone tells the faces apart.
// Two-sided lighting must be on as well, or GL would light back faces with the front material.
TEST_F(MaterialPassGl, FirstKindBackColourGoesToTheBackFace) {
    ModelMaterialDesc m;
    m.entryFlags = QV_MATERIAL_FIRST_KIND;
    m.flags = QV_MAT_BACK_COLOUR;
    Vec4(m.colour.diffuse, 0.1f, 0.2f, 0.3f, 1);
    ModelColourDesc back;
    Vec4(back.diffuse, 0.7f, 0.8f, 0.9f, 1);
    m.back = back;
    const QvObject* model = Load({m});
    ASSERT_NE(model, nullptr);
    QvMeshDrawState s = State(model, 0, QV_DRAW_NO_TEXTURES);
    qvMaterialPass(&s);
    float front[4], backOut[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, front);
    glGetMaterialfv(GL_BACK, GL_DIFFUSE, backOut);
    EXPECT_NEAR(front[0], 0.1f, 1e-6f);
    EXPECT_NEAR(backOut[0], 0.7f, 1e-6f);
    GLint twoSide = 0;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
    EXPECT_EQ(twoSide, 1);
}

TEST_F(MaterialPassGl, NoTexturesStillSelectsTheShaderVariant) {
    if (qvgl::glCreateProgramObjectARB == nullptr) GTEST_SKIP() << "no GLSL program objects";
    ModelMaterialDesc m;
    ModelTextureDesc base;
    base.flags = QV_ROLE_BASE;
    m.textures.push_back(base);
    const QvObject* model = Load({m});
    ASSERT_NE(model, nullptr);
    StdShaderScope shaders(8);
    const uint32_t draw = QV_DRAW_NO_TEXTURES | QV_DRAW_NO_LIGHTING;
    QvShaderOptions plain, textured;
    ASSERT_EQ(qvShaderMeshOptions(&plain, qvObjectMaterials(model), qvObjectVertexBuffers(model),
                                  draw, QV_DRAW2_PROGRAMMABLE),
              0);
    ASSERT_EQ(qvShaderMeshOptions(&textured, qvObjectMaterials(model),
                                  qvObjectVertexBuffers(model), QV_DRAW_NO_LIGHTING,
                                  QV_DRAW2_PROGRAMMABLE),
              0);
    // Both option sets are registered before Build, and the variants are looked up by key after
    // it, so the lookups find built programs to compare with.
    ASSERT_GE(qvShaderRegisterOptions(&plain), 0);
    ASSERT_GE(qvShaderRegisterOptions(&textured), 0);
    EXPECT_EQ(shaders.Build(), 0);
    const QvShaderVariant* expected = qvShaderFindVariant(qvShaderMakeKey(&plain));
    const QvShaderVariant* withTextures = qvShaderFindVariant(qvShaderMakeKey(&textured));
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(withTextures, nullptr);
    EXPECT_NE(expected, withTextures);  // the texture fields make another variant

    struct Case {
        uint32_t drawFlags;
        const QvShaderVariant* variant;
    } cases[] = {{draw, expected}, {QV_DRAW_NO_LIGHTING, withTextures}};
    for (const Case& c : cases) {
        QvMeshDrawState s = State(model, 0, c.drawFlags);
        // State leaves flags2 at zero. It has to match the flag given to qvShaderMeshOptions
        // above, or the draw would not ask for the same options.
        s.flags2 = QV_DRAW2_PROGRAMMABLE;
        qvMaterialPass(&s);
        EXPECT_EQ(qvShaderCurrentVariant(), c.variant) << c.drawFlags;
        // Checks GL's own binding too, so a variant that was recorded as current without its
        // program being bound would fail.
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ(GLuint(program), c.variant->program) << c.drawFlags;
    }
}

}  // namespace
