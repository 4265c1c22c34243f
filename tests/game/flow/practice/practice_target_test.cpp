// The practice lessons: the lesson order with its skips, the conditions met
// through the characters' action states, hits and gimmicks, the give-ups,
// the clean flag, START, the hit listener and the practice result.
#include "game/fighter/zp/zp_action_table.h"
#include "game/flow/practice/practice_banner.h"
#include "game/flow/practice/practice_lessons.h"
#include "game/flow/practice/practice_sprite.h"
#include "tests/game/flow/practice/practice_fixture.h"

namespace {

using namespace ZpAction;

// Plays the practice lessons by setting what the target looks at, such as gimmick hit points,
// action states, the base gimmick and hits, then stepping frames until the instruction closes or
// the next one shows. Lesson tests go through StartLessons, and the two derived fixtures carry on
// from there into later lessons. Action states go back to BaseWait between lessons so that a
// leftover state does not act on the next one. The lesson order, the result table, the banner and
// the marker pulse are checked without playing lessons.
TEST(PracticeLessons, TheNextLessonSkipsAfterLessonsFiveAndNine) {
    // A missed lesson 5 leads to 8, past 6 and 7, and a missed lesson 9 leads to 11, past 10. In
    // the other cases the next number follows, whether the lesson was met or not.
    struct Case {
        int32_t current;
        bool met;
        int32_t next;
    } cases[] = {{0, true, 1}, {0, false, 1}, {4, false, 5}, {5, true, 6}, {5, false, 8},
                 {8, false, 9}, {9, true, 10}, {9, false, 11}, {11, false, 12}};
    for (const Case& c : cases) EXPECT_EQ(PracticeNextLesson(c.current, c.met), c.next) << c.current;
    EXPECT_EQ(PracticeLessonOf(1).stepsNeeded, 2);
    EXPECT_EQ(PracticeLessonOf(3).stepsNeeded, 2);
    EXPECT_EQ(PracticeLessonOf(4).stepsNeeded, 2);
    EXPECT_EQ(PracticeLessonOf(5).stepsNeeded, 1);
    EXPECT_EQ(PracticeLessonOf(10).resultItem, -1);
}

TEST_F(PracticeTest, TheResultTable) {
    // Condition 12 gives 0. Condition 2 depends on the user word: 1 gives result 1, -1 gives 2.
    // The case without a failure and the one with condition 14 give 2 even though the user word is
    // 1.
    struct Case {
        bool failed;
        int32_t condition;  // 0: none decided
        intptr_t user;
        int32_t result;
    } cases[] = {{false, 0, 1, 2}, {true, 12, 1, 0}, {true, 2, 1, 1}, {true, 2, -1, 2}, {true, 14, 1, 2}};
    for (const Case& c : cases) {
        SetSceneNo(kPracticeScene);
        if (c.condition != 0) SceneCheckClear(c.condition, 0.0f);
        SceneSetUserPtr(c.user);
        EXPECT_EQ(PracticeGetResult(c.failed), c.result) << c.condition << " " << c.user;
    }
}

TEST_F(PracticeTest, StartQuitsOnlyDuringTheLessons) {
    Frames(2);
    // This press must not start the lessons either: StartLessons below still expects to find the
    // target in kWaitStart.
    Frame(true);
    EXPECT_EQ(SceneGetResult(), SCENE_RESULT_RUNNING) << "before the mission's start";
    EXPECT_EQ(SceneGetUserPtr(), -1) << "set by the target's construction";
    StartLessons();
    Frame(true);
    EXPECT_EQ(SceneGetResult(), 0);
    EXPECT_EQ(SceneGetClearCondition(), TPracticeTarget::kQuitCondition);
    EXPECT_EQ(PracticeGetResult(true), 0);
}

TEST_F(PracticeTest, LessonZeroIsMetByBreakingItsTargetAndLessonOneFollows) {
    StartLessons();
    Frames(5);
    EXPECT_EQ(target->GetInstruction() != nullptr, true) << "the target stands";
    // Gimmick 11 belongs to marker 0, so its hit points at 0 count as lesson 0's target broken.
    gimmicks[11]->SetHp(0);
    EXPECT_EQ(UntilClosed(5), 1);
    EXPECT_EQ(target->IsCleared(), 1);
    ASSERT_NE(target->GetResultSprite(), nullptr);
    // 180 frames without an instruction, then lesson 1 (the dummy is near).
    const int frames = UntilShown();
    // The pause of 180 frames is followed by the frames that choose the lesson and show it; the
    // range allows one frame either side of 182.
    EXPECT_GE(frames, 181);
    EXPECT_LE(frames, 183);
    EXPECT_EQ(target->GetCurrentLesson(), 1);
    EXPECT_EQ(target->GetThinkingPattern(), 1);
    EXPECT_EQ(target->GetStepsNeeded(), 2);
}

// From lesson 1's instruction on.
class PracticeLessonOneTest : public PracticeTest {
protected:
    void SetUp() override {
        PracticeTest::SetUp();
        // If the base SetUp failed, target may still be null and StartLessons would use it.
        if (HasFatalFailure()) return;
        StartLessons();
        gimmicks[11]->SetHp(0);
        ASSERT_GT(UntilClosed(), 0);
        ASSERT_GT(UntilShown(), 0);
        ASSERT_EQ(target->GetCurrentLesson(), 1);
    }
};

TEST_F(PracticeLessonOneTest, BlowingTheDummyOffThenAHitMeetsIt) {
    // Lesson 1 takes two steps in order: the dummy is blown off, then it is hit while still in
    // that state. The extra frame below shows that the first step alone does not close the lesson.
    dummy->action = GoOffStart;
    Frame();
    EXPECT_EQ(target->GetStepsDone(), 1);
    Frame();
    EXPECT_NE(target->GetInstruction(), nullptr) << "no hit yet";
    // The hit arrives through the dummy's listener table.
    ASSERT_TRUE(target->IsListening());
    dummy->NotifyListeners(0);
    Frame();
    EXPECT_EQ(target->GetInstruction(), nullptr);
    EXPECT_EQ(target->IsCleared(), 1);
    EXPECT_EQ(target->IsClean(), 1);
}

TEST_F(PracticeLessonOneTest, TheTargetShotFirstStillLetsTheDummyMeetStepOneThenGivesUp) {
    // Gimmick 8 belongs to marker 1. With it broken, the wrong-target count rises by one a frame:
    // 1 after the first frame, 10 after nine more, and the eleventh frame closes the instruction.
    gimmicks[8]->SetHp(0);
    dummy->action = GoOffStart;
    Frame();
    EXPECT_EQ(target->GetStepsDone(), 1) << "met through the dummy's state";
    Frames(9);
    EXPECT_EQ(target->GetWrongTargetCount(), 10);
    EXPECT_NE(target->GetInstruction(), nullptr);
    Frame();
    EXPECT_EQ(target->GetInstruction(), nullptr) << "given up after 10 counted frames";
    EXPECT_EQ(target->IsClean(), 0);
    EXPECT_EQ(target->IsCleared(), 0);
}

TEST_F(PracticeLessonOneTest, ADummyNoLongerBlownOffGivesTheLessonUp) {
    dummy->action = GoOffStart;
    Frame();
    // Leaving the blown-off state after step one, with no hit yet, ends the lesson in the next
    // frame instead of waiting for the time-out.
    dummy->action = BaseWait;
    Frame();
    EXPECT_EQ(target->GetInstruction(), nullptr);
    EXPECT_EQ(target->IsClean(), 0);
}

TEST_F(PracticeLessonOneTest, ADestroyedMarkerTwoSkipsLessonTwo) {
    gimmicks[13]->SetHp(0);
    // Nothing is done in lesson 1, so its instruction stays up for 1200 frames and closes on the
    // next one.
    ASSERT_EQ(UntilClosed(), 1201) << "lesson 1 times out";
    EXPECT_EQ(target->IsClean(), 0);
    ASSERT_GT(UntilShown(), 0);
    EXPECT_EQ(target->GetCurrentLesson(), 3);
    // The clean flag is not set again when a new lesson starts; one missed lesson spoils the whole
    // run.
    EXPECT_EQ(target->IsClean(), 0);
}

TEST_F(PracticeLessonOneTest, LessonTwoWaitsForTheDummyToComeNear) {
    dummy->SetLocalPosition({0.0f, 0.0f, 25.0f, 1.0f});
    ASSERT_GT(UntilClosed(), 0);
    // 300 frames is well past the usual pause of about 182, so it is the distance that holds the
    // lesson back. The pending lesson stays -1 because none has been chosen.
    EXPECT_EQ(UntilShown(300), -1) << "z 25 is not below 20";
    EXPECT_EQ(target->GetPendingLesson(), -1);
    dummy->SetLocalPosition({0.0f, 0.0f, 5.0f, 1.0f});
    EXPECT_EQ(UntilShown(3), 2) << "chosen, then shown the next frame";
    EXPECT_EQ(target->GetCurrentLesson(), 2);
}

// Drives the lessons: each is met (or times out) in turn.
class PracticeRunTest : public PracticeTest {
protected:
    // Meets lessons 0 to 4 through gimmicks, states and hits.
    void MeetUpToFour() {
        StartLessons();
        gimmicks[11]->SetHp(0);
        ASSERT_GT(UntilClosed(), 0);
        ASSERT_GT(UntilShown(), 0);
        dummy->action = GoOffStart;
        Frame();
        // Calls the listener directly; the way through the dummy's table is covered by
        // BlowingTheDummyOffThenAHitMeetsIt.
        target->OnHitPart(dummy, nullptr);
        ASSERT_GT(UntilClosed(3), 0);
        dummy->action = BaseWait;
        ASSERT_GT(UntilShown(), 0);
        ASSERT_EQ(target->GetCurrentLesson(), 2);
        gimmicks[13]->SetHp(0);
        ASSERT_GT(UntilClosed(3), 0);
        // Lessons 3 and 4 are played from a base gimmick, here number 5 with type 1.
        gimmicks[5]->SetType(1);
        player->SetBase(5);
        for (int32_t lesson : {3, 4}) {
            ASSERT_GT(UntilShown(), 0);
            ASSERT_EQ(target->GetCurrentLesson(), lesson);
            player->action = BaseHide;
            // Hiding has to be seen for a frame before the appearance, as both lessons need two
            // steps. The cover side tells them apart: 1 for lesson 3, 0 for lesson 4.
            Frame();
            player->action = BaseAppear;
            player->SetCover(lesson == 3 ? 1 : 0);
            ASSERT_GT(UntilClosed(3), 0) << lesson;
            player->action = BaseWait;
        }
        ASSERT_TRUE(target->IsClean());
    }
};

TEST_F(PracticeRunTest, ATimeOutInLessonFiveLeadsToEightAndInNineToEleven) {
    MeetUpToFour();
    ASSERT_GT(UntilShown(), 0);
    ASSERT_EQ(target->GetCurrentLesson(), 5);
    ASSERT_EQ(UntilClosed(), 1201);
    EXPECT_EQ(target->IsClean(), 0);
    ASSERT_GT(UntilShown(), 0);
    EXPECT_EQ(target->GetCurrentLesson(), 8);
    // Lesson 8: moving from one base gimmick to another.
    player->action = MoveCurrent;
    Frame();
    // The frame before ran with base 5 while moving, so base 6 now reads as a move from one
    // gimmick to another.
    player->SetBase(6);
    ASSERT_GT(UntilClosed(3), 0);
    player->action = BaseWait;
    ASSERT_GT(UntilShown(), 0);
    EXPECT_EQ(target->GetCurrentLesson(), 9);
    ASSERT_EQ(UntilClosed(), 1201);
    ASSERT_GT(UntilShown(), 0);
    EXPECT_EQ(target->GetCurrentLesson(), 11);
}

TEST_F(PracticeRunTest, LessonTenMetCleanlySetsTheUserWord) {
    MeetUpToFour();
    const struct {
        int32_t lesson;
        int32_t own;
        int32_t other;
    } steps[] = {{5, JumpAttack, 0}, {6, JumpAttack, 0}, {7, JumpDefense, 0}};
    for (const auto& s : steps) {
        ASSERT_GT(UntilShown(), 0);
        ASSERT_EQ(target->GetCurrentLesson(), s.lesson);
        player->action = s.own;
        // Lessons 5 and 6 use the same JumpAttack state; what differs is the dummy's jump-hit
        // word, set only for lesson 6.
        dummy->SetJumpHit(s.lesson == 6 ? 1 : 0);
        ASSERT_GT(UntilClosed(3), 0) << s.lesson;
        player->action = BaseWait;
    }
    ASSERT_GT(UntilShown(), 0);
    player->action = MoveCurrent;
    Frame();
    player->SetBase(6);
    ASSERT_GT(UntilClosed(3), 0);
    player->action = BaseWait;
    ASSERT_GT(UntilShown(), 0);
    player->action = QuickZoomStart;
    ASSERT_GT(UntilClosed(3), 0);
    ASSERT_GT(UntilShown(), 0);
    ASSERT_EQ(target->GetCurrentLesson(), 10);
    // The word has been -1 since the target was constructed. Meeting lesson 10 in a clean run
    // makes it 1, which turns condition 2 into result 1 instead of 2 in PracticeGetResult.
    EXPECT_EQ(SceneGetUserPtr(), -1);
    player->action = QuickZoomLoop;
    dummy->action = HeadShot;
    ASSERT_GT(UntilClosed(3), 0);
    EXPECT_EQ(SceneGetUserPtr(), 1);
    EXPECT_EQ(target->GetResultSprite(), nullptr) << "lesson 10 has no result sprite";
}

TEST_F(PracticeTest, TheTargetLeavesTheDummysTableOnlyWhenItEnteredOne) {
    StartLessons();
    ASSERT_TRUE(target->IsListening());
    EXPECT_NE(static_cast<CHitReceiver*>(target)->GetTable(), nullptr);
    // The dummy goes first: the target's end must not touch it.
    dummy->Kill();
    m_charaSystem.DeleteKilled();
    EXPECT_EQ(static_cast<CHitReceiver*>(target)->GetTable(), nullptr) << "the dummy's end detached it";
    target->Kill();
    Frame();
}

TEST_F(PracticeTest, TheBannerStaysFor180FramesAfterItsEntryThenFinishes) {
    // 0 and 3 are refused with null, so a caller has to check what Create returns.
    EXPECT_EQ(TPracticeBanner::Create(m_root, 0), nullptr);
    EXPECT_EQ(TPracticeBanner::Create(m_root, 3), nullptr);
    TPracticeBanner* banner = TPracticeBanner::Create(m_root, 2);
    ASSERT_NE(banner, nullptr);
    int entry = 0;
    while (banner->GetSprite(0)->GetAnim() != 1 && entry < 10) {
        Frame();
        ++entry;
    }
    ASSERT_EQ(banner->GetSprite(0)->GetAnim(), 1) << "the entry played (no scene: at once)";
    int stay = 0;
    while ((banner->GetStatusWord() & ML_TASK_STATUS_FINISHED) == 0 && stay < 400) {
        Frame();
        ++stay;
    }
    EXPECT_GE(stay, 180);
    EXPECT_LE(stay, 182);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(banner->GetSprite(i)->GetAnim(), 2) << i;
}

TEST_F(PracticeTest, TheMarkerPulsesOncePerThirtyFrames) {
    // The values fit a cosine with a period of 30 frames: 1 at the start, 0 after a quarter (7.5),
    // -1 at half (15) and 1 again at 30. The result goes below zero, so it is not a plain 0 to 1
    // opacity.
    EXPECT_FLOAT_EQ(TPracticeTarget::MarkerAlpha(0.0f), 1.0f);
    EXPECT_NEAR(TPracticeTarget::MarkerAlpha(15.0f), -1.0f, 1e-3f);
    EXPECT_NEAR(TPracticeTarget::MarkerAlpha(30.0f), 1.0f, 1e-3f);
    EXPECT_NEAR(TPracticeTarget::MarkerAlpha(7.5f), 0.0f, 1e-3f);
}

}  // namespace
