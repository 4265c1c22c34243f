// The explanation's loader and script on the sample banks, with a camera of
// player 0 and a demonstration controller in slot 0: the script's states in
// order, the lessons' pass-through modes and gun sight, the think programs
// given, and the morph model's position.
#include "game/flow/game_exp/game_exp_script.h"

#include <vector>

#include "game/flow/game_exp/advts_demo_controller.h"
#include "game/flow/game_exp/game_exp_ctrl.h"
#include "game/sprite/list/spr_anim_list.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/game/flow/rival_appear/scripted_screen_fixture.h"
#include "tests/support/bare_chara.h"
#include "tests/support/player_camera_scope.h"

namespace {

class GameExpScriptTest : public ScriptedScreenTest {
protected:
    void SetUp() override {
        ScriptedScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_cameras = std::make_unique<PlayerCameraScope>();
        g_CtrlGenerate->cameras[0] = TCamera::Create(m_root, 0);
        g_CtrlGenerate->cameras[0]->SetStartFlag();  // as play starts
        TAdvtsGameExpLoad* loader = TAdvtsGameExpLoad::Create(m_root, &m_resources);
        m_resources.captions = new CSprAnimList();
        for (int i = 0; i < 20 && !Finished(loader); ++i) Frame();
        ASSERT_TRUE(Finished(loader));
        loader->Kill();
        Frame();
    }
    void TearDown() override {
        if (m_system != nullptr) {
            m_root->KillDescendants();
            Frame();
        }
        if (g_CtrlGenerate != nullptr) g_CtrlGenerate->cameras[0] = nullptr;
        m_cameras.reset();
        delete m_resources.captions;
        ScriptedScreenTest::TearDown();
    }

    AdvtsGameExpResources m_resources;
    std::unique_ptr<PlayerCameraScope> m_cameras;
};

TEST_F(GameExpScriptTest, TheLoaderBuildsTheCaptionsAndTheMorphModel) {
    EXPECT_EQ(m_resources.captions->GetRangeCount(), 20);
    EXPECT_NE(m_resources.model, nullptr);
    EXPECT_NE(m_resources.morphMotion, nullptr);
    EXPECT_NE(m_resources.morphTargets, nullptr);
    EXPECT_EQ(m_resources.model->GetDrawBlock().morphMotion, m_resources.morphMotion);
}

TEST_F(GameExpScriptTest, TheScriptRunsItsLessonsInOrder) {
    BareChara chara;
    chara->SetMotionRequest(1);  // as its creation leaves it: its player's camera runs
    CAdvtsDemoController controller(chara.get(), ThinkSelector{-1, 1});
    TAdvtsGameExpScript* script = TAdvtsGameExpScript::Create(m_root, &m_resources);
    std::vector<int32_t> states;
    std::vector<float> positions;  // while the model is shown
    int32_t aimMode = -1, pedalMode = -1;
    for (int i = 0; i < 8000 && !Finished(script); ++i) {
        Frame();
        const int32_t state = script->GetState();
        if (states.empty() || states.back() != state) states.push_back(state);
        if (state == 4) aimMode = controller.GetMode();
        if (state == 12) pedalMode = controller.GetMode();
        if (script->IsModelShown() != 0) positions.push_back(script->GetModelPosition());
    }
    ASSERT_TRUE(Finished(script)) << ::testing::PrintToString(states);
    EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 9, 10, 13}));
    EXPECT_EQ(aimMode, ADVTS_DEMO_AIM) << "lessons 1 and 2: the aim from the gun";
    EXPECT_EQ(pedalMode, ADVTS_DEMO_PEDALS) << "lesson 3: the pedals";
    EXPECT_EQ(controller.GetMode(), ADVTS_DEMO_CPU);
    EXPECT_EQ(script->GetProgram(0), 7);
    // The model grows 0.2 a frame from its first frame shown and stops near
    // 11.6 after 58 frames.
    ASSERT_GT(positions.size(), 60u);
    EXPECT_NEAR(positions[0], 0.2f, 1e-4f);
    EXPECT_NEAR(positions[56], 11.4f, 1e-3f);
    EXPECT_NEAR(positions[57], 11.6f, 1e-3f);
    EXPECT_FLOAT_EQ(positions.back(), positions[57]);
}

TEST_F(GameExpScriptTest, TheOpeningStartsOnceTheCameraHasReachedTheOpeningView) {
    BareChara chara;
    chara->SetMotionRequest(1);  // as its creation leaves it: its player's camera runs
    CAdvtsDemoController controller(chara.get(), ThinkSelector{-1, 1});
    TAdvtsGameExpScript* script = TAdvtsGameExpScript::Create(m_root, &m_resources);
    TCamera* camera = g_CtrlGenerate->cameras[0];
    int waited = 0;
    for (int i = 0; i < 600 && script->GetState() <= 1; ++i) {
        Frame();
        if (script->GetState() == 1) ++waited;
    }
    ASSERT_EQ(script->GetState(), 2);
    EXPECT_EQ(camera->GetExclusiveKind(), 20);
    EXPECT_EQ(camera->IsScriptedArrived(), 1);
    EXPECT_GT(waited, 3) << "the scripted view takes its steps toward the opening view first";
}

}  // namespace
