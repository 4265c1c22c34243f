// The tutorial's own frame: the cursor sound as the lessons switch the gun
// cursor on and off, and a lesson's result mark on the writer-made lesson
// bank, which plays in, holds once past frame 20 and leaves from frame 80.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/bosses/tutorial/tutorial_bank_fixture.h"
#include "tests/support/sound_test_manager.h"

// Calls the tutorial's Main directly, one call per frame, so sounds and animation positions can be
// checked against exact frame counts. The first test compares the frames in which a cue was heard
// with the rising edges of a scripted cursor flag. The second takes one result mark through states
// 1, 2 and 3, with FinishResult ending the hold.
TEST_F(TutorialTest, TheCursorSoundsOnlyInTheFrameTheCursorComesOn) {
    SoundTestManager sound;
    sound.LoadCommonSheet({CTutorial2::kCueCursor});
    SoundRecentCuesReset();
    TutorialProbe* t = Make();
    const std::vector<int32_t> cursor = {0, 1, 1, 0, 1, 1, 1, 0, 0, 1, 0};
    std::vector<int> sounded, rising;
    int32_t was = 0;
    for (size_t frame = 0; frame < cursor.size(); ++frame) {
        t->SetCursorOn(cursor[frame]);
        t->Main();
        if (CuesTaken(CTutorial2::kCueCursor) != 0) sounded.push_back(int(frame));
        if (cursor[frame] != 0 && was == 0) rising.push_back(int(frame));
        was = cursor[frame];
    }
    EXPECT_EQ(sounded, rising);
    // Fixed numbers as well, so a mistake in working out the rising edges cannot hide a wrong
    // sound.
    EXPECT_EQ(sounded, (std::vector<int>{1, 4, 9}));
}

using TutorialResultMark = TutorialBankTest;

TEST_F(TutorialResultMark, TheMarkHoldsOncePastFrame20UntilItIsFinishedThenLeavesFrom80) {
    TutorialProbe* t = MakeReady();
    t->ShowResult(TUTORIAL_RESULT_MARK_ITEMS[0]);
    ASSERT_EQ(t->GetResultSpr()->HasAnim(), 1);
    int frames = 0;
    // The limit of 100 turns a mark that never holds into a failed assertion instead of an endless
    // loop.
    while (t->GetResultState() == 1 && frames < 100) {
        t->Main();
        ++frames;
    }
    ASSERT_EQ(t->GetResultState(), 2);
    const float held = t->GetResultSpr()->GetSubFrame();
    EXPECT_GT(held, 20.0f);
    EXPECT_LE(held, 22.0f);
    for (int i = 0; i < 200; ++i) t->Main();
    EXPECT_EQ(t->GetResultState(), 2);
    EXPECT_FLOAT_EQ(t->GetResultSpr()->GetSubFrame(), held) << "held until finished";

    t->FinishResult();
    EXPECT_EQ(t->GetResultState(), 3);
    EXPECT_FLOAT_EQ(t->GetResultSpr()->GetSubFrame(), 80.0f);
    // Ten frames at step 1 take the mark from 80 to 90.
    for (int i = 0; i < 10; ++i) t->Main();
    EXPECT_FLOAT_EQ(t->GetResultSpr()->GetSubFrame(), 90.0f) << "leaving at the frame step";
    for (int i = 0; i < 20; ++i) t->Main();
    EXPECT_EQ(t->GetResultSpr()->IsEnd(), 1);
    EXPECT_EQ(t->GetResultState(), 3) << "a finished mark never holds again";
}
