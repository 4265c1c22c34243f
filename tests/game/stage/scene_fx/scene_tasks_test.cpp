// The screen sub-tasks of a fight: the shadow window, the fog and scene
// effect parameters of a stage, and the depth blur's fade.
#include <gtest/gtest.h>


#include "engine/light_fog/scene_fog.h"
#include "engine/scene_fx/scene_fx.h"
#include "engine/shadow/shadow_mgr.h"
#include "framework/task/task.h"
#include "game/stage/scene/scene_table.h"
#include "game/stage/scene_fx/fog_ctrl.h"
#include "game/stage/scene_fx/scene_effect_ctrl.h"
#include "game/stage/scene_fx/scene_fx_ctrl.h"
#include "game/stage/scene_fx/shadow_ctrl.h"
#include "tests/support/gl_pass_fixture.h"

namespace {

// Drives the shadow, fog, scene effect and depth blur tasks by hand and checks the records they
// write. The fixture creates the fog and scene effect stores on top of the GL fixture; the tests
// hang their tasks under m_root and call Main or the static setters directly, with no task system
// running frames between. Results are read back from the engine's stores or from the task's own
// record.
class SceneTasksTest : public GlPassFixture {
protected:
    void SetUp() override {
        GlPassFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested again here.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(SceneFog_Create(), 1);
        ASSERT_EQ(SceneFx_Create(), 1);
    }
    void TearDown() override {
        // The task root goes while the fog and scene effect stores still exist; the cleared
        // pointer makes a later delete harmless.
        delete m_root;
        m_root = nullptr;
        SceneFx_Destroy();
        SceneFog_Destroy();
        GlPassFixture::TearDown();
    }
};

TEST_F(SceneTasksTest, TheShadowWindowKeepsItsValuesWithoutPlayerZero) {
    ShadowMgr_Create();
    TShadowCtrl* shadow = TShadowCtrl::Create(m_root);
    const ShadowSceneBox expected = {-450.0f, -50.0f, -150.0f, 500.0f, 200.0f, 900.0f};
    auto same = [](const ShadowSceneBox& a, const ShadowSceneBox& b) {
        return a.minX == b.minX && a.minY == b.minY && a.minZ == b.minZ && a.maxX == b.maxX &&
               a.maxY == b.maxY && a.maxZ == b.maxZ;
    };
    // Checked before the first Main, so the box stands from creation; the second check shows that
    // two Mains leave it exactly as it was.
    EXPECT_TRUE(same(ShadowMgr_Get()->bounds, expected));
    shadow->Main();
    shadow->Main();
    EXPECT_TRUE(same(ShadowMgr_Get()->bounds, expected));
    EXPECT_NE(shadow->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
    EXPECT_EQ(ShadowMgr_IsActive(0), 1);
    EXPECT_EQ(ShadowMgr_IsActive(1), 1);
    EXPECT_EQ(shadow->GetRecord(0).fov, 9712);
    EXPECT_FLOAT_EQ(shadow->GetRecord(1).farZ, 355.4f);
    shadow->DrawPost();
    // Light 1 looks at the target, light 0 down and a little forward.
    const float* d1 = shadow->GetRecord(1).direction;
    // Comparing ratios leaves the vector's length out of it: -163.6 / -340.6 is about 0.480.
    EXPECT_NEAR(d1[1] / d1[2], (-25.0f - 138.6f) / (91.0f - 431.6f), 1e-5f);
    EXPECT_NEAR(shadow->GetRecord(0).direction[2] / shadow->GetRecord(0).direction[1], -0.2f, 1e-6f);
    delete shadow;
    ShadowMgr_Destroy();
}

TEST_F(SceneTasksTest, FogAndSceneEffectParametersComeFromTheStageTable) {
    TFogCtrl* fog = TFogCtrl::Create(m_root);
    TSceneFxCtrl* fx = TSceneFxCtrl::Create(m_root);
    for (int32_t stage : {2, 3}) {
        TFogCtrl::SetFromStage(fog, stage);
        const StageLightEntry* entry = StageGetLightEntry(stage);
        // All eleven fog sets, 0 to 10, take the same values from the stage's one light entry.
        for (int32_t n = 0; n < 11; ++n) {
            const FogSet* set = SceneFog_Get(n);
            EXPECT_EQ(set->on, 1);
            EXPECT_FLOAT_EQ(set->colour[0], entry->colour[0]);
            EXPECT_FLOAT_EQ(set->start, entry->nearDist);
            EXPECT_FLOAT_EQ(set->end, entry->farDist);
        }
        TSceneFxCtrl::SetFromStage(fx, stage);
        const StageShadowColours* records = StageGetShadowColours(stage);
        for (int32_t n = 0; n < 2; ++n) {
            EXPECT_EQ(SceneFx_Get(0)->mode[n], 0);
            EXPECT_FLOAT_EQ(SceneFx_Get(0)->set[n][3], records->colour[n][3]);
        }
    }
    // Set 10 was on after stage 3, so reading 0 here shows that the call switched it off.
    TFogCtrl::SetFromStage(fog, 99);
    EXPECT_EQ(SceneFog_Get(10)->on, 0) << "no stage: fog off";
}

TEST_F(SceneTasksTest, TheDepthBlurFadesOutByItselfAndStopKeepsTheFadingFlag) {
    TSceneEffectCtrl* blur = TSceneEffectCtrl::Create(m_root);
    EXPECT_EQ(blur->IsActive(), 0);
    TSceneEffectCtrl::StartDepthBlur(blur);
    TSceneEffectCtrl::SetFocusPoint(blur, 0.25f, 0.75f);
    TSceneEffectCtrl::SetFocus(blur, 1.0f);
    EXPECT_FLOAT_EQ(blur->GetRecord().r, 0.2f);
    EXPECT_FLOAT_EQ(blur->GetRecord().x, 0.25f);
    // These hundred Mains must not move r: the sum checked after the fade counts only the fade's
    // own frames.
    for (int i = 0; i < 100; ++i) blur->Main();
    EXPECT_EQ(blur->IsActive(), 1) << "never faded out: stays on";
    TSceneEffectCtrl::BeginFadeOut(blur);
    EXPECT_FLOAT_EQ(blur->GetRecord().width, 0.1f);
    int frames = 0;
    // The limit of 100 turns a blur that never ends into a wrong count instead of a hang.
    while (blur->IsActive() != 0 && frames < 100) {
        blur->Main();
        ++frames;
    }
    EXPECT_EQ(frames, 52) << "off once the fade time exceeds 50 frames";
    EXPECT_EQ(blur->IsFading(), 0);
    EXPECT_FLOAT_EQ(blur->GetRecord().width, 10.0f);
    EXPECT_FLOAT_EQ(blur->GetRecord().focus2, 1.5f);
    // r grows by 0.03 in each fading Main: 0.2 + 52 * 0.03 = 1.76.
    EXPECT_NEAR(blur->GetRecord().r, 0.2f + 52 * 0.03f, 1e-4f);

    // Unlike a fade that runs to its end, Stop clears only the active state; the next start clears
    // the fading flag.
    TSceneEffectCtrl::StartDepthBlur(blur);
    TSceneEffectCtrl::BeginFadeOut(blur);
    TSceneEffectCtrl::Stop(blur);
    EXPECT_EQ(blur->IsActive(), 0);
    EXPECT_EQ(blur->IsFading(), 1) << "stop while fading keeps the flag";
    TSceneEffectCtrl::StartDepthBlur(blur);
    EXPECT_EQ(blur->IsFading(), 0);
    // A start alone leaves r at 0.5; the 0.2 seen earlier came after the focus calls.
    EXPECT_FLOAT_EQ(blur->GetRecord().r, 0.5f);
    TSceneEffectCtrl::Stop(nullptr);
}

}  // namespace
