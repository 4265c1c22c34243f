// The scene result: which checks decide, what is stored, the delay after a
// decision and the kind-17 mission sprite set.
#include <gtest/gtest.h>

#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/sprite/mission/tc_spr_mission_arrow.h"
#include "game/sprite/mission/tc_spr_set.h"
#include "game/stage/scene/scene_table.h"

namespace {

constexpr int32_t kDuelScene = 2;      // "mid_0_01.mxe": clear 0x4, fail 0x104
constexpr int32_t kPracticeScene = 1;  // clear 0x5004, fail 0x4
constexpr int32_t kWaveScene = 16;     // "mid_7_03_ex.mxe", kind 17
constexpr int32_t kShipCaseScenes[] = {6, 94};  // "mid_3_03_zp01_ex.mxe", kind 20: the case targets
constexpr int32_t kBombScene = 10;     // "mid_2_02_zp01_ex.mxe": the bomb, kind 19 as well

class SceneResultTest : public ::testing::Test {
protected:
    void SetUp() override { SceneTableCreate(); }
    void TearDown() override {
        g_CtrlGenerate = nullptr;
        SceneTableRelease();
    }
};

struct CheckStep {
    bool clear;
    int32_t condition;
};

struct ResultCase {
    const char* name;
    int32_t scene;
    std::vector<CheckStep> checks;
    int32_t result;
    int32_t clearCondition;
    int32_t failCondition;
};

TEST_F(SceneResultTest, ChecksDecideOnceByMaskOrConditionOne) {
    const ResultCase cases[] = {
        {"condition outside the clear mask only stores it", kDuelScene, {{true, 3}}, 2, 3, 0},
        {"condition in the clear mask clears", kDuelScene, {{true, 2}}, 0, 2, 0},
        {"condition 8 of the fail mask fails", kDuelScene, {{false, 8}}, 1, 0, 8},
        {"after a clear a fail with condition 1 keeps 0",
         kDuelScene,
         {{true, 2}, {false, 1}},
         0,
         2,
         0},
        {"after a fail a clear stores nothing", kDuelScene, {{false, 2}, {true, 2}}, 1, 0, 2},
        {"condition 1 clears beside the practice's masks", kPracticeScene, {{true, 1}}, 0, 1, 0},
        {"condition 1 fails beside the practice's masks", kPracticeScene, {{false, 1}}, 1, 0, 1},
        {"condition 1 ends a scene whose masks are 0", -1, {{false, 1}}, 1, 0, 1},
        {"no mask bit ends a scene whose masks are 0", -1, {{true, 2}, {false, 2}}, 2, 2, 2},
        {"condition 34 reads bit 2", kDuelScene, {{true, 34}}, 0, 34, 0},
        {"the tenth case target clears scene 6", kShipCaseScenes[0], {{true, 6}}, 0, 6, 0},
        {"the tenth case target clears scene 94", kShipCaseScenes[1], {{true, 6}}, 0, 6, 0},
        // The time ends the case mission as it ends a duel: a time up
        // with too few targets shot fails it (it stood at TIME 0 for ever).
        {"the time up fails scene 6", kShipCaseScenes[0], {{true, 14}, {false, 8}}, 1, 14, 8},
        {"the time up fails scene 94", kShipCaseScenes[1], {{true, 14}, {false, 8}}, 1, 14, 8},
        {"the disarmed bomb clears scene 10", kBombScene, {{true, 13}}, 0, 13, 0},
        {"a case target's condition does not clear scene 10", kBombScene, {{true, 6}}, 2, 6, 0},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetSceneNo(c.scene);
        for (const CheckStep& s : c.checks)
            (s.clear ? SceneCheckClear : SceneCheckFail)(s.condition, 120.0f);
        EXPECT_EQ(SceneGetResult(), c.result);
        EXPECT_EQ(SceneGetClearCondition(), c.clearCondition);
        EXPECT_EQ(SceneGetFailCondition(), c.failCondition);
    }
}

TEST_F(SceneResultTest, DelayRaisesExpiryInTheFrameAfterItRunsOut) {
    SetSceneNo(kDuelScene);
    for (int32_t i = 0; i < 10; ++i) SceneTickTimer();  // running: nothing counts
    SceneCheckClear(2, 120.0f);
    int32_t frame = 0;
    while (SceneIsDelayOver() == 0 && frame < 200) {
        SceneTickTimer();
        ++frame;
    }
    EXPECT_EQ(frame, 121);
    SetSceneNo(kDuelScene);  // a new scene clears the flag and the result
    EXPECT_EQ(SceneIsDelayOver(), 0);
    EXPECT_EQ(SceneGetResult(), SCENE_RESULT_RUNNING);
}

TEST_F(SceneResultTest, WaveMissionSpritesAreToldOnceWhenTheResultChanges) {
    MlTaskSystem system;
    auto* sprites = new TCSprSet(new MlTask(&system));
    sprites->Main();  // the arrows
    ASSERT_NE(sprites->GetArrow(1), nullptr);
    auto shown = [sprites] { return sprites->GetArrow(0)->IsVisible() + sprites->GetArrow(1)->IsVisible(); };
    auto showBoth = [sprites] {
        sprites->ShowChild();
        sprites->ShowChild1();
    };
    TCtrlGenerate setup{nullptr};
    setup.missionSprites = sprites;
    g_CtrlGenerate = &setup;

    SetSceneNo(kWaveScene);
    showBoth();
    SceneCheckClear(3, 120.0f);  // not in 0x404: nothing decided
    EXPECT_EQ(shown(), 2);
    SceneCheckClear(10, 120.0f);
    EXPECT_EQ(shown(), 0);
    showBoth();
    SceneCheckFail(1, 120.0f);
    SceneCheckClear(1, 120.0f);
    EXPECT_EQ(shown(), 2) << "told once";

    SetSceneNo(kDuelScene);  // other kinds tell nothing
    SceneCheckFail(1, 120.0f);
    EXPECT_EQ(shown(), 2);
}

TEST_F(SceneResultTest, ResetAndSceneStartKeepWhatTheyShould) {
    SetSceneResultArg(7);
    const float look[4] = {1, 2, 3, 1};
    SceneSetLookPos(look);
    SceneSetUserPtr(40);
    SceneAddUserPtr(2);
    SetSceneNo(5);
    SceneMarkCurrent();
    EXPECT_EQ(GetSceneResultArg(), 7);  // a scene start keeps the argument
    EXPECT_EQ(SceneIsMarked(5), 1);

    SceneReset();
    EXPECT_EQ(GetSceneNo(), -1);
    EXPECT_EQ(GetSceneResultArg(), -1);
    EXPECT_EQ(SceneIsMarked(5), 0);
    EXPECT_EQ(SceneGetCurrentStageNo(), -1);
    EXPECT_EQ(SceneGetCharaEntry(1, 0), nullptr);
    float out[4] = {};
    SceneGetLookPos(out);
    EXPECT_EQ(out[2], 3.0f);  // the look point and the user word stay
    EXPECT_EQ(SceneGetUserPtr(), 42);
}

}  // namespace
