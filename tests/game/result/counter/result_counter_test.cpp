// Counter rows on our bank 430: counting from 0 over 30 frames (6 after a
// skip) with the shared counting sound, the points' digits with the comma,
// the value digits of the subclasses, the close, and a row whose art is
// missing giving up so that its page can close.
#include "game/result/counter/result_counter.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/result/layout/result_info.h"
#include "sound/manager/sound_manager.h"
#include "tests/game/result/result_fixture.h"
#include "tests/support/sound_test_manager.h"

namespace {

using Result::SCounterRow;
using Result::TCounter;

// Takes counter rows through their life frame by frame: a row sets itself up, waits in state 4 for
// Start, counts in state 5, and after Close plays its label's closing animation and finishes in
// state 6. Skip shortens the counting time and may come before set-up or in the middle of the
// count. The rows share one counting sound on the resource's voice, so one row reaching its end
// silences the others too. Digits are checked by drawing a single row into the emptied recorder
// and reading them back.
class ResultCounter : public ResultTest {
protected:
    // Items of the life row.
    static SCounterRow LifeRow(int32_t points, int32_t first = 0, int32_t second = 0) {
        // 25 is the label's art, which the last test leaves out of the bank, and 74 the row's
        // place, from which ResultRowY gets its height on the screen.
        return {25, 74, first, second, points};
    }
    // Frames until the row waits for its start (state 4); false after 10.
    bool SetUpFrames(const TCounter* row) {
        for (int i = 0; i < 10 && row->GetState() < 4; ++i) Frame();
        return row->GetState() == 4;
    }
    // Frames until counted; the count, or -1 after 100.
    int CountFrames(const TCounter* row) {
        for (int i = 1; i <= 100; ++i) {
            Frame();
            if (row->IsCounted()) return i;
        }
        return -1;
    }
    // The digits a draw pass of the row alone shows.
    std::vector<int> RowDigits(TCounter* row) {
        // Frames record their draws as well, so the lists are emptied first; otherwise digits of
        // earlier frames would be read back with these.
        m_recorder->lists.clear();
        row->DrawRow();
        return RecordedDigits();
    }
};

// Both rows take the same 31 updates: one with 0 points counts as long as one with 500, only
// without the sound.
TEST_F(ResultCounter, ARowCountsOverItsDurationWithTheSoundOnlyForPoints) {
    SoundTestManager sound;
    sound.LoadCommonSheet({Result::kCountCue});
    Result::TResource* r = ReadyResource();
    ASSERT_NE(r, nullptr);
    for (int32_t points : {0, 500}) {
        auto* row = new TCounter(m_root, LifeRow(points));
        ASSERT_TRUE(SetUpFrames(row));
        Frame();
        EXPECT_EQ(row->GetState(), 4) << "waits for its start";
        row->Start();
        Frame();
        EXPECT_EQ(row->GetState(), 5);
        EXPECT_EQ(sound.IsPlaying(r->GetVoice(), Result::kCountCue), points > 0) << points;
        // Counted by the update that sees 30 frames counted.
        EXPECT_EQ(CountFrames(row), 31) << points;
        EXPECT_FALSE(sound.IsPlaying(r->GetVoice(), Result::kCountCue)) << points;
        EXPECT_EQ(row->ShownPoints(), points);
        row->Kill();
        Frame();
    }
}

TEST_F(ResultCounter, TheShownPointsGrowWithTimeAndSkipShortensTheCount) {
    ASSERT_NE(ReadyResource(), nullptr);
    // Skipped after 10 frames: counted on the next update.
    auto* late = new TCounter(m_root, LifeRow(300));
    ASSERT_TRUE(SetUpFrames(late));
    late->Start();
    Frame();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FLOAT_EQ(late->GetTime(), 10.0f);
    EXPECT_EQ(late->ShownPoints(), 100) << "300 x 10 / 30";
    EXPECT_FALSE(late->IsCounted());
    // Skip cuts the duration to 6 frames; 10 have passed already, so the next update finds the row
    // counted.
    late->Skip();
    Frame();
    EXPECT_TRUE(late->IsCounted());
    // Skipped before its start: counts in 6 frames.
    auto* early = new TCounter(m_root, LifeRow(300));
    // A skip given before set-up has to last through it. The count below is 7 because the update
    // that sees 6 frames counted is the seventh.
    early->Skip();
    ASSERT_TRUE(SetUpFrames(early));
    early->Start();
    Frame();
    EXPECT_EQ(CountFrames(early), 7);
    // Single precision truncation: 7 points at 1/3 of 30 frames.
    auto* small = new TCounter(m_root, LifeRow(7));
    ASSERT_TRUE(SetUpFrames(small));
    small->Start();
    Frame();
    for (int i = 0; i < 10; ++i) Frame();
    // 7 x 10 / 30 is 2.33, and the fraction is cut, so 2 points show. The expected value is worked
    // out in float in the same order.
    EXPECT_EQ(small->ShownPoints(), int32_t(7.0f * (10.0f / 30.0f)));
}

// The quick row is done after 7 updates while the slow one needs 31. Both use the resource's one
// voice, and the first row to reach its duration stops it whether or not another still counts, so
// the slow row goes on in silence.
TEST_F(ResultCounter, EveryRowReachingItsDurationStopsTheSharedSound) {
    SoundTestManager sound;
    sound.LoadCommonSheet({Result::kCountCue});
    Result::TResource* r = ReadyResource();
    ASSERT_NE(r, nullptr);
    auto* quick = new TCounter(m_root, LifeRow(100));
    auto* slow = new TCounter(m_root, LifeRow(100));
    quick->Skip();
    ASSERT_TRUE(SetUpFrames(quick));
    ASSERT_TRUE(SetUpFrames(slow));
    quick->Start();
    slow->Start();
    Frame();
    EXPECT_TRUE(sound.IsPlaying(r->GetVoice(), Result::kCountCue));
    EXPECT_EQ(CountFrames(quick), 7);
    EXPECT_FALSE(slow->IsCounted());
    EXPECT_FALSE(sound.IsPlaying(r->GetVoice(), Result::kCountCue)) << "stopped though one row still counts";
}

TEST_F(ResultCounter, CloseOnceThenTheRowFinishesWithItsLabel) {
    ASSERT_NE(ReadyResource(), nullptr);
    auto* row = new TCounter(m_root, LifeRow(10));
    row->Skip();
    ASSERT_TRUE(SetUpFrames(row));
    row->Start();
    Frame();
    ASSERT_EQ(CountFrames(row), 7);
    EXPECT_TRUE(row->Close());
    EXPECT_EQ(row->GetLabel().GetAnimation(), 2);
    Frame();
    Frame();
    // Two frames into the closing the animation has moved off 0, so a restart by the second Close
    // would show as a changed frame.
    const float frame = row->GetLabel().GetFrame();
    EXPECT_GT(frame, 0.0f);
    EXPECT_FALSE(row->Close()) << "already closing";
    EXPECT_EQ(row->GetLabel().GetFrame(), frame) << "the closing animation is not restarted";
    int frames = 0;
    while (!Finished(row) && frames < 30) Frame(), ++frames;
    EXPECT_TRUE(Finished(row));
    EXPECT_EQ(row->GetState(), 6);
    EXPECT_EQ(RESULT_CLOSE_FRAMES, uint32_t(frames + 2));
}

TEST_F(ResultCounter, PointsDrawTheirDigitsAndTheCommaInTheLabelsColour) {
    ASSERT_NE(ReadyResource(), nullptr);
    // The comma stands only from 1000 on, and no leading zeros are drawn. 123456 has 12
    // ten-thousands, of which only the last digit, 2, is drawn, so the row reads 23,456.
    const struct {
        int32_t points;
        std::vector<int> digits;
    } cases[] = {
        {0, {0}},
        {7, {7}},
        {10, {1, 0}},
        {999, {9, 9, 9}},
        {1000, {1, kComma, 0, 0, 0}},
        {12345, {1, 2, kComma, 3, 4, 5}},
        {123456, {2, 3, kComma, 4, 5, 6}},  // the ten-thousands place shows its digit only
        {-5, {}},                          // a negative ones digit is refused
    };
    for (const auto& c : cases) {
        auto* row = new TCounter(m_root, LifeRow(c.points));
        row->Skip();
        ASSERT_TRUE(SetUpFrames(row));
        row->Start();
        // Counted, and the label open.
        for (int i = 0; i < int(RESULT_OPEN_FRAMES) + 2; ++i) Frame();
        ASSERT_TRUE(row->IsCounted());
        EXPECT_EQ(RowDigits(row), c.digits) << c.points;
        for (uint32_t colour : RecordedDigitColours()) EXPECT_EQ(colour, Argb(RESULT_DIGIT_COLOUR)) << c.points;
        row->Kill();
        Frame();
    }
}

TEST_F(ResultCounter, TheSubclassesDrawTheirValueBeforeThePoints) {
    ASSERT_NE(ReadyResource(), nullptr);
    // How many digits show depends on the class: kind 0 draws only the last digit of its value (12
    // gives 2), kind 3 the last digit of both (12 and 34 give 2 and 4), kind 4 draws 100 as 00,
    // and kind 5 leaves its second value out.
    const struct {
        int32_t kind;  // 0 the attempt row, 7 the small attempt row
        int32_t first, second;
        std::vector<int> value;
    } cases[] = {
        {0, 3, 0, {3}},      {0, 12, 0, {2}},     {7, 0, 0, {0}},
        {1, 12, 30, {1, 2, 3, 0}}, {1, 5, 9, {5, 9}},  {2, 10, 4, {1, 0, 4}},
        {3, 12, 34, {2, 4}}, {4, 99, 100, {9, 9, 0, 0}},
        {5, 100, 55, {1, 0, 0}}, {5, 7, 55, {7}}, {5, 42, 0, {4, 2}}, {6, 250, 1, {2, 5, 0}},
    };
    for (const auto& c : cases) {
        const SCounterRow record = LifeRow(5, c.first, c.second);
        // NewKindCounter gives null for 0 and 7, as checked at the end, so the two attempt rows
        // are made directly.
        TCounter* row = c.kind == 0   ? new Result::TCounterAttempt(m_root, record)
                        : c.kind == 7 ? new Result::TCounterAttemptSmall(m_root, record)
                                      : Result::NewKindCounter(m_root, c.kind, record);
        ASSERT_NE(row, nullptr);
        row->Skip();
        ASSERT_TRUE(SetUpFrames(row));
        row->Start();
        // After the frame that starts it, the skipped count takes 7 updates, so ten frames are
        // enough for the full 5 points to show.
        for (int i = 0; i < 10; ++i) Frame();
        std::vector<int> expected = c.value;
        expected.push_back(5);  // the points last
        EXPECT_EQ(RowDigits(row), expected) << "kind " << c.kind << ": " << c.first << ", " << c.second;
        row->Kill();
        Frame();
    }
    EXPECT_EQ(Result::NewKindCounter(m_root, 7, LifeRow(1)), nullptr);
    EXPECT_EQ(Result::NewKindCounter(m_root, 0, LifeRow(1)), nullptr);
}

TEST_F(ResultCounter, TheValueDigitsStandAtTheirLayoutPlaces) {
    Result::TResource* r = ReadyResource();
    ASSERT_NE(r, nullptr);
    const Result::SInfo* info = r->GetInfo();
    // The values 4 and 6 and the 0 points give one digit each, so the three quads can be told
    // apart by their order.
    auto* row = new Result::TCounterKind3(m_root, LifeRow(0, 4, 6));
    row->Skip();
    ASSERT_TRUE(SetUpFrames(row));
    row->Start();
    for (int i = 0; i < 10; ++i) Frame();
    // On the screen, then on an own matrix (translated by (10, 20)).
    for (int own = 0; own < 2; ++own) {
        QvMatrix m = kQvMtxIdentity;
        m.m[12] = 10.0f;
        m.m[13] = 20.0f;
        if (own != 0) {
            row->SetMatrix(m.m);
        } else {
            row->ClearMatrix();
        }
        m_recorder->lists.clear();
        row->DrawRow();
        ASSERT_EQ(RecordedDigits(), (std::vector<int>{4, 6, 0}));
        // Single-quad lists in order: first value, second value, points.
        std::vector<const HyPrimVertex*> corners;
        for (const SprRecordedList& l : m_recorder->lists) {
            if (l.batches.size() == 1 && l.batches[0].vertices.size() == 4) corners.push_back(&l.batches[0].vertices[0]);
        }
        // The values' layout places are screen places, so with an own matrix each corner must move
        // by exactly its shift, (10, 20).
        const float dx = own != 0 ? 10.0f : 0.0f, dy = own != 0 ? 20.0f : 0.0f;
        EXPECT_FLOAT_EQ(corners[0]->x, info->Float(132) + dx);
        EXPECT_FLOAT_EQ(corners[0]->y, info->Float(133) + dy);
        EXPECT_FLOAT_EQ(corners[1]->x, info->Float(134) + dx);
        // The points' ones digit on the frame's first element.
        const float scale = ArtScale();
        EXPECT_FLOAT_EQ(corners[2]->x, RESULT_POINTS_X * scale + info->Float(108) + dx);
        EXPECT_FLOAT_EQ(corners[2]->y, ResultArtY(ResultRowY(74), scale) + info->Float(109) + dy);
    }
}

TEST_F(ResultCounter, ARowWithoutItsArtGivesUpAfterSixtyFrames) {
    // Done before ReadyResource, so that the resource is made from the bank that lacks the label.
    WriteBankWithout(25);  // the life label
    ASSERT_NE(ReadyResource(), nullptr);
    auto* row = new TCounter(m_root, LifeRow(100));
    int frames = 0;
    while (!Finished(row) && frames < 100) Frame(), ++frames;
    EXPECT_TRUE(Finished(row));
    EXPECT_GE(frames, TCounter::kSetUpTries);
    EXPECT_LE(frames, TCounter::kSetUpTries + 2);
    // IsCounted also turns true for a row that gave up, though it never got its Start; a page
    // waiting for its rows to be counted would otherwise not get past this one. Close has nothing
    // to play then and answers false.
    EXPECT_TRUE(row->IsCounted()) << "its page moves on";
    EXPECT_FALSE(row->Close());
}

}  // namespace
