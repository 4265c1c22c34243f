// Pictures of one writer-made skinned model through the material pass: the
// software palette draw, the skinned instance drawn from its outputs and GPU
// skinning with the standard shader give one picture, and normal lines are
// drawn where the skinned normals point.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/draw/qv_material_records.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/immediate/qv_debug_lines.h"
#include "graphics/lib/material/qv_material_pass.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/lib/shader/qv_shader_mesh_options.h"
#include "graphics/lib/skin/qv_skin.h"
#include "graphics/lib/view/qv_light_slots.h"
#include "tests/graphics/lib/gl/flat_gl_test.h"
#include "tests/graphics/lib/gl/one_light.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tests/graphics/lib/shader/std_shader_scope.h"
#include "tools/formats/model_writer.h"

namespace {

template <class T>
std::vector<uint8_t> PictureBytes(const std::vector<T>& v) {
    std::vector<uint8_t> out(v.size() * sizeof(T));
    std::memcpy(out.data(), v.data(), out.size());
    return out;
}

// A quad over x in [-0.6, 0.2], y in [-0.5, 0.5]: its left edge follows bone
// 0, its right edge bone 1; normals along +y, vertex colours the material
// pass leaves unused while lit.
ModelDesc SkinnedQuad() {
    ModelDesc d;
    d.matrixSlotCount = 2;
    d.nodes.resize(2);
    d.nodes[1].parent = 0;
    d.materials.resize(1);
    d.materials[0].colour.diffuse[0] = 0.2f;  // lit: (0.2, 0.8, 0.8) by the light plus ambient
    ModelBufferDesc b;
    b.vertexCount = 4;
    b.palette = {0, 1};
    b.attribs.push_back(ModelAttrib(
        QV_ATTR_POSITION, 3, QV_GL_FLOAT,
        PictureBytes<float>({-0.6f, -0.5f, 0, 0.2f, -0.5f, 0, 0.2f, 0.5f, 0, -0.6f, 0.5f, 0})));
    b.attribs.push_back(ModelAttrib(QV_ATTR_NORMAL, 3, QV_GL_FLOAT,
                                    PictureBytes<float>({0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0})));
    b.attribs.push_back(ModelAttrib(QV_ATTR_COLOR, 4, QV_GL_UNSIGNED_BYTE,
                                    {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255}));
    b.attribs.push_back(ModelAttrib(QV_ATTR_WEIGHTS, 1, QV_GL_UNSIGNED_BYTE, {255, 255, 255, 255}));
    b.attribs.push_back(ModelAttrib(QV_ATTR_BONES, 2, QV_GL_UNSIGNED_BYTE, {0, 1, 1, 0, 1, 0, 0, 1}));
    d.buffers.push_back(b);
    ModelPrimListDesc list;
    list.primitives = {{0, 1, 2}, {0, 2, 3}};
    d.primLists.push_back(list);
    ModelGroupDesc g;
    g.flags = 0x202;
    g.meshes.resize(1);
    g.meshes[0].node = 1;
    d.groups.push_back(g);
    return d;
}

class ModelPictureTest : public FlatGlTest {
protected:
    void SetUp() override {
        FlatGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        image_ = ModelWriteFile(SkinnedQuad());
        model_ = qvModelFileLoad(image_.data(), image_.size());
        ASSERT_NE(model_, nullptr);
        qvLibraryInit(kSize, kSize);
        qvMaterialPassSetHook(nullptr);
        glClear(GL_DEPTH_BUFFER_BIT);  // the material pass and the line state test depth
        palette_[1].m[12] = 0.4f;  // the right edge moves to x = 0.6
        // One white light from +y (where the normals point), no ambient.
        lights_ = SetOneWhiteLight(0, 1, 0);
    }
    void TearDown() override {
        if (window_ && window_->Ok()) *qvLightStateMutable() = lights_;
    }

    std::vector<uint8_t> image_;
    const QvObject* model_ = nullptr;
    QvMatrix palette_[2] = {kQvMtxIdentity, kQvMtxIdentity};
    QvLightState lights_{};
};

constexpr PictureRect kWholeModel = {0, 0, FlatGlTest::kSize, FlatGlTest::kSize};

TEST_F(ModelPictureTest, PaletteInstanceAndGpuSkinningMakeOnePicture) {
    // The software palette draw is the reference.
    qvModelDraw(model_, palette_, nullptr, kQvPassAll, 0, 0);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<uint8_t> reference = PictureReadBack(kWholeModel);
    // Bone 1 moved the right edge out to x = 0.6, dark beyond; inside, the
    // diffuse colour lit by the light straight along the normals.
    EXPECT_TRUE(PictureMatchesColour({26, 4, 2, 24}, 0, 0, 0, 0));
    EXPECT_TRUE(PictureMatchesColour({8, 10, 16, 12}, 51, 204, 204, 2));

    std::vector<uint64_t> block(qvSkinInstanceBuild(nullptr, model_, 0) / 8 + 1);
    qvSkinInstanceBuild(block.data(), model_, 0);
    auto* instance = reinterpret_cast<QvSkinInstance*>(block.data());
    qvSkinInstanceUpdate(instance, palette_, nullptr);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    qvSkinInstanceDraw(instance, nullptr, nullptr, kQvPassAll, 0, 0);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(PictureMatches(kWholeModel, reference, 2));
    qvSkinInstanceRelease(instance);
    if (qvgl::glCreateProgramObjectARB == nullptr) GTEST_SKIP() << "no GLSL program objects";

    // GPU skinning: the palette goes to the standard shader's variant.
    StdShaderScope shaders(8, 1);
    QvShaderOptions o;
    ASSERT_EQ(qvShaderMeshOptions(&o, qvObjectMaterials(model_), qvObjectVertexBuffers(model_), 0,
                                  QV_DRAW2_PROGRAMMABLE),
              0);
    ASSERT_GE(qvShaderRegisterOptions(&o), 0);
    EXPECT_EQ(shaders.Build(), 0);
    ASSERT_NE(qvShaderFindVariant(qvShaderMakeKey(&o)), nullptr);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    qvModelDraw(model_, palette_, nullptr, kQvPassAll, 0, QV_DRAW2_PROGRAMMABLE);
    EXPECT_EQ(qvShaderCurrentVariant(), qvShaderFindVariant(qvShaderMakeKey(&o)));
    EXPECT_TRUE(PictureMatches(kWholeModel, reference, 8));
}

TEST_F(ModelPictureTest, NormalLinesPointAlongTheSkinnedNormals) {
    qvDebugSetNormalLength(0.3f);
    qvDebugSetNormalColor(0, 1, 0, 1);
    qvModelDraw(model_, palette_, nullptr, kQvPassAll, QV_DRAW_SHOW_NORMALS, 0);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Up from the top corners (y = 0.5 .. 0.8): green lines at x = -0.6 and
    // at the skinned x = 0.6, none at the unskinned 0.2; the quad's inside
    // stays dark, only lines are drawn.
    const auto green = [](const PictureRect& r) {
        const std::vector<uint8_t> px = PictureReadBack(r);
        int n = 0;
        for (size_t p = 0; p < px.size(); p += 4) n += px[p + 1] > 128 && px[p] < 64;
        return n;
    };
    EXPECT_GT(green({5, 25, 3, 3}), 0);
    EXPECT_GT(green({24, 25, 3, 3}), 0);
    EXPECT_EQ(green({18, 25, 3, 3}), 0);
    EXPECT_TRUE(PictureMatchesColour({10, 10, 8, 8}, 0, 0, 0, 0));
    qvDebugSetNormalColor(1, 1, 1, 1);
    qvDebugSetNormalLength(1.0f);
}

}  // namespace
