// A writer-made model drawn by DrawShaded through our standard shader, as
// the model holder of a model resource, gives the picture of the library's
// direct draw of the same model.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/material/qv_material_pass.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/lib/view/qv_light_slots.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/render_attr/hy_render_stats.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "tests/graphics/lib/gl/flat_gl_test.h"
#include "tests/graphics/lib/gl/one_light.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tests/support/test_heap.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/std_shader_text.h"

namespace {

// A quad over x, y in [-0.5, 0.5] facing +z, lit along its normals.
ModelDesc Quad() {
    ModelDesc d;
    d.nodes.resize(1);
    d.materials.resize(1);
    d.materials[0].flags = 0;
    d.materials[0].colour.diffuse[0] = 0.2f;
    d.materials[0].colour.diffuse[1] = 0.6f;
    d.materials[0].colour.diffuse[2] = 1.0f;
    ModelBufferDesc b;
    b.vertexCount = 4;
    const float pos[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
    std::vector<uint8_t> bytes(sizeof pos);
    std::memcpy(bytes.data(), pos, sizeof pos);
    b.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, bytes));
    const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    std::vector<uint8_t> normalBytes(sizeof normals);
    std::memcpy(normalBytes.data(), normals, sizeof normals);
    b.attribs.push_back(ModelAttrib(QV_ATTR_NORMAL, 3, QV_GL_FLOAT, normalBytes));
    d.buffers.push_back(b);
    ModelPrimListDesc list;
    list.primitives = {{0, 1, 2}, {0, 2, 3}};
    d.primLists.push_back(list);
    ModelGroupDesc g;
    g.meshes.resize(1);
    d.groups.push_back(g);
    return d;
}

class HyModelPicture : public FlatGlTest {
protected:
    void SetUp() override {
        FlatGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        qvGlCheckEntryPoints();
        qvLibraryInit(kSize, kSize);
        qvMaterialPassSetHook(nullptr);
        glClear(GL_DEPTH_BUFFER_BIT);  // the material pass tests depth
        ASSERT_EQ(HyObjectManager_Create(heap_.Heap()), 1);
        // One white light along +z, no ambient.
        lights_ = SetOneWhiteLight(0, 0, 1);
    }
    void TearDown() override {
        if (HyObjectManager_Get() != nullptr) HyObjectManager_Destroy();
        if (window_ && window_->Ok()) {
            *qvLightStateMutable() = lights_;
            HyStdShader_Shutdown();
            HyStdShader_Release();
        }
        HySetShaderBuildDeferred(nullptr);
    }
    TestHeap heap_{8 << 20};
    QvLightState lights_{};
};

constexpr PictureRect kWhole = {0, 0, FlatGlTest::kSize, FlatGlTest::kSize};

TEST_F(HyModelPicture, DrawShadedMatchesTheDirectDraw) {
    if (qvgl::glCreateProgramObjectARB == nullptr) GTEST_SKIP() << "no GLSL program objects";
    // The start-up of the shader loading: GLSL from our sources, variants
    // built as models appear.
    QvShaderProfile profile;
    qvShaderProfileInit(&profile);
    profile.words[QV_PROF_MAX_PARALLEL_LIGHT] = 1;
    HyShaderGen_SetOptions(&profile, 64);
    HyStdShader_SetPrecompiled(0);
    const std::string_view v = StdShaderVertexText(), f = StdShaderFragmentText();
    HyStdShader_SetSources(v.data(), int32_t(v.size()), f.data(), int32_t(f.size()));
    HySetShaderBuildDeferred(nullptr);

    const std::vector<uint8_t> file = ModelWriteFile(Quad());
    auto* model = new HyModel(file.data(), file.size(), 0);
    ASSERT_EQ(model->GetState(), HY_RESOURCE_READY);
    EXPECT_EQ(qvShaderPendingCount(), 0);
    EXPECT_GT(qvShaderBuiltCount(), 6);  // the model's variants beside the standard ones

    qvModelDrawAt(model->GetModelObject(), &kQvMtxIdentity, nullptr, kQvPassAllModel, 0, 0);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<uint8_t> reference = PictureReadBack(kWhole);
    EXPECT_TRUE(PictureMatchesColour({12, 12, 8, 8}, 51, 153, 255, 2));
    EXPECT_TRUE(PictureMatchesColour({0, 0, 4, 4}, 0, 0, 0, 0));

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    HyStatsReset();
    model->GetHolder()->DrawShaded(nullptr, nullptr);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_NE(qvShaderCurrentVariant(), nullptr);  // drawn through the standard shader
    EXPECT_TRUE(PictureMatches(kWhole, reference, 4));
    QvDrawStats stats;
    HyStatsGet(&stats);
    EXPECT_EQ(stats.vertices, 6u);

    // Two copies, each at base x its list matrix: the base lifts both by
    // half the height, the list moves them apart.
    QvMatrix base = kQvMtxIdentity, list[2] = {kQvMtxIdentity, kQvMtxIdentity};
    base.m[13] = 0.5f;
    list[0].m[12] = -0.75f;
    list[1].m[12] = 0.75f;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    HyStatsReset();
    model->GetHolder()->DrawInstances(&base, list, 0);
    model->GetHolder()->DrawInstances(&base, list, 2);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(PictureMatchesColour({1, 18, 8, 12}, 51, 153, 255, 4));
    EXPECT_TRUE(PictureMatchesColour({22, 18, 8, 12}, 51, 153, 255, 4));
    EXPECT_TRUE(PictureMatchesColour({13, 18, 6, 12}, 0, 0, 0, 0));  // between the copies
    EXPECT_TRUE(PictureMatchesColour({0, 0, 32, 14}, 0, 0, 0, 0));   // below them
    HyStatsGet(&stats);
    EXPECT_EQ(stats.vertices, 12u);  // counted once per copy
    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
    model->Release();
}

}  // namespace
