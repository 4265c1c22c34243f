// A writer-made model drawn by DrawShaded through our standard shader, as
// the model holder of a model resource, gives the picture of the library's
// direct draw of the same model.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/render_attr/hy_render_stats.h"
#include "tests/graphics/objects/model/quad_model.h"
#include "tests/graphics/objects/model/std_shader_picture.h"
#include "tools/formats/model_writer.h"

namespace {

// A quad over x, y in [-0.5, 0.5] facing +z, lit along its normals.
ModelDesc Quad() { return QuadModel(0.5f, 0.2f, 0.6f, 1.0f); }

using HyModelPicture = StdShaderPictureTest;

constexpr PictureRect kWhole = {0, 0, FlatGlTest::kSize, FlatGlTest::kSize};

TEST_F(HyModelPicture, DrawShadedMatchesTheDirectDraw) {
    if (qvgl::glCreateProgramObjectARB == nullptr) GTEST_SKIP() << "no GLSL program objects";
    StartStdShader();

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
