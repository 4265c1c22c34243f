// The tutorial mission (the first mission record) on the sample data set,
// set up by the real game-play set-up and run frame by frame through the
// game's frame under Xvfb: its start hook creates the tutorial, which loads
// its banks, creates the opponent and runs its lessons to the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <algorithm>
#include <map>
#include <vector>

#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "game/bosses/tutorial/tutorial.h"
#include "game/bosses/tutorial/tutorial_ctrl.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_action_table.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/game_main_scope.h"
#include "tests/support/scene_runner.h"

namespace {

class TutorialMission : public GameFrameTest {
protected:
    // Set up and released under a game main in play; false when it did not
    // stand up.
    bool Start(SceneRunner* scene) {
        // The sample character parameters (magazine sizes), as power-on reads them.
        CsdLoad();
        if (!scene->StartStory(0) || !scene->RunToReady()) return false;
        // The fade's cover bank, which power-on loads in the game.
        if (DataBank_RequestLoad("test", FADE_COVER_BANK) == 0) return false;
        CJobQue::DoAllJobs();
        m_play = std::make_unique<GameMainScope>(GAME_MAIN_STATE_PLAY);
        PlayerSync::SetSampling(0, 0);
        PlayerSync::WriteInput(&m_live, 0);
        scene->Release();
        return CTutorial2::Get() != nullptr;
    }
    // Frames until the scene result is decided (at most `limit`); the
    // lessons in the order they became current.
    std::vector<int32_t> Run(SceneRunner* scene, int limit, int32_t skipFrom = -1) {
        std::vector<int32_t> lessons;
        for (int i = 0; i < limit && SceneGetResult() == 2; ++i) {
            const CTutorial2* t = CTutorial2::Get();
            if (t == nullptr) break;
            if (lessons.empty() || lessons.back() != t->GetCurrentLesson()) lessons.push_back(t->GetCurrentLesson());
            if (skipFrom >= 0 && t->GetCurrentLesson() >= skipFrom) {
                InputFrame skip{};
                skip.extra1Pressed = 1;
                PlayerSync::WriteInput(&skip, 0);
            }
            scene->Frame();
            m_frames = i + 1;
            if (const CTutorial2* after = CTutorial2::Get()) {
                int32_t& clean = m_verdicts.try_emplace(after->GetCurrentLesson(), 1).first->second;
                clean = std::min(clean, after->GetClean());
            }
        }
        return lessons;
    }
    void TearDown() override {
        m_play.reset();
        GameFrameTest::TearDown();
    }

    std::unique_ptr<GameMainScope> m_play;
    InputFrame m_live{};
    int m_frames = 0;
    // Each lesson run: 0 once it played itself.
    std::map<int32_t, int32_t> m_verdicts;
};

// With no input at four frames a step: the set-up lessons run in order, each
// teaching lesson that completes has played itself (the failure mark), and
// the mission ends through condition 11 at the latest when the whole
// tutorial's 18000 frames have run out; the log names the frame and the
// lesson.
TEST_F(TutorialMission, WithNoInputTheLessonsPlayThemselvesAndTheMissionEndsThroughCondition11) {
    constexpr float kStep = 4.0f;
    SceneRunner scene(kStep);
    ASSERT_TRUE(Start(&scene));
    const std::vector<int32_t> lessons = Run(&scene, int(CTutorial2::kTotalTime / kStep) + 10);
    ASSERT_FALSE(lessons.empty());
    std::printf("tutorial: no input ended at frame %d (%.0f frames of time) in lesson %d\n", m_frames,
                float(m_frames) * kStep, lessons.back());
    ASSERT_EQ(SceneGetResult(), 0) << "after " << m_frames << " frames in lesson " << lessons.back();
    EXPECT_EQ(SceneGetClearCondition(), CTutorial2::kEndCondition);
    EXPECT_LE(float(m_frames) * kStep, CTutorial2::kTotalTime + kStep);
    ASSERT_GE(lessons.size(), 6u);
    for (int32_t id = CTutorial2::kStart; id <= CTutorial2::kKamae01; ++id) EXPECT_EQ(lessons[size_t(id - 1)], id);
    for (size_t i = 1; i < lessons.size(); ++i) EXPECT_EQ(lessons[i], lessons[i - 1] + 1) << "in sequence";
    for (const auto& [lesson, clean] : m_verdicts) {
        if (lesson == lessons.back()) continue;  // still running
        // Hide asks for the gun off the screen, which is what no input is:
        // it passes without playing itself.
        if (lesson >= CTutorial2::kKamae01 && lesson <= CTutorial2::kCounterShot && lesson != CTutorial2::kMieru &&
            lesson != CTutorial2::kHeadShot && lesson != CTutorial2::kHide) {
            EXPECT_EQ(clean, 0) << "lesson " << lesson << " played itself";
        }
    }
    const CTutorial2* t = CTutorial2::Get();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->GetRival(), nullptr) << "the opponent of WaitData";
    EXPECT_EQ(t->GetRival()->GetSide(), 1);
    EXPECT_EQ(t->GetRival()->GetAreaNo(), 2);
    EXPECT_NE(t->GetRival()->GetBaseGimmick(), nullptr) << "a cover of its own in area 2 (\"tutorial2.mxe\")";
    EXPECT_EQ(t->GetPlayer(), CCharaMgr::GetRivalChara(0));
    EXPECT_NE(dynamic_cast<const CTutorialCtrl*>(t->GetRival()->GetController()), nullptr);
    EXPECT_NE(dynamic_cast<const CTutorialCtrl*>(t->GetPlayer()->GetController()), nullptr);
}

// The skip held from the demonstration on: it skips the demonstration, does
// not end the mission during BlackOut and WaitData, and ends it in Practice.
TEST_F(TutorialMission, TheSkipFromPracticeOnEndsTheMissionThere) {
    SceneRunner scene;
    ASSERT_TRUE(Start(&scene));
    const std::vector<int32_t> lessons = Run(&scene, 600, CTutorial2::kDemo);
    ASSERT_EQ(SceneGetResult(), 0) << "after " << m_frames << " frames";
    EXPECT_EQ(SceneGetClearCondition(), CTutorial2::kEndCondition);
    EXPECT_EQ(lessons, (std::vector<int32_t>{CTutorial2::kStart, CTutorial2::kDemo, CTutorial2::kBlackOut,
                                              CTutorial2::kWaitData}));
    // The step that takes Practice in ends the mission first.
    ASSERT_NE(CTutorial2::Get(), nullptr);
    EXPECT_EQ(CTutorial2::Get()->GetCurrentLesson(), CTutorial2::kPractice);
    EXPECT_EQ(CTutorial2::Get()->GetLessonNo(), CTutorial2::kPractice);
    EXPECT_LT(m_frames, 200);
}

// Lessons 6 to 8 on the real set-up, played as their texts ask, the
// demonstration played through: the gun on the screen brings the player's
// character out of its cover into the attack stance (Kamae01's phase 2),
// where it pulls the trigger; Hide takes the gun off the screen once told,
// and the character takes cover; RightPedal presses pedal A, and the
// character moves to its place 2. Hide and RightPedal end with their success
// marks (clean to their end: the verdict is the success mark).
TEST_F(TutorialMission, LessonsSixToEightPlayedBringTheCharacterOutIntoCoverAndToPlaceTwo) {
    SceneRunner scene;
    ASSERT_TRUE(Start(&scene));
    std::map<int32_t, int32_t> cleanAtEnd;
    int32_t lesson = -1;
    bool attackStance = false, tookCover = false;
    for (int frame = 0; frame < 4000 && SceneGetResult() == 2; ++frame) {
        CTutorial2* t = CTutorial2::Get();
        ASSERT_NE(t, nullptr);
        if (t->GetCurrentLesson() != lesson) {
            if (lesson >= 0) cleanAtEnd[lesson] = t->GetClean();
            lesson = t->GetCurrentLesson();
            std::printf("tutorial: lesson %d from frame %d\n", lesson, frame);
        }
        if (lesson > CTutorial2::kRightPedal) break;
        const int32_t phase = t->GetPhase();
        InputFrame live{};
        live.x = 640;
        live.y = 360;
        if (lesson == CTutorial2::kKamae01 || (lesson == CTutorial2::kHide && phase == 0)) live.onScreen = 1;
        if (lesson == CTutorial2::kKamae01 && phase == 2 && frame % 20 == 0) live.triggerHeld = live.triggerPressed = 1;
        if (lesson == CTutorial2::kRightPedal && phase >= 2) live.pedalAHeld = live.pedalAPressed = 1;
        PlayerSync::WriteInput(&live, 0);
        scene.Frame();
        if (const CZp* player = t->GetPlayer()) {
            if (lesson == CTutorial2::kKamae01 && player->GetActionState() == ZpAction::BaseAttack) attackStance = true;
            if (lesson == CTutorial2::kHide && player->GetActionState() == ZpAction::BaseHide) tookCover = true;
        }
    }
    ASSERT_GT(lesson, CTutorial2::kRightPedal) << "stopped in lesson " << lesson;
    EXPECT_TRUE(attackStance);
    EXPECT_TRUE(tookCover);
    EXPECT_EQ(cleanAtEnd[CTutorial2::kHide], 1) << "Hide's success mark";
    EXPECT_EQ(cleanAtEnd[CTutorial2::kRightPedal], 1) << "RightPedal's success mark";
    const CTutorial2* t = CTutorial2::Get();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetPlayer()->GetBaseId(), 2) << "at place 2 after RightPedal";
}

}  // namespace
