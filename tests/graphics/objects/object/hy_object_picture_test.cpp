// An instance drawn at once with DrawImmediate gives the picture of the
// library's direct draw of its model under the same matrix.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/graphics/objects/model/quad_model.h"
#include "tests/graphics/objects/model/std_shader_picture.h"
#include "tools/formats/model_writer.h"

namespace {

using HyObjectPicture = StdShaderPictureTest;

constexpr PictureRect kWholeObject = {0, 0, FlatGlTest::kSize, FlatGlTest::kSize};

// The library's direct draw supplies the reference, and two fixed patches first prove that it
// shows the quad at all; otherwise two black pictures would match.
TEST_F(HyObjectPicture, DrawImmediateMatchesTheDirectDrawUnderItsMatrix) {
    if (qvgl::glCreateProgramObjectARB == nullptr) GTEST_SKIP() << "no GLSL program objects";
    StartStdShader();
    const std::vector<uint8_t> file = ModelWriteFile(QuadModel(0.25f, 0.2f, 0.6f, 1.0f));
    auto* model = new HyModel(file.data(), file.size(), 0);
    ASSERT_EQ(model->GetState(), HY_RESOURCE_READY);

    QvMatrix at = kQvMtxIdentity;
    // Element 12 is the x translation. The quad reaches 0.25 to each side, so it now spans 0.25 to
    // 0.75 and leaves the left half black.
    at.m[12] = 0.5f;  // to the right half
    qvModelDrawAt(model->GetModelObject(), &at, nullptr, kQvPassAllModel, 0, 0);
    // Must be read before the next clear, since both draws use the same window.
    const std::vector<uint8_t> reference = PictureReadBack(kWholeObject);
    EXPECT_TRUE(PictureMatchesColour({22, 14, 4, 4}, 51, 153, 255, 2));
    EXPECT_TRUE(PictureMatchesColour({6, 14, 4, 4}, 0, 0, 0, 0));

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    auto* object = new HyObject(model);
    object->DrawImmediate(&at, 0, 0);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(PictureMatches(kWholeObject, reference, 4));

    // Without a model nothing is drawn.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The matrix stays the same, so an empty picture can only come from the absent model.
    object->SetModel(nullptr);
    object->DrawImmediate(&at, 0, 0);
    EXPECT_TRUE(PictureMatchesColour(kWholeObject, 0, 0, 0, 0));
    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
    // The instance goes before the model it was made from.
    object->Release();
    model->Release();
}

}  // namespace
