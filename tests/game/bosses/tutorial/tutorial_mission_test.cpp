// The tutorial mission (the first mission record) on the sample data set,
// set up by the real game-play set-up and run frame by frame through the
// game's frame under Xvfb: its start hook creates the tutorial, which loads
// its banks, creates the opponent and runs its lessons to the end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/maths/project_to_screen.h"
#include "game/bosses/tutorial/tutorial.h"
#include "game/bosses/tutorial/tutorial_ctrl.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_action_table.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/engine/screen_mode_param.h"
#include "tests/support/game_main_scope.h"
#include "tests/support/scene_runner.h"
#include "tests/support/screen_text_recorder.h"
#include "tests/support/text_overlap.h"
#include "tools/formats/tutorial_banks.h"

namespace {

// The camera flags the game main sets at the stage start.
constexpr uint32_t kPlayCameraFlags = 0x12;

// Where player 0's camera shows the opponent's body part 2 (false when it
// is not in front of it).
bool RivalOnScreen(const CZp* rival, int16_t* x, int16_t* y) {
    if (rival == nullptr) return false;
    QvMatrix part;
    rival->GetPartMatrix(&part, 2);
    const QvVector4 point{part.m[12], part.m[13], part.m[14], 1.0f};
    int32_t sx = 0, sy = 0;
    if (ProjectToScreen(&sx, &sy, GetPlayerCamera(0), &point) == 0) return false;
    *x = int16_t(sx);
    *y = int16_t(sy);
    return true;
}

class TutorialMission : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    TutorialMission() { m_unshaded = true; }
    // Set up and released under a game main in play; false when it did not
    // stand up.
    bool Start(SceneRunner* scene) {
        // The sample character parameters (magazine sizes), as power-on reads them.
        CsdLoad();
        if (!scene->StartStory(0) || !scene->RunToReady()) return false;
        // The fade's cover bank, which power-on loads in the game.
        if (DataBank_RequestLoad("test", FADE_COVER_BANK) == 0) return false;
        CJobQue::DoAllJobs();
        PlayerSync::SetSampling(0, 0);
        PlayerSync::WriteInput(&m_live, 0);
        scene->Release();
        // The stage start's camera views, as the game main requests them
        // before play: without them player 0's camera would stay where its
        // task placed it, far above the stage.
        for (int32_t n = 0; n < 3; ++n) {
            if (TCamera* camera = GetCameraTask(n)) {
                camera->RequestState(4, 0, 0);
                camera->SetFlags(0xFFFFFFFFu, kPlayCameraFlags);
            }
        }
        scene->Frame();
        m_play = std::make_unique<GameMainScope>(GAME_MAIN_STATE_PLAY);
        return CTutorial2::Get() != nullptr;
    }
    // Frames until the scene result is decided (at most `limit`); the
    // lessons in the order they became current.
    std::vector<int32_t> Run(SceneRunner* scene, int limit, int32_t skipFrom = -1, int32_t until = CTutorial2::kLessons) {
        std::vector<int32_t> lessons;
        for (int i = 0; i < limit && SceneGetResult() == 2; ++i) {
            const CTutorial2* t = CTutorial2::Get();
            if (t == nullptr || t->GetCurrentLesson() >= until) break;
            if (lessons.empty() || lessons.back() != t->GetCurrentLesson()) lessons.push_back(t->GetCurrentLesson());
            if (skipFrom >= 0 && t->GetCurrentLesson() >= skipFrom) {
                InputFrame skip{};
                skip.extra1Pressed = 1;
                PlayerSync::WriteInput(&skip, 0);
            }
            if (m_text != nullptr) m_text->NewFrame();
            scene->Frame();
            m_frames = i + 1;
            if (m_text != nullptr) {
                m_textFaults.Add("tutorial", i, m_text->Faults());
                if (!m_captions.empty()) m_textFaults.Add("tutorial", i, m_text->ContrastFaults(4.5, m_captions));
                for (const ScreenTextRecorder::Text& t : m_text->Texts()) {
                    if (std::find(m_shown.begin(), m_shown.end(), t.text) == m_shown.end()) m_shown.push_back(t.text);
                    if (m_text->DrawnWhole(t.text)) m_whole.insert(t.text);
                }
            }
            if (const CTutorial2* after = CTutorial2::Get()) {
                int32_t& clean = m_verdicts.try_emplace(after->GetCurrentLesson(), 1).first->second;
                clean = std::min(clean, after->GetClean());
            }
        }
        return lessons;
    }
    float SkipAndWatchPractice(SceneRunner* scene, int skipAt, bool* ran);
    void TearDown() override {
        m_play.reset();
        GameFrameTest::TearDown();
    }

    std::unique_ptr<GameMainScope> m_play;
    InputFrame m_live{};
    int m_frames = 0;
    // Each lesson run: 0 once it played itself.
    std::map<int32_t, int32_t> m_verdicts;
    // Where texts are drawn, when a test records them: the texts in the
    // order they first showed, and the overlaps seen.
    ScreenTextRecorder* m_text = nullptr;
    std::vector<std::string> m_shown;
    std::set<std::string> m_whole;  // shown whole at some frame
    FrameFaults m_textFaults;
    // The captions whose plates and contrast each frame checks, when set.
    std::vector<std::string> m_captions;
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
    ScreenTextRecorder text(m_width, m_height);
    m_text = &text;
    const std::vector<int32_t> lessons = Run(&scene, int(CTutorial2::kTotalTime / kStep) + 10);
    m_text = nullptr;
    // What the tutorial says teaches the lessons, in their order: the
    // demonstration's captions, then come out and shoot, hide, step with a
    // pedal; no text over another.
    std::vector<size_t> at;
    for (const char* words : {"YOUR RIVAL HIDES BEHIND COVER", "HE COMES OUT TO SHOOT", "COME OUT AND SHOOT FIRST",
                              "AIM AT THE SCREEN TO COME OUT", "PULL THE TRIGGER TO SHOOT", "HE SHOOTS AT YOU",
                              "POINT THE GUN OFF THE SCREEN", "STEP TO THE NEXT COVER", "PRESS A PEDAL"}) {
        const auto it = std::find(m_shown.begin(), m_shown.end(), words);
        EXPECT_NE(it, m_shown.end()) << words << " never showed; shown: " << ::testing::PrintToString(m_shown);
        if (it != m_shown.end()) at.push_back(size_t(it - m_shown.begin()));
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << ::testing::PrintToString(m_shown);
    for (const std::string& f : m_textFaults.Take()) ADD_FAILURE() << f;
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

// The captions a lesson waits on read at a glance, in display modes 1 and
// 7: with no input (the lessons playing themselves) up to the background
// object's lesson, every caption drawn whole (the demonstration's, the
// instructions, the actions asked for, the hints and the marks) stands on an opaque plate of its own, white on
// it at a contrast of 4.5 or more, through any see-through quad that may be
// drawn over it (the lesson panel's band at the captions' depth tinted them
// grey-blue, over the own fighter's legs and the zoomed rival).
class ScreenText : public TutorialMission, public testing::WithParamInterface<ScreenMode> {
protected:
    ScreenText() {
        m_mode = GetParam().mode;
        m_width = GetParam().width;
        m_height = GetParam().height;
    }
};

TEST_P(ScreenText, TheTutorialsCaptionsStandOnPlatesOfTheirOwnAndReadAtAGlance) {
    constexpr float kStep = 4.0f;
    SceneRunner scene(kStep);
    ASSERT_TRUE(Start(&scene));
    for (int item = 0; item < TUTORIAL_PANEL_SCENES; ++item)
        if (*TutorialCaptionWords(item) != 0) m_captions.push_back(TutorialCaptionWords(item));
    for (int item = 0; item < TUTORIAL_LESSON_SCENES; ++item)
        if (*TutorialLessonWords(item).text != 0) m_captions.push_back(TutorialLessonWords(item).text);
    m_captions.insert(m_captions.end(), {"FAILED", "GOOD"});
    ScreenTextRecorder text(m_width, m_height);
    m_text = &text;
    Run(&scene, int(CTutorial2::kTotalTime / kStep) + 10, -1, CTutorial2::kHaikei);
    Run(&scene, 30, -1, CTutorial2::kBikkuri);  // the last caption shown in full
    m_text = nullptr;
    for (const char* words : {"YOUR RIVAL HIDES BEHIND COVER", "HE SHOOTS AT YOU", "HIDDEN YOU ARE SAFE AND RELOAD",
                              "PULL THE TRIGGER TO SHOOT", "PRESS THE RIGHT PEDAL", "GOOD", "FAILED"})
        EXPECT_NE(std::find(m_shown.begin(), m_shown.end(), words), m_shown.end())
            << words << " never showed; shown: " << ::testing::PrintToString(m_shown);
    // A caption that only ever shows fading (the verdicts showed only while
    // fading in) is never read at a glance.
    for (const std::string& shown : m_shown) {
        if (std::find(m_captions.begin(), m_captions.end(), shown) != m_captions.end()) {
            EXPECT_EQ(m_whole.count(shown), 1u) << shown << " never shows whole";
        }
    }
    for (const std::string& f : m_textFaults.Take()) ADD_FAILURE() << f;
}

SCREEN_PICTURE_MODES(ScreenText);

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

// In display mode 7 (1280 x 768) too, with no input the lessons play
// themselves past Haikei: its auto-aim at the opponent's head, with its
// jitter of 30 pixels (a smaller angle than in mode 1), strikes the wall he
// waits behind, which falls on him (it waited for the whole tutorial's
// time when no jittered shot reached the wall).
class TutorialMissionMode7 : public TutorialMission {
protected:
    TutorialMissionMode7() {
        m_mode = 7;
        m_width = 1280;
        m_height = 768;
    }
};

TEST_F(TutorialMissionMode7, WithNoInputTheLessonsPlayThemselvesPastTheBackgroundObject) {
    constexpr float kStep = 4.0f;
    SceneRunner scene(kStep);
    ASSERT_TRUE(Start(&scene));
    const std::vector<int32_t> lessons =
        Run(&scene, int(CTutorial2::kTotalTime / kStep) + 10, -1, CTutorial2::kBikkuri);
    ASSERT_FALSE(lessons.empty());
    ASSERT_EQ(lessons.back(), CTutorial2::kHaikei) << "after " << m_frames << " frames";
    ASSERT_NE(CTutorial2::Get(), nullptr);
    EXPECT_EQ(CTutorial2::Get()->GetCurrentLesson(), CTutorial2::kBikkuri)
        << "still in Haikei phase " << CTutorial2::Get()->GetPhase() << " after " << m_frames << " frames";
    EXPECT_EQ(m_verdicts[CTutorial2::kHaikei], 0) << "Haikei played itself";
    // Haikei's patience and the collapse's waits, not the whole tutorial.
    EXPECT_LT(float(m_frames) * kStep, 9000.0f);
}

// The demonstration's camera: player 0's camera plays the tutorial shot
// (exclusive state 17) and its motion moves the eye.
TEST_F(TutorialMission, TheDemonstrationsCameraPlaysItsShot) {
    SceneRunner scene;
    ASSERT_TRUE(Start(&scene));
    float low = 1e9f, high = -1e9f;
    int demoFrames = 0;
    for (int frame = 0; frame < 400 && demoFrames < 120 && SceneGetResult() == 2; ++frame) {
        scene.Frame();
        const CTutorial2* t = CTutorial2::Get();
        ASSERT_NE(t, nullptr);
        if (t->GetCurrentLesson() != CTutorial2::kDemo) continue;
        ++demoFrames;
        TCamera* camera = GetCameraTask(0);
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->GetExclusiveKind(), 17) << "frame " << frame;
        QvVector4 eye;
        GetPlayerCamera(0)->GetPosition(&eye);
        low = std::min(low, eye.x);
        high = std::max(high, eye.x);
    }
    ASSERT_GT(demoFrames, 0);
    EXPECT_GT(high - low, 1.0f) << "the shot's motion moves the eye";
}

// Lessons 6 to 8 on the real set-up, played as their texts ask, the
// demonstration played through: the gun on the screen brings the player's
// character out of its cover into the attack stance (Kamae01's phase 2),
// where it aims at the opponent through player 0's camera and pulls the
// trigger until the opponent reacts to a hit (the success mark); Hide takes
// the gun off the screen once told, and the character takes cover; RightPedal presses pedal A, and the
// character moves to its place 2. Hide and RightPedal end with their success
// marks too (clean to their end: the verdict is the success mark).
TEST_F(TutorialMission, LessonsSixToEightPlayedBringTheCharacterOutIntoCoverAndToPlaceTwo) {
    SceneRunner scene;
    ASSERT_TRUE(Start(&scene));
    std::map<int32_t, int32_t> cleanAtEnd;
    int32_t lesson = -1;
    bool attackStance = false, tookCover = false, aimed = false, kamae01Success = false;
    int32_t kamae01Bullets = 0;
    for (int frame = 0; frame < 4000 && SceneGetResult() == 2; ++frame) {
        CTutorial2* t = CTutorial2::Get();
        ASSERT_NE(t, nullptr);
        if (t->GetCurrentLesson() != lesson) {
            if (lesson >= 0) cleanAtEnd[lesson] = t->GetClean();
            if (lesson == CTutorial2::kKamae01) {
                kamae01Success = t->GetSuccessSpr()->HasAnim() != 0 && t->GetFailSpr()->HasAnim() == 0;
                kamae01Bullets = t->GetPlayer()->GetBullets();
            }
            lesson = t->GetCurrentLesson();
            std::printf("tutorial: lesson %d from frame %d\n", lesson, frame);
        }
        if (lesson > CTutorial2::kRightPedal) break;
        const int32_t phase = t->GetPhase();
        InputFrame live{};
        live.x = 640;
        live.y = 360;
        if (lesson == CTutorial2::kKamae01 || (lesson == CTutorial2::kHide && phase == 0)) live.onScreen = 1;
        // Out of cover, the gun on the opponent, a shot every 20 frames.
        if (lesson == CTutorial2::kKamae01 && phase == 2 && RivalOnScreen(t->GetRival(), &live.x, &live.y)) {
            aimed = true;
            if (frame % 20 == 0) live.triggerHeld = live.triggerPressed = 1;
        }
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
    EXPECT_TRUE(aimed) << "player 0's camera shows the opponent";
    EXPECT_TRUE(kamae01Success) << "Kamae01's success mark: the opponent was hit with " << kamae01Bullets
                                << " bullets left";
    EXPECT_EQ(cleanAtEnd[CTutorial2::kKamae01], 1);
    EXPECT_TRUE(tookCover);
    EXPECT_EQ(cleanAtEnd[CTutorial2::kHide], 1) << "Hide's success mark";
    EXPECT_EQ(cleanAtEnd[CTutorial2::kRightPedal], 1) << "RightPedal's success mark";
    const CTutorial2* t = CTutorial2::Get();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetPlayer()->GetBaseId(), 2) << "at place 2 after RightPedal";
    // Player 1's camera, made in WaitData after play began, runs.
    ASSERT_NE(GetCameraTask(1), nullptr);
    EXPECT_EQ(GetCameraTask(1)->GetRunState(), 1);
}

// START pressed once during the demonstration: from Practice on the
// character stays at its cover (it settles into it within a few units of
// its base point, and never runs) until Kamae01 brings it out. Returns the
// farthest distance from the base point in Practice.
float TutorialMission::SkipAndWatchPractice(SceneRunner* scene, int skipAt, bool* ran) {
    float farthest = 0.0f;
    *ran = false;
    for (int frame = 0; frame < 1500 && SceneGetResult() == 2; ++frame) {
        CTutorial2* t = CTutorial2::Get();
        if (t == nullptr || t->GetCurrentLesson() >= CTutorial2::kKamae01) break;
        InputFrame live{};
        live.extra1Pressed = frame == skipAt ? 1 : 0;
        PlayerSync::WriteInput(&live, 0);
        scene->Frame();
        const CZp* player = t->GetPlayer();
        if (player == nullptr || t->GetCurrentLesson() != CTutorial2::kPractice) continue;
        QvVector4 at;
        player->GetWorldPosition(&at);
        const QvVector4* base = player->GetBasePoint();
        farthest = std::max(farthest, std::hypot(at.x - base->x, at.z - base->z));
        *ran = *ran || player->GetActionState() == ZpAction::MoveLoop;
    }
    return farthest;
}

// While the character still plays its demonstration motion (frame 5) and
// while it runs back to its cover (frame 300).
TEST_F(TutorialMission, AStartDuringTheDemonstrationLeavesTheCharacterAtItsCoverInPractice) {
    for (const int skipAt : {5, 300}) {
        SCOPED_TRACE(skipAt);
        SceneRunner scene;
        ASSERT_TRUE(Start(&scene));
        bool ran = false;
        EXPECT_LT(SkipAndWatchPractice(&scene, skipAt, &ran), 10.0f) << "off its cover";
        EXPECT_FALSE(ran) << "running in Practice";
        ASSERT_NE(CTutorial2::Get(), nullptr);
        EXPECT_EQ(CTutorial2::Get()->GetCurrentLesson(), CTutorial2::kKamae01);
        m_play.reset();
    }
}

}  // namespace

