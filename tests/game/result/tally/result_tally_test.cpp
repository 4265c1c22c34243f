// The tallies over a fake score module (its state written directly), scenes
// of the scene tables and the synchronisation block's input: the stage
// tally's phases, START before the grade, the difference phase, the grade,
// the big total's digits and the bands; the mission tally's page choice and
// skip.
#include "game/result/tally/result_tally.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "framework/app/screen_mode.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/score/score_internal.h"
#include "game/result/caption/result_caption.h"
#include "game/result/counter/result_counter.h"
#include "game/result/score_page/result_score_page.h"
#include "game/stage/scene/scene_table.h"
#include "sound/manager/sound_manager.h"
#include "tests/game/result/result_fixture.h"
#include "tests/support/sound_test_manager.h"

namespace {

using Result::TStageTally;

// Runs the stage tally and the mission tally over score state that the tests write with FakeStage
// before they create a tally. The stage tally shows a page per mission and counts it into the
// shown total in phase 1, makes up a difference between a final mission's sum and the stage's pair
// in phase 2, and reaches the grade in phase 5, with the banner after it. The mission tally shows
// one small page for the current mission. Score state, scene number, screen mode and the
// synchronisation block are shared, so what is changed here is put back.
constexpr int32_t kStage = 3;

// Keeps the last field equal to the sum of life, time, bonus and attempt, which the checks of the
// shown total rely on: Mission(2, 450, 0, 500, 5000) totals 5950. The field before the bonus is 1
// when there is a bonus, else 0.
SStageScore Mission(int32_t number, int32_t life, int32_t time, int32_t bonus, int32_t attempt) {
    return {100 + number, number, life, time, bonus != 0 ? 1 : 0, bonus, 1, attempt, life + time + bonus + attempt};
}

class ResultTally : public ResultTest {
protected:
    void SetUp() override {
        ResultTest::SetUp();
        // Copied whole, because FakeStage overwrites records, final total, pair and indices in
        // place.
        m_saved = ScoreStateGet();
    }
    void TearDown() override {
        ScoreStateGet() = m_saved;
        ResultTest::TearDown();
    }
    // The stage's missions (records 0 on), its final total (kind -1: none)
    // and its pair.
    static void FakeStage(const std::vector<SStageScore>& missions, SMissionTotal total, SStagePair pair) {
        ScoreState& s = ScoreStateGet();
        // Emptied first, with -1 in the two leading fields, so missions of an earlier FakeStage do
        // not linger behind a shorter list.
        for (SStageScore& r : s.records) r = {-1, -1, 0, 0, 0, 0, 0, 0, 0};
        for (size_t i = 0; i < missions.size(); ++i) s.records[i] = missions[i];
        s.special = total;
        s.missionSlot = kStage;
        s.results[kStage] = pair;
        // Index of the current mission. Two missions and no final give 1, the last record; one
        // mission and a final also give 1, one past the records, where the final mission stands.
        s.recordIndex = int32_t(missions.size()) - (total.kind == -1 ? 1 : 0);
    }
    // The third field is the kind: -1 marks no final, while 0 is a kind that does get a final
    // page.
    static SMissionTotal NoFinal() { return {-1, -1, -1, 1, 0, 0, 0, 0}; }
    static void PressStart(uint8_t on) { PlayerSync::WriteInputBytes(&on, 12, 1, 0); }
    template <class Pred>
    int FramesUntil(Pred pred, int limit = 3000) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (pred()) return i;
        }
        return -1;
    }
    // Frames to the end of the counting, with every phase seen.
    std::set<int32_t> PhasesUntilGrade(TStageTally* t) {
        std::set<int32_t> phases;
        FramesUntil([&] {
            phases.insert(t->GetPhase());
            return t->GetPhase() >= 5;
        });
        return phases;
    }
    ScoreState m_saved{};
};

TEST_F(ResultTally, StartBeforeTheGradeShowsThePairsScoreLaterNothing) {
    // The missions add up to 10500 + 5950 = 16450, well away from 77777, so the shown total tells
    // which source was used.
    FakeStage({Mission(1, 300, 200, 0, 10000), Mission(2, 450, 0, 500, 5000)}, NoFinal(), {1, 77777});
    ASSERT_NE(ReadyResource(), nullptr);
    TStageTally* t = Result::CreateStageTally(m_root, nullptr);
    ASSERT_NE(FramesUntil([t] { return t->GetScorePage() != nullptr; }), -1);
    PressStart(1);
    Frame();
    PressStart(0);
    EXPECT_EQ(t->GetPhase(), 5);
    EXPECT_EQ(Result::GetShownTotal(), 77777);
    EXPECT_EQ(t->GetScorePage(), nullptr);
    EXPECT_NE(dynamic_cast<Result::TStageTitle*>(t->GetCaption()), nullptr);
    ASSERT_NE(FramesUntil([t] { return t->GetGrade() != nullptr; }), -1);
    // A second press with the grade up: phase, grade and total must stay as the first press left
    // them.
    PressStart(1);
    Frame();
    PressStart(0);
    EXPECT_EQ(t->GetPhase(), 5) << "no skip during the grade";
    EXPECT_NE(t->GetGrade(), nullptr);
    EXPECT_EQ(Result::GetShownTotal(), 77777);
}

TEST_F(ResultTally, WithoutAFinalRecordEveryMissionShowsAndNoDifferenceIsCounted) {
    FakeStage({Mission(1, 300, 200, 0, 10000), Mission(2, 450, 0, 500, 5000), Mission(3, 10, 20, 30, 0)}, NoFinal(),
              {0, 99999});
    ASSERT_NE(ReadyResource(), nullptr);
    TStageTally* t = Result::CreateStageTally(m_root, nullptr);
    std::set<const void*> pages;
    FramesUntil([&] {
        if (t->GetScorePage() != nullptr) {
            pages.insert(t->GetScorePage());
            EXPECT_NE(dynamic_cast<Result::TMissionScore*>(t->GetScorePage()), nullptr);
        }
        // Checked after every frame, so even a short visit to phase 2 would be caught.
        EXPECT_NE(t->GetPhase(), 2);
        return t->GetPhase() >= 5;
    });
    EXPECT_EQ(t->GetMissionIndex(), 3);
    EXPECT_EQ(pages.size(), 3u);
    EXPECT_EQ(Result::GetShownTotal(), 10500 + 5950 + 60) << "the missions' totals, not the pair's";
}

TEST_F(ResultTally, TheFinalMissionCountsTheDifferenceToThePairUnlessEqual) {
    const SMissionTotal final = {200, -1, 0, 30, 24, 8000, 20000, 28000};
    const SStageScore first = Mission(1, 300, 200, 0, 10000);
    // The missions give 10500 + 28000 = 38500. With extra 0 the pair matches and phase 2 must not
    // appear; with 3000 the pair is 41500 and phase 2 counts the missing 3000.
    for (int32_t extra : {0, 3000}) {
        FakeStage({first}, final, {2, first.total + final.total + extra});
        ASSERT_NE(ReadyResource(), nullptr);
        // A leftover total, so that the 0 below can come only from a reset and not from a total
        // that was never set.
        Result::SetTotal(12345);
        TStageTally* t = Result::CreateStageTally(m_root, nullptr);
        Frame();
        EXPECT_EQ(Result::GetShownTotal(), 0) << "reset by the tally";
        bool finalPage = false;
        const std::set<int32_t> phases = [&] {
            std::set<int32_t> seen;
            FramesUntil([&] {
                seen.insert(t->GetPhase());
                // Latched, because the final page is up for just a part of the run. The cast gives
                // null for a null page, so frames without one do not count.
                finalPage = finalPage || dynamic_cast<Result::TFinalScore*>(t->GetScorePage()) != nullptr;
                return t->GetPhase() >= 5;
            });
            return seen;
        }();
        EXPECT_TRUE(finalPage) << extra;
        EXPECT_EQ(phases.count(2), extra != 0 ? 1u : 0u) << extra;
        EXPECT_EQ(Result::GetShownTotal(), first.total + final.total + extra);
        t->Kill();
        Frame();
    }
}

TEST_F(ResultTally, TheGradeWordShowsZeroToFourElseFiveAndTheBannerEndsIt) {
    for (int32_t word : {0, 4, 5, 7, -1}) EXPECT_EQ(TStageTally::GradeOf(word), word >= 0 && word <= 4 ? word : 5);
    // Word 7 lies outside 0 to 4, so the grade shown is 5; the pair's 10 equals the one mission's
    // total.
    FakeStage({Mission(1, 10, 0, 0, 0)}, NoFinal(), {7, 10});
    ASSERT_NE(ReadyResource(), nullptr);
    TStageTally* t = Result::CreateStageTally(m_root, nullptr);
    ASSERT_NE(FramesUntil([t] { return t->GetGrade() != nullptr; }), -1);
    EXPECT_EQ(t->GetGrade()->GetGrade(), 5);
    EXPECT_FALSE(t->IsPastCounting());
    ASSERT_NE(FramesUntil([t] { return t->GetBanner() != nullptr; }), -1);
    EXPECT_TRUE(t->IsPastCounting());
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_FALSE(Finished(t)) << "the banner waits for the release";
    t->Release();
    EXPECT_NE(FramesUntil([t] { return Finished(t); }), -1);

    // Without the banner the tally ends after the grade.
    const Result::SStageTallyStart start = {0, -1, 2};
    TStageTally* plain = Result::CreateStageTally(m_root, &start);
    // The start's -1 for the stage falls back to the score state's missionSlot, which FakeStage
    // set to kStage.
    EXPECT_EQ(plain->GetStage(), kStage);
    EXPECT_EQ(plain->GetOrdinal(), 2);
    EXPECT_NE(FramesUntil([plain] { return Finished(plain); }), -1);
    EXPECT_EQ(plain->GetBanner(), nullptr);
}

TEST_F(ResultTally, WithoutTheBlockTheStageJumpsToTheGradeAndTheMissionTallySkips) {
    FakeStage({Mission(1, 300, 200, 100, 10000)}, NoFinal(), {3, 4321});
    ASSERT_NE(ReadyResource(), nullptr);
    // With the block gone there is no START to read, and the stage tally takes the skipped path
    // unprompted: the total comes from the pair as 4321, not from the mission as 10600.
    PlayerSync::Destroy();
    TStageTally* t = Result::CreateStageTally(m_root, nullptr);
    ASSERT_NE(FramesUntil([t] { return t->GetState() == 5; }, 20), -1);
    Frame();
    EXPECT_EQ(t->GetPhase(), 5);
    EXPECT_EQ(Result::GetShownTotal(), 4321);
    t->Kill();
    Frame();

    Result::TMissionTally* m = Result::CreateMissionTally(m_root);
    ASSERT_NE(FramesUntil([m] { return m->GetPage() != nullptr; }, 20), -1);
    auto* page = dynamic_cast<Result::TMissionScoreSmall*>(m->GetPage());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(FramesUntil([page] { return page->GetRow(0) != nullptr; }, 20), -1);
    Frame();
    // 6 frames is the length of a skipped row, against 30 for a row left to count.
    for (int row = 0; row < 4; ++row) EXPECT_FLOAT_EQ(page->GetRow(row)->GetDuration(), 6.0f) << row;
    EXPECT_NE(FramesUntil([m] { return Finished(m); }, 1000), -1);
    // Made again because later tests write START into it.
    ASSERT_EQ(PlayerSync::Create(), 1);
}

TEST_F(ResultTally, TheMissionTallyShowsTheFinalPageOnAFinalMission) {
    int32_t finalScene = -1, plainScene = -1;
    // Looks among the first 400 numbers for a scene with flag bit 0 set and one with it clear, so
    // the test does not depend on fixed scene numbers. Numbers without a record are passed over.
    for (int32_t n = 0; n < 400 && (finalScene < 0 || plainScene < 0); ++n) {
        if (SceneGetRecord(n) == nullptr) continue;
        ((SceneGetFlags(n) & 1) != 0 ? finalScene : plainScene) = n;
    }
    ASSERT_GE(finalScene, 0);
    ASSERT_GE(plainScene, 0);
    const int32_t oldScene = GetSceneNo();
    ASSERT_NE(ReadyResource(), nullptr);
    struct Case {
        int32_t scene, kind;
        bool finalPage, page;
    };
    // A plain scene gives the mission page. On a final scene the kind decides: 6 becomes page kind
    // 2 and gives the final page, while 9 has no page and the tally is finished after one frame.
    for (const Case c : {Case{plainScene, -1, false, true}, Case{finalScene, 6, true, true},
                         Case{finalScene, 9, false, false}}) {
        FakeStage({Mission(1, 300, 200, 100, 10000)}, {200, -1, c.kind, 30, 24, 8000, 20000, 28000}, {0, 1});
        SetSceneNo(c.scene);
        Result::TMissionTally* m = Result::CreateMissionTally(m_root);
        Frame();
        EXPECT_EQ(m->GetPage() != nullptr, c.page) << c.kind;
        EXPECT_EQ(dynamic_cast<Result::TFinalScoreSmall*>(m->GetPage()) != nullptr, c.finalPage) << c.kind;
        EXPECT_EQ(Finished(m), !c.page);
        m->Kill();
        Frame();
    }
    EXPECT_EQ(Result::FinalPageKind(6), 2);
    SetSceneNo(oldScene);
}

TEST_F(ResultTally, TheBigTotalShowsItsLastFiveDigitsWithTheComma) {
    FakeStage({Mission(1, 0, 0, 0, 0)}, NoFinal(), {0, 0});
    ASSERT_NE(ReadyResource(), nullptr);
    TStageTally* t = Result::CreateStageTally(m_root, nullptr);
    ASSERT_NE(FramesUntil([t] { return t->GetState() == 5; }, 20), -1);
    struct Case {
        int32_t total;
        std::vector<int> digits;
    };
    // Leading zeros are not drawn and the comma appears from 1000 up: 999 is three digits, 7 is
    // one. 123456 shows as 23,456 and loses its leading 1.
    for (const Case& c : {Case{1000, {1, kComma, 0, 0, 0}}, Case{999, {9, 9, 9}},
                          Case{123456, {2, 3, kComma, 4, 5, 6}}, Case{7, {7}}}) {
        Result::SetTotal(c.total);
        m_recorder->lists.clear();
        t->Draw();
        EXPECT_EQ(RecordedDigits(), c.digits) << c.total;
    }
}

TEST_F(ResultTally, AnAllZeroMissionCountsNinetyFramesSilently) {
    // The cue is loaded and the resource gets a voice, so the silence checked below comes from the
    // tally and not from a missing sound.
    SoundTestManager sound;
    sound.LoadCommonSheet({Result::kCountCue});
    FakeStage({Mission(1, 0, 0, 0, 0), Mission(2, 0, 0, 0, 0)}, NoFinal(), {0, 0});
    Result::TResource* r = ReadyResource();
    ASSERT_NE(r, nullptr);
    TStageTally* t = Result::CreateStageTally(m_root, nullptr);
    ASSERT_NE(FramesUntil([t] { return t->GetPhase() == 1; }), -1);
    EXPECT_FALSE(sound.IsPlaying(r->GetVoice(), Result::kCountCue));
    // Starts from the first frame seen in phase 1, so the answer is the length of that phase: a
    // mission with nothing to add still holds the screen for 90 frames.
    const int frames = FramesUntil([t] { return t->GetPhase() != 1; });
    EXPECT_GE(frames, 90);
    EXPECT_LE(frames, 91);
}

TEST_F(ResultTally, BandsOnlyInScreenModeOne) {
    FakeStage({Mission(1, 0, 0, 0, 0)}, NoFinal(), {0, 0});
    ASSERT_NE(ReadyResource(), nullptr);
    TStageTally* t = Result::CreateStageTally(m_root, nullptr);
    ASSERT_NE(FramesUntil([t] { return t->GetState() == 5; }, 20), -1);
    const int32_t oldMode = ScreenModeGet();
    int32_t packets[2] = {0, 0};
    for (int32_t mode : {7, 1}) {
        ScreenModeChange(mode);
        // The packet count keeps growing, so each draw is measured as a difference. What the tally
        // draws alike in modes 7 and 1 cancels out, which leaves the one packet of the bands.
        const int32_t before = m_context->PacketCount();
        m_recorder->lists.clear();
        t->Draw();
        packets[mode == 1 ? 1 : 0] = m_context->PacketCount() - before;
    }
    ScreenModeChange(oldMode);
    EXPECT_EQ(packets[1] - packets[0], 1) << "one list of two bands";
}

}  // namespace
