// The tutorial's lesson machine, its frame step (the skip and the whole
// tutorial's timer) and the demonstration, frame by frame with scripted live
// records.
#include <vector>

#include "tests/game/bosses/tutorial/tutorial_fixture.h"
#include "tests/support/game_main_scope.h"

namespace {

// Sets the skip press and leaves the rest of the record zero, so a test that feeds it gives no
// trigger, pedal or on-screen gun along with the skip.
InputFrame Skip() {
    InputFrame f{};
    f.extra1Pressed = 1;
    return f;
}

}  // namespace

TEST_F(TutorialTest, ConstructionRunsStartAndTheTaskIsTheProgramWideTutorial) {
    TutorialProbe* t = Make();
    EXPECT_EQ(CTutorial2::Get(), t);
    EXPECT_EQ(t->GetCurrentLesson(), CTutorial2::kStart);
    EXPECT_EQ(t->GetLessonNo(), 1);
    // One frame is already gone because construction runs a first step, and that step counts
    // against the whole tutorial's time.
    EXPECT_FLOAT_EQ(t->GetTotalTimer(), CTutorial2::kTotalTime - 1.0f);
    // Start waits for play.
    Frame();
    Frame();
    EXPECT_EQ(t->GetCurrentLesson(), CTutorial2::kStart);
    t->Kill();
    m_system.DeleteKilled();
    EXPECT_EQ(CTutorial2::Get(), nullptr);
}

TEST_F(TutorialTest, ARequestMadeInAnExecRunsItsInitAndFirstExecInTheNextStep) {
    // Play has to be in force before Make(), since Start's Exec already runs during construction
    // and asks for the demonstration only in play.
    GameMainScope play(GAME_MAIN_STATE_PLAY);
    TutorialProbe* t = Make();
    // Start's Exec asked for the demonstration during construction.
    EXPECT_EQ(t->GetCurrentLesson(), CTutorial2::kStart);
    EXPECT_EQ(t->GetMachine().GetRequested().id, CTutorial2::kDemo);
    t->Step();
    EXPECT_EQ(t->GetCurrentLesson(), CTutorial2::kDemo);
    EXPECT_EQ(t->GetMachine().GetPrevious().id, CTutorial2::kStart);
    EXPECT_EQ(t->GetLessonNo(), 2);
    EXPECT_FLOAT_EQ(t->GetTimer(), 1.0f) << "Demo's Init cleared the timer, its first Exec counted a frame";
    // Taking a request in also clears it, so Demo is not entered a second time by the following
    // step.
    EXPECT_EQ(t->GetMachine().GetRequested().id, 0);
}

// The cases share one tutorial and depend on their order: 18 and the pair -1, 100 are expected to
// leave kDummy current only because the second case put it there.
TEST_F(TutorialTest, TheLaterOfTwoRequestsWinsAndIdsOutsideTheTableAreIgnored) {
    TutorialProbe* t = Make();
    const struct {
        std::vector<int32_t> requests;
        int32_t current;
    } cases[] = {
        {{CTutorial2::kMieru, CTutorial2::kBlackOut}, CTutorial2::kBlackOut},
        {{CTutorial2::kDummy}, CTutorial2::kDummy},
        {{18}, CTutorial2::kDummy},
        {{-1, 100}, CTutorial2::kDummy},
        {{CTutorial2::kPractice, CTutorial2::kKamae02}, CTutorial2::kKamae02},
    };
    for (const auto& c : cases) {
        for (int32_t id : c.requests) t->SetLesson(id);
        t->Step();
        EXPECT_EQ(t->GetCurrentLesson(), c.current) << c.requests.front();
        EXPECT_STREQ(t->GetMachine().GetCurrent().name, CTutorial2::LessonRecord(c.current).name);
    }
}

TEST_F(TutorialTest, NextLessonStopsAfterLesson17) {
    TutorialProbe* t = Make();
    t->Step();  // the pending request taken
    t->SetLessonNo(16);
    t->NextLesson();
    EXPECT_EQ(t->GetMachine().GetRequested().id, CTutorial2::kKamae02);
    // Takes the request for lesson 17 in, so that the 0 read further down shows that NextLesson
    // itself asked for nothing.
    t->Step();
    t->SetLessonNo(17);
    t->NextLesson();  // 18: nothing is requested
    EXPECT_EQ(t->GetMachine().GetRequested().id, 0);
    EXPECT_EQ(t->GetLessonNo(), 18);
}

TEST_F(TutorialTest, TheSkipEndsTheMissionFromPracticeOnOnly) {
    const struct {
        int32_t lessonNo;
        bool ends;
    } cases[] = {{1, false}, {2, false}, {3, false}, {4, false}, {5, true}, {9, true}, {16, true}};
    for (const auto& c : cases) {
        SetSceneNo(0);
        TutorialProbe* t = Make();
        // Sets only the number and requests no lesson; the skip is judged by this number, with 5
        // the first that lets it end the mission.
        t->SetLessonNo(c.lessonNo);
        Live(Skip());
        t->Step();
        EXPECT_EQ(SceneGetResult(), c.ends ? 0 : 2) << c.lessonNo;
        if (c.ends) {
            EXPECT_EQ(SceneGetClearCondition(), CTutorial2::kEndCondition);
        }
        // The next case's construction runs a step of its own, so the skip must be gone from the
        // live record before then.
        Live(InputFrame{});
        t->Kill();
        m_system.DeleteKilled();
    }
}

TEST_F(TutorialTest, TheWholeTutorialsTimeEndsTheMissionInTheFrameItRunsOut) {
    const struct {
        int32_t lessonNo;
        float left;
        // One step takes 1 frame off: 1.5 leaves 0.5 and play goes on, while 0.5 falls to -0.5 and
        // ends the mission. Lesson 4 with the same 0.5 does not end it.
        bool ends;
    } cases[] = {{5, 1.5f, false}, {5, 0.5f, true}, {12, 0.5f, true}, {4, 0.5f, false}};
    for (const auto& c : cases) {
        // The last case expects the undecided result 2 right after two cases that ended with 0, so
        // each case has to start from a fresh scene result.
        SetSceneNo(0);
        TutorialProbe* t = Make();
        t->SetLessonNo(c.lessonNo);
        t->SetTotalTimer(c.left);
        t->Step();
        EXPECT_EQ(SceneGetResult(), c.ends ? 0 : 2) << c.lessonNo << " " << c.left;
        t->Kill();
        m_system.DeleteKilled();
    }
}

// The demonstration: four captions each freeze the world for 60 scaled
// frames, then the lesson ends at 770 frames of demonstration time.
TEST_F(TutorialTest, DemoCaptionsFreezeTheWorldAndTheDemoEndsAt770) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        CFrameTimer::SetSpeedScale(scale);
        GameMainScope play(GAME_MAIN_STATE_PLAY);
        TutorialProbe* t = Make();
        std::vector<float> freezeTimes;  // demonstration time when a freeze began
        std::vector<int> frozenFrames;
        int frames = 0;
        bool wasFrozen = false;
        // The limit of 3000 keeps a demonstration that never ends from hanging the test; the
        // assertion after the loop then reports it.
        while (t->GetCurrentLesson() != CTutorial2::kBlackOut && frames < 3000) {
            Frame();
            ++frames;
            if (t->GetCurrentLesson() != CTutorial2::kDemo) continue;
            const bool frozen = t->IsWorldFrozen() != 0;
            // Only the change from running to frozen opens a new entry, so each caption gives one
            // start time and one frame count.
            if (frozen && !wasFrozen) {
                freezeTimes.push_back(t->GetTimer());
                frozenFrames.push_back(0);
            }
            if (frozen) ++frozenFrames.back();
            wasFrozen = frozen;
        }
        ASSERT_EQ(t->GetCurrentLesson(), CTutorial2::kBlackOut);
        // The times are the same at both speeds because demonstration time counts whole frames and
        // stands still during a freeze; only the caption timer follows the speed scale.
        EXPECT_EQ(freezeTimes, (std::vector<float>{21.0f, 111.0f, 231.0f, 296.0f}));
        // 60 scaled frames: the caption timer passes below 0 on the 61st count.
        const int expected = scale == 1.0f ? 61 : 121;
        // At scale 0.5 the 60 drops by 0.5 a frame, reaches 0 after 120 frames and passes below it
        // on the 121st. The whole run is then 770 + 484 + 1 = 1255 frames, against 770 + 244 + 1 =
        // 1015 at full speed.
        EXPECT_EQ(frozenFrames, (std::vector<int>(4, expected)));
        // 770 frames of demonstration time plus the frozen ones; the switch
        // to BlackOut takes one more frame.
        EXPECT_EQ(frames, 770 + 4 * expected + 1);
        EXPECT_EQ(t->IsWorldFrozen(), 0);
        t->Kill();
        m_system.DeleteKilled();
    }
}

TEST_F(TutorialTest, TheSkipDuringTheDemoGoesToBlackOut) {
    GameMainScope play(GAME_MAIN_STATE_PLAY);
    TutorialProbe* t = Make();
    // Frame 50 lies inside the first caption's freeze, which begins at frame 21 and lasts at least
    // 61 frames, so the skip is tried while the world stands still.
    for (int i = 0; i < 50; ++i) Frame();
    ASSERT_EQ(t->GetCurrentLesson(), CTutorial2::kDemo);
    Live(Skip());
    Frame();
    // The press lasts a single frame; the frame after it gives the requested lesson the step in
    // which it becomes current.
    Live(InputFrame{});
    Frame();
    EXPECT_EQ(t->GetCurrentLesson(), CTutorial2::kBlackOut);
    EXPECT_EQ(SceneGetResult(), 2) << "the skip before Practice does not end the mission";
    EXPECT_EQ(t->GetLessonNo(), CTutorial2::kBlackOut);
}
