// Captions, grade and banners on our bank 430: the mission number's words,
// the stage name map, the three steps of a caption, the grade's voice and
// timing, the closing banner held until released and the point notice
// closed by START.
#include "game/result/caption/result_caption.h"

#include <gtest/gtest.h>

#include "game/chara/player_sync/player_sync.h"
#include "game/result/caption/result_banner.h"
#include "sound/manager/sound_manager.h"
#include "tests/game/result/result_fixture.h"
#include "tests/support/sound_test_manager.h"

namespace {

using Result::TCaptionAnim;

// Steps captions, grade and banners one frame at a time and checks their states, draw lists and
// cues. A caption waits until ReadyResource has made the resource ready, so that call comes before
// frames are counted. Each piece then opens, holds and closes, and what ends the hold differs: a
// close flag for the caption, a fixed time for the grade, release and time together for the
// closing banner, START or time for the point notice. FramesUntil measures these spans, testing
// after each frame, so its smallest count is 1.
class ResultCaption : public ResultTest {
protected:
    // Frames until the predicate holds; the count, or -1 after `limit`.
    template <class Pred>
    int FramesUntil(Pred pred, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (pred()) return i;
        }
        return -1;
    }
    // The input is looked at during Frame, so a press needs a Frame between writing 1 and writing
    // 0.
    static void PressStart(uint8_t on) {
        PlayerSync::WriteInputBytes(&on, 12, 1, 0);
    }
};

// The cases fit 44 plus the tens and 47 plus the last digit: 25 gives 44 + 2 = 46 and 47 + 5 = 52.
// Both sides of 9 to 10 and of 19 to 20 are tried, where the prefix changes.
TEST_F(ResultCaption, MissionNumbersPickPrefixAndLastDigitWords) {
    struct Case {
        int32_t number, prefix, digit;
    };
    for (const Case c : {Case{9, 44, 56}, Case{10, 45, 47}, Case{19, 45, 56}, Case{20, 46, 47}, Case{25, 46, 52},
                         Case{1, 44, 48}}) {
        EXPECT_EQ(Result::TMissionTitle::PrefixWord(c.number), c.prefix) << c.number;
        EXPECT_EQ(Result::TMissionTitle::DigitWord(c.number), c.digit) << c.number;
    }
}

// Stages 0 and 8 share name 0, while 1 to 7 each have a name of their own. -1 and 9 lie just
// outside the map, and a title made for them finishes within two frames without the ready flag.
TEST_F(ResultCaption, StageNamesFollowTheMapAndOtherStagesFail) {
    const int32_t expected[] = {0, 2, 5, 4, 1, 7, 6, 3, 0};
    for (int32_t stage = 0; stage < 9; ++stage) EXPECT_EQ(Result::TStageTitle::StageNameIndex(stage), expected[stage]);
    EXPECT_EQ(Result::TStageTitle::StageNameIndex(0), Result::TStageTitle::StageNameIndex(8));
    ASSERT_NE(ReadyResource(), nullptr);
    for (int32_t stage : {-1, 9}) {
        auto* title = new Result::TStageTitle(m_root, 0, stage);
        Frame();
        Frame();
        EXPECT_TRUE(Finished(title)) << stage;
        EXPECT_EQ(title->GetStatusWord() & ML_TASK_STATUS_READY, 0u) << stage;
    }
    auto* title = new Result::TStageTitle(m_root, 3, 8);
    Frame();
    Frame();
    EXPECT_FALSE(Finished(title));
    EXPECT_NE(title->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
}

TEST_F(ResultCaption, ACaptionOpensHoldsUntilClosedThenFinishes) {
    // Made before the resource is ready: the caption has to wait in state 0 instead of giving up.
    auto* caption = new Result::TMissionTitle(m_root, 12);
    Frame();
    EXPECT_EQ(caption->GetState(), 0) << "waits for the resource";
    ASSERT_NE(ReadyResource(), nullptr);
    ASSERT_NE(FramesUntil([caption] { return caption->GetStep() == 1; }, 100), -1);
    EXPECT_EQ(DrawnLists(), 3u) << "header, prefix and digit";
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(caption->GetStep(), 1) << "held without the close flag";
    caption->m_close = 1;
    const int closing = FramesUntil([caption] { return Finished(caption); }, 100);
    EXPECT_GT(closing, int(RESULT_CLOSE_FRAMES) - 1);
    EXPECT_LT(closing, int(RESULT_CLOSE_FRAMES) + 4);
}

TEST_F(ResultCaption, TheGradeSoundsAtSetUpShowsLaterAndHolds) {
    SoundTestManager sound;
    // The cue is the grade added to kFirstCue, so grade 3 needs only this one in the sheet.
    sound.LoadCommonSheet({Result::TGrade::kFirstCue + 3});
    ASSERT_NE(ReadyResource(), nullptr);
    auto* grade = new Result::TGrade(m_root, 3);
    Frame();
    Frame();
    ASSERT_EQ(grade->GetState(), 5);
    EXPECT_EQ(sound.TakeCues(1), std::vector<uint32_t>{Result::TGrade::kFirstCue + 3});
    EXPECT_EQ(DrawnLists(), 0u) << "no picture before 20 frames";
    // The update at time 20, the 21st.
    EXPECT_EQ(FramesUntil([grade] { return grade->GetStep() == 1; }), 21);
    EXPECT_GT(DrawnLists(), 0u);
    // Opening, 120 held frames, closing.
    const int rest = FramesUntil([grade] { return Finished(grade); });
    EXPECT_GE(rest, int(RESULT_OPEN_FRAMES + 120 + RESULT_CLOSE_FRAMES));
    EXPECT_LE(rest, int(RESULT_OPEN_FRAMES + 120 + RESULT_CLOSE_FRAMES) + 4);
    for (int32_t bad : {-1, 6}) {
        auto* none = new Result::TGrade(m_root, bad);
        Frame();
        Frame();
        EXPECT_TRUE(Finished(none)) << bad;
    }
}

TEST_F(ResultCaption, TheClosingBannerHoldsUntilReleasedAnd180Frames) {
    SoundTestManager sound;
    sound.LoadCommonSheet({Result::TClosingBanner::kCue});
    ASSERT_NE(ReadyResource(), nullptr);
    auto* banner = new Result::TClosingBanner(m_root);
    ASSERT_NE(FramesUntil([banner] { return banner->GetAnim().GetAnimation() == 1; }, 100), -1);
    EXPECT_EQ(sound.TakeCues(1), std::vector<uint32_t>{Result::TClosingBanner::kCue});
    // A thousand frames go well past the 180 of the shortest hold, so only the missing release
    // keeps the banner open.
    for (int i = 0; i < 1000; ++i) Frame();
    EXPECT_EQ(banner->GetAnim().GetAnimation(), 1) << "held while not released";
    EXPECT_FALSE(Finished(banner));
    banner->m_release = 1;
    EXPECT_NE(FramesUntil([banner] { return Finished(banner); }, 100), -1);

    // Released at once: still 180 held frames.
    auto* early = new Result::TClosingBanner(m_root);
    early->m_release = 1;
    const int frames = FramesUntil([early] { return Finished(early); });
    EXPECT_GE(frames, int(RESULT_OPEN_FRAMES + 180));
}

// START sets m_release at once, but the opening still plays out before the close. The upper bound
// leaves no room for the 180 held frames, so the hold is left out.
TEST_F(ResultCaption, StartDuringTheNoticesOpeningClosesItWhenTheOpeningEnds) {
    ASSERT_NE(ReadyResource(), nullptr);
    auto* notice = Result::CreatePointNotice(m_root);
    Frame();
    Frame();
    PressStart(1);
    Frame();
    // Let go here so that the second notice, made below, does not find START still pressed.
    PressStart(0);
    EXPECT_EQ(notice->m_release, 1);
    const int frames = FramesUntil([notice] { return Finished(notice); });
    EXPECT_LE(frames, int(RESULT_OPEN_FRAMES + RESULT_CLOSE_FRAMES) + 2);

    // Without START: 180 frames.
    auto* held = Result::CreatePointNotice(m_root);
    EXPECT_GE(FramesUntil([held] { return Finished(held); }), 180);
}

}  // namespace
