// Under Xvfb, through the game's own frame: a bank of the sample data set
// asked for with DataBank_RequestLoad becomes ready over frames, and its
// object drawn at once gives the picture of the sample's model drawn
// straight from the writer's file.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "framework/app/screen_mode.h"
#include "game/flow/app/app_main.h"
#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/graphics/lib/gl/one_light.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tests/support/game_frame_run.h"
#include "tests/support/gl_graphics.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_banks.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

// Identity projection and view over the whole window, cleared to black.
void PrepareImmediateDraw() {
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

constexpr int32_t kContinueBank = 165;  // "continue"

TEST(BankGameFrame, ASampleBankRequestedInTheGameLoadsOverFramesAndItsObjectDraws) {
    GameDataDirectory dir;
    ASSERT_TRUE(dir.Ok());
    ScreenModeInit(0, nullptr, 1, kWidth);
    GlGraphics gl(kWidth, kHeight);
    REQUIRE_GL_GRAPHICS(gl);
    if (qvgl::glCreateProgramObjectARB == nullptr) GTEST_SKIP() << "no GLSL program objects";
    // The sample set's common bank, in place of the continue screen's own,
    // under a bank power-on does not load (its screen variant too).
    for (const char* name : {"test/continue.bnk", "test/continue_VGA.bnk"}) {
        std::filesystem::copy_file(dir.Fs("test/common.bnk"), dir.Fs(name),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ASSERT_TRUE(GameFrameStart());
    // Power-on loads its banks at once in its second frame.
    for (int i = 0; i < 2; ++i) {
        AppFrame();
        HyFrameEnd();
    }

    ASSERT_EQ(DataBank_RequestLoad("test", kContinueBank), 1);
    int frames = 0;
    while (!DataBank_IsReady(kContinueBank)) {
        AppFrame();
        HyFrameEnd();
        ASSERT_LT(++frames, 60) << "state " << DataBank_GetState(kContinueBank);
    }
    EXPECT_GE(frames, 4);  // start, read, items, texture wait and pairing take frames of their own
    ASSERT_GE(DataBank_GetObjectCount(kContinueBank), 1);
    HyObject* object = DataBank_GetObject(kContinueBank, 0);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetTexList(), nullptr);

    // The passes' light sets have switched the lights off: one light for the
    // immediate draws. The frame's scene effects left their colour offset
    // (user uniform 0) for the standard shader: none for these draws.
    const QvLightState lights = SetOneWhiteLight(0, 0, 1);
    float sceneOffset[4];
    qvShaderGetUserUniform(0, sceneOffset);
    const float noOffset[4] = {0, 0, 0, 0};
    qvShaderSetUserUniform(0, noOffset);
    QvMatrix at = kQvMtxIdentity;
    at.m[0] = at.m[5] = at.m[10] = 0.5f;
    const float* c = SAMPLE_COMMON_QUAD_COLOUR;
    const std::vector<uint8_t> file = ModelWriteFile(QuadModel(1.0f, c[0], c[1], c[2]));
    auto* model = new HyModel(file.data(), file.size(), 1);
    ASSERT_EQ(model->GetState(), HY_RESOURCE_READY);
    PrepareImmediateDraw();
    qvModelDrawAt(model->GetModelObject(), &at, nullptr, kQvPassAllModel, 0, 0);
    const PictureRect whole = {0, 0, kWidth, kHeight};
    const std::vector<uint8_t> reference = PictureReadBack(whole);
    // The quad covers the middle half, lit from the front.
    EXPECT_TRUE(PictureMatchesColour({kWidth / 2 - 8, kHeight / 2 - 8, 16, 16}, 51, 153, 255, 3));
    EXPECT_TRUE(PictureMatchesColour({4, 4, 16, 16}, 0, 0, 0, 0));

    PrepareImmediateDraw();
    object->DrawImmediate(&at, 0, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(PictureMatches(whole, reference, 4));

    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
    model->Release();
    EXPECT_EQ(DataBank_RequestRelease("test", kContinueBank), 1);
    AppFrame();
    HyFrameEnd();
    EXPECT_EQ(DataBank_GetState(kContinueBank), DATA_BANK_UNLOADED);
    *qvLightStateMutable() = lights;
    qvShaderSetUserUniform(0, sceneOffset);
    GameFrameStop();
}

}  // namespace
