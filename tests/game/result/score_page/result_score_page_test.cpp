// Score pages on our bank 430: the rows a mission record builds, the small
// pages placed, started and closing on their own while the large ones wait
// for their close, the stepping with a skip and the HUD gauges' drain, the
// final pages' value rows by kind.
#include "game/result/score_page/result_score_page.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/result/counter/result_counter.h"
#include "game/result/layout/result_info.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/sprite/gauge/tc_spr_gauge.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/timer/tc_spr_timer.h"
#include "tests/game/result/result_fixture.h"

namespace {

using Result::SPageRecord;

// Runs score pages frame by frame and reads back their rows, their timing and what they draw. A
// page is built from a five-value record, creates its rows once started and counts them one after
// another; it then holds for 60 frames and closes, by itself if small, after Close if large. The
// small mission page also drains the HUD's life gauge with row 1 and its timer with row 2, so
// SetUp places both, and the rate helpers turn what they show into a fraction of full.
// ResultTest's frame step of 1 lets times be read as frame counts.
class ResultScorePage : public ResultTest {
protected:
    // The HUD's own life gauge (life 1000) and timer (no game timer: one
    // second counted), whose shown values the pages drain.
    void SetUp() override {
        ResultTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        LifeBullet::SetLife(0, kLife);
        PlayerSync::Exchange();
        m_life = m_hud->Place(HUD_SLOT_OWN_GAUGE2, HUD_LIST_GAUGE, [](MlTask* parent) {
            const TCSprInfo info = {0.0f, 0.0f, 3000.0f};
            const int32_t record[5] = {2, 0, 0, 0, 0};
            return new TCSprGauge(parent, &info, record, 0);
        });
        const TCSprInfo info = {0.0f, 0.0f, 2000.0f};
        const int32_t record[1] = {1};
        m_timer = new TCSprTimer(m_root, &info, record, 0);
        m_hud->Mgr()->Place(m_timer, HUD_SLOT_TIMER, HUD_LIST_TIMER);
        // The timer needs some frames to reach step 3; the limit of ten makes a stuck timer fail
        // the assertion instead of hanging the test.
        for (int i = 0; i < 10 && m_timer->GetStep() < 3; ++i) Frame();
        ASSERT_GE(m_timer->GetStep(), 3);
    }
    float LifeRate() const { return float(m_life->GetShownValue()) / float(kLife); }
    // The gauge's frame is 100 - (count - 1/60) x rate.
    float TimerRate() {
        // That relation solved for the rate: 1 is full, 0 drained. With a count of 1, frame 99.017
        // gives 0.983 / 0.983 = 1, and frame 100 gives 0.
        return (100.0f - m_timer->GetPlayer()->GetFrame()) / (float(m_timer->GetCount()) - 1.0f / 60.0f);
    }
    static constexpr int32_t kLife = 1000;
    TCSprGauge* m_life = nullptr;
    TCSprTimer* m_timer = nullptr;
    // Mission record: life, time, bonus, attempt points, attempt value.
    static SPageRecord Mission(int32_t attemptValue) { return {{1200, 800, 500, 2000, attemptValue}}; }
    // Frames until the page's rows step (state 5); false after 20.
    bool Running(const Result::TScorePage* page) {
        for (int i = 0; i < 20 && page->GetState() < 5; ++i) Frame();
        return page->GetState() == 5;
    }
    // Frames until the predicate holds; the count, or -1 after `limit`.
    template <class Done>
    int FramesUntil(Done done, int limit = 400) {
        // Steps before it tests, so the smallest answer is 1 even when the predicate already
        // holds; an answer above 0 means it was reached in time.
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (done()) return i;
        }
        return -1;
    }
};

TEST_F(ResultScorePage, TheAttemptRowExistsForAttemptValuesUpToThree) {
    ASSERT_NE(ReadyResource(), nullptr);
    const struct {
        int32_t attempt;
        bool fourthRow;
    } cases[] = {{4, false}, {3, true}, {1, true}, {0, true}, {9, false}};
    for (const auto& c : cases) {
        for (int small = 0; small < 2; ++small) {
            Result::TScorePageRows* page =
                small != 0 ? static_cast<Result::TScorePageRows*>(new Result::TMissionScoreSmall(m_root, Mission(c.attempt)))
                           : new Result::TMissionScore(m_root, Mission(c.attempt));
            page->Start();
            ASSERT_TRUE(Running(page));
            for (int n = 0; n < 3; ++n) ASSERT_NE(page->GetRow(n), nullptr);
            EXPECT_EQ(page->GetRow(3) != nullptr, c.fourthRow) << c.attempt;
            if (c.fourthRow) {
                Result::TCounter* row = page->GetRow(3);
                EXPECT_EQ(row->GetRow().first, c.attempt);
                EXPECT_EQ(row->GetRow().points, 2000);
                if (small != 0) {
                    EXPECT_NE(dynamic_cast<Result::TCounterAttemptSmall*>(row), nullptr);
                } else {
                    EXPECT_NE(dynamic_cast<Result::TCounterAttempt*>(row), nullptr);
                }
                // Its value digit, then its points.
                FramesUntil([row] { return row->GetState() == 5; }, 400);
                m_recorder->lists.clear();
                row->DrawRow();
                const std::vector<int> digits = RecordedDigits();
                ASSERT_FALSE(digits.empty());
                EXPECT_EQ(digits[0], c.attempt % 10) << c.attempt;
            }
            page->Kill();
            Frame();
        }
    }
}

TEST_F(ResultScorePage, SmallPagesCloseThemselvesLargeOnesWaitForClose) {
    ASSERT_NE(ReadyResource(), nullptr);
    // Small: closes more than 60 frames after its last row counted, by itself.
    auto* small = new Result::TMissionScoreSmall(m_root, Mission(2));
    ASSERT_TRUE(Running(small));
    ASSERT_GT(FramesUntil([small] { return small->IsCounted(); }), 0);
    // The hold must exceed 60, so at one unit a frame the 61st frame is the first that can close.
    EXPECT_EQ(FramesUntil([small] { return small->IsClosing(); }), 61);
    EXPECT_GT(FramesUntil([small] { return Finished(small); }), 0);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(small->GetRow(n)->GetCountStep(), Result::TCounter::COUNT_CLOSING);
    // Large: counted after four skipped rows, then it waits for its close.
    auto* large = new Result::TMissionScore(m_root, Mission(2));
    large->Start();
    ASSERT_TRUE(Running(large));
    EXPECT_GT(FramesUntil([large] { return large->IsCounted(); }), 0);
    const float counted = large->GetTime();
    // Far longer than the 60-frame hold, so a page still open after it is waiting for Close and
    // not for time.
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(large->GetRowStep(), 5);
    EXPECT_FALSE(large->IsClosing());
    large->Close();
    // The hold ran out during those 100 frames, so Close acts on the very next one instead of
    // starting a new wait.
    EXPECT_EQ(FramesUntil([large] { return large->IsClosing(); }), 1);
    EXPECT_GT(large->GetTime() - counted, 60.0f);
    EXPECT_GT(FramesUntil([large] { return Finished(large); }), 0);
}

TEST_F(ResultScorePage, TheSmallPagePlacesItsRowsAndDrainsTheHud) {
    ASSERT_NE(ReadyResource(), nullptr);
    const Result::SInfo* info = Result::GetInfo();
    auto* page = new Result::TMissionScoreSmall(m_root, Mission(1));
    ASSERT_TRUE(Running(page));
    Frame();
    EXPECT_EQ(THudMgr::GetLifeHold(), 1) << "the tally mode set when the rows start";
    // The rows are placed on the page's matrix: the ones digit of row 1.
    Result::TCounter* row = page->GetRow(0);
    ASSERT_NE(row, nullptr);
    // The state is tested first because FramesUntil steps a frame before it looks, and the row may
    // be ready already.
    ASSERT_TRUE(row->GetState() == 5 || FramesUntil([row] { return row->GetState() == 5; }, 20) > 0);
    Frame();
    m_recorder->lists.clear();
    row->DrawRow();
    const float s = info->Float(180);
    const float art = ArtScale();
    const SprRecordedList& ones = m_recorder->lists.back();
    ASSERT_EQ(ones.batches.size(), 1u);
    // Page offset plus page scale times the row's own position. Only the points column follows the
    // art scale; Float(108) is added after it, so half-size art does not halve that offset.
    EXPECT_NEAR(ones.batches[0].vertices[0].x, info->Float(174) + s * (RESULT_POINTS_X * art + info->Float(108)), 1e-3);
    EXPECT_NEAR(ones.batches[0].vertices[0].y, info->Float(175) + s * (ResultArtY(ResultRowY(74), art) + info->Float(109)), 1e-3);
    // Row 1 drains the life gauge over 30 frames.
    const float rate = LifeRate();
    EXPECT_GT(rate, 0.0f);
    EXPECT_LT(rate, 1.0f);
    // A straight drain that starts one frame in: at time 16 it is 1 - 15 / 30 = 0.5, and the min
    // keeps it at 0 from time 31 on. The tolerance below allows one frame of drain.
    const float expected = 1.0f - std::min((page->GetTime() - 1.0f) / 30.0f, 1.0f);
    EXPECT_NEAR(rate, expected, 1.0f / 30.0f + 1e-4f);
}

TEST_F(ResultScorePage, SkipDuringRowTwoCountsTheRestInSixFramesEach) {
    ASSERT_NE(ReadyResource(), nullptr);
    auto* page = new Result::TMissionScoreSmall(m_root, Mission(2));
    ASSERT_TRUE(Running(page));
    ASSERT_GT(FramesUntil([page] { return page->GetRowStep() == 2; }), 0);
    Frame();
    Frame();
    EXPECT_LT(TimerRate(), 1.0f);
    // Two or so frames of a 30-frame drain leave about 0.93; a 6-frame one would already be near
    // 0.67.
    EXPECT_GT(TimerRate(), 0.9f) << "a 30-frame drain";
    EXPECT_TRUE(page->Skip());
    EXPECT_FLOAT_EQ(page->GetDrain(), 6.0f);
    // Row 2 had counted for two frames: four more; rows 3 and 4 six each.
    int frames = FramesUntil([page] { return page->GetRowStep() == 3; });
    EXPECT_LE(frames, 6);
    // At least four of the six frames have passed when row 3 starts, which leaves at most 0.333;
    // at the old length of 30, six frames would still leave 0.8.
    EXPECT_LE(TimerRate(), 1.0f - 4.0f / 6.0f + 1e-4f) << "the drain runs over 6 frames";
    for (int n : {2, 3}) {
        EXPECT_FLOAT_EQ(page->GetRow(n)->GetDuration(), 6.0f);
    }
    const int row3 = FramesUntil([page] { return page->GetRow(2)->IsCounted(); });
    const int row4 = FramesUntil([page] { return page->GetRow(3)->IsCounted(); });
    // Six frames of counting and up to three for the change of row. The sum of at least 12 shows
    // that skipped rows still count, only faster.
    EXPECT_LE(row3, 9);
    EXPECT_LE(row4, 9);
    EXPECT_GE(row3 + row4, 12);
}

TEST_F(ResultScorePage, FinalPagesShowTheirKindsValueAndTheClearBonus) {
    ASSERT_NE(ReadyResource(), nullptr);
    const struct {
        int32_t kind, value, limit;
        std::vector<int> value_digits;
    } cases[] = {
        {1, 12, 30, {1, 2, 3, 0}}, {2, 7, 20, {7, 2, 0}}, {3, 12, 34, {2, 4}},
        {4, 5, 10, {5, 1, 0}},     {5, 100, 100, {1, 0, 0}}, {6, 37, 20, {3, 7}},
    };
    // Kinds 1, 2 and 4 show value then limit: 12 and 30 become 1 2 3 0. Kind 3 shows one digit of
    // each, 12 and 34 giving their ones digits 2 and 4. Kinds 5 and 6 show the value alone: 37
    // with limit 20 gives 3 7.
    for (const auto& c : cases) {
        auto* page = new Result::TFinalScore(m_root, {{c.kind, c.value, c.limit, 4000, 20000}});
        page->Start();
        ASSERT_TRUE(Running(page)) << c.kind;
        Result::TCounter* row = page->GetRow(0);
        ASSERT_NE(row, nullptr);
        // Labels are found by kind in consecutive info items, kind 1 at 59 up to kind 6 at 64, so
        // the order of those items matters.
        EXPECT_EQ(row->GetRow().labelItem, Result::GetInfo()->Int(58 + c.kind));
        EXPECT_FLOAT_EQ(row->GetDuration(), 6.0f) << "skipped at once";
        ASSERT_GT(FramesUntil([page] { return page->IsCounted(); }), 0);
        m_recorder->lists.clear();
        row->DrawRow();
        std::vector<int> expected = c.value_digits;
        for (int d : {4, kComma, 0, 0, 0}) expected.push_back(d);
        EXPECT_EQ(RecordedDigits(), expected) << "kind " << c.kind;
        m_recorder->lists.clear();
        page->GetRow(1)->DrawRow();
        EXPECT_EQ(RecordedDigits(), (std::vector<int>{2, 0, kComma, 0, 0, 0}));
        page->Close();
        // Close comes as soon as the rows are counted, so the 60-frame hold has still to run
        // before the page can finish.
        EXPECT_GT(FramesUntil([page] { return Finished(page); }), 60);
        page->Kill();
        Frame();
    }
    // Another kind: no rows, finished at once.
    auto* none = new Result::TFinalScore(m_root, {{7, 1, 1, 1, 1}});
    none->Start();
    // With no rows there is nothing to count or hold, so the page finishes within five frames and
    // needs no Close.
    EXPECT_GT(FramesUntil([none] { return Finished(none); }, 5), 0);
    EXPECT_EQ(none->GetRow(0), nullptr);
}

TEST_F(ResultScorePage, TheSmallFinalPageClosesByItself) {
    ASSERT_NE(ReadyResource(), nullptr);
    auto* page = new Result::TFinalScoreSmall(m_root, {{5, 80, 100, 800, 20000}});
    ASSERT_TRUE(Running(page)) << "started at once";
    EXPECT_FLOAT_EQ(page->GetRow(0)->GetDuration(), 30.0f) << "not skipped";
    // Two rows of 30 frames each, then the 60-frame hold, with no Close called.
    EXPECT_GT(FramesUntil([page] { return Finished(page); }), 60 + 60);
    EXPECT_EQ(THudMgr::GetLifeHold(), 0) << "no HUD link";
}

}  // namespace
