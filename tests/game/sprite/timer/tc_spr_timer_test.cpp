// The countdown display: count and digit window from the limit, the gauge at
// 99 - remaining seconds, one digit a second for the last six with its cue,
// the time-up cue, the finish two seconds after time up and the start over
// on a restart; the ten-seconds warning; the life hold and the gauge rate.
#include "game/sprite/timer/tc_spr_timer.h"

#include <gtest/gtest.h>

#include "game/flow/game_timer/game_timer.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "game/stage/scene/scene_table.h"
#include "tests/game/sprite/hud_play_fixture.h"

namespace {

class TCSprTimerTest : public HudPlayTest {
protected:
    void SetUp() override {
        HudPlayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_timer = TGameTimer::Create(m_root);
        ASSERT_NE(m_timer, nullptr);
    }
    void TearDown() override {
        THudMgr::SetLifeHold(0);
        SetSceneResultArg(0);
        HudPlayTest::TearDown();
    }
    std::vector<uint32_t> Cues() const override {
        return {SPR_TIMER_DIGIT_CUE, SPR_TIMER_TIME_UP_CUE, SPR_TIMER_WARNING_CUE};
    }
    // A running countdown of the limit and its display, built.
    TCSprTimer* Start(float seconds, int32_t mode = 1, int32_t timeUpSound = 1) {
        GameTimerSetLimit(seconds);
        GameTimerStart();
        const TCSprInfo info = {0.0f, 0.0f, 3000.0f};
        const int32_t record[2] = {mode, 30};
        auto* t = new TCSprTimer(m_root, &info, record, timeUpSound);
        for (int i = 0; i < 5 && t->GetStep() < 3; ++i) Frame();
        return t;
    }
    // Frames in which the game timer reads the elapsed seconds.
    void At(float seconds, int frames = 6) {
        for (int i = 0; i < frames; ++i) {
            m_timer->m_elapsed = seconds * 60.0f;
            Frame();
        }
    }
    static bool Finished(const TCSprTimer* t) {
        return (t->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0;
    }

    TGameTimer* m_timer = nullptr;
};

TEST_F(TCSprTimerTest, ASixtySecondLimitCountsSixtyOneWithTheWindowFromFiftyFour) {
    TCSprTimer* t = Start(60.0f);
    ASSERT_EQ(t->GetStep(), 3);
    EXPECT_EQ(t->GetCount(), 61);
    EXPECT_EQ(t->GetWindowStart(), 54);
    for (float s : {1.0f, 30.0f, 54.0f}) {
        At(s);
        EXPECT_EQ(t->GetShownDigit(), -1) << s;
        EXPECT_EQ(t->GetPlayer()->GetFrame(), 99.0f - (60.0f - s)) << "99 - remaining seconds";
    }
    EXPECT_TRUE(TakeCues().empty());
    // The last six seconds: a digit each with its cue, the time-up cue at 0.
    for (int32_t s = 55; s <= 60; ++s) {
        At(float(s));
        EXPECT_EQ(t->GetShownDigit(), 60 - s) << s;
        EXPECT_EQ(t->IsGaugeShown(), 0);
        const uint32_t cue = s < 60 ? SPR_TIMER_DIGIT_CUE : SPR_TIMER_TIME_UP_CUE;
        EXPECT_EQ(TakeCues(), std::vector<uint32_t>{cue}) << s;
    }
    EXPECT_FALSE(Finished(t));
    // The battle's end stops the game timer; the display counts on (the
    // timer's elapsed set past its limit here).
    GameTimerStop();
    At(61.5f, 1);
    EXPECT_FALSE(Finished(t));
    At(62.0f, 1);
    EXPECT_TRUE(Finished(t)) << "two seconds after time up";
    EXPECT_EQ(t->GetShownDigit(), 0) << "keeps its last digit";
    // A restart (elapsed 0) returns it to the gauge.
    GameTimerStart();
    At(0.0f, 2);
    EXPECT_FALSE(Finished(t));
    EXPECT_EQ(t->GetShownDigit(), -1);
    EXPECT_EQ(t->GetPlayer()->GetFrame(), 39.0f);
}

TEST_F(TCSprTimerTest, AFiveSecondLimitShowsFourToZeroAndNeverFive) {
    TCSprTimer* t = Start(5.0f, 1, 0);
    EXPECT_EQ(t->GetCount(), 6);
    EXPECT_EQ(t->GetWindowStart(), 0);
    At(0.5f);
    EXPECT_EQ(t->GetShownDigit(), -1);
    for (int32_t s = 1; s <= 5; ++s) {
        At(float(s));
        EXPECT_EQ(t->GetShownDigit(), 5 - s) << s;
        // No time-up cue without the time-up sound.
        EXPECT_EQ(TakeCues(),
                  s < 5 ? std::vector<uint32_t>{SPR_TIMER_DIGIT_CUE} : std::vector<uint32_t>{})
            << s;
    }
}

TEST_F(TCSprTimerTest, TheTenSecondWarningShowsAtTenLeftHidesAtEightWithItsCueOnce) {
    const int32_t kind = 27;
    const TCSprInfo origin = {0.0f, 0.0f, 3000.0f};
    auto* warning = new TCSprTarget(m_root, &origin, &kind);
    m_hud->Mgr()->Place(warning, HUD_SLOT_IND27, HUD_LIST_INDICATOR);
    SetSceneResultArg(1);
    TCSprTimer* t = Start(60.0f);
    ASSERT_EQ(warning->GetStep(), 3);
    At(49.0f);
    EXPECT_EQ(warning->IsVisible(), 0);
    At(50.0f, 1);
    EXPECT_EQ(warning->IsVisible(), 1) << "ten seconds left";
    ASSERT_NE(t->GetVoice(), kSoundNoVoice);
    EXPECT_EQ(m_sound->TakeCues(t->GetVoice()), std::vector<uint32_t>{SPR_TIMER_WARNING_CUE});
    At(51.0f);
    EXPECT_TRUE(m_sound->TakeCues(t->GetVoice()).empty()) << "once";
    EXPECT_EQ(warning->IsVisible(), 1);
    At(52.0f, 1);
    EXPECT_EQ(warning->IsVisible(), 0) << "eight seconds left";
    EXPECT_EQ(t->GetVoice(), kSoundNoVoice) << "slot released";
    // Without a positive scene-result word there is no warning.
    SetSceneResultArg(0);
    At(0.0f, 2);
    At(50.0f);
    EXPECT_EQ(warning->IsVisible(), 0);
    EXPECT_EQ(t->GetVoice(), kSoundNoVoice);
}

TEST_F(TCSprTimerTest, TheLifeHoldFreezesItAndOnlyTheRateMovesTheGauge) {
    TCSprTimer* t = Start(60.0f);
    At(20.0f);
    ASSERT_EQ(t->GetPlayer()->GetFrame(), 59.0f);
    t->ShowRate(0.5f);
    EXPECT_EQ(t->GetPlayer()->GetFrame(), 59.0f) << "no rate without the hold";
    THudMgr::SetLifeHold(1);
    At(58.0f);
    EXPECT_EQ(t->GetPlayer()->GetFrame(), 59.0f) << "the game timer is not read";
    EXPECT_EQ(t->GetShownDigit(), -1);
    t->ShowRate(0.5f);
    // 100 - (61 - (1200 + 1) / 60) x 0.5
    EXPECT_FLOAT_EQ(t->GetPlayer()->GetFrame(), 100.0f - (61.0f - 1201.0f / 60.0f) * 0.5f);
}

TEST_F(TCSprTimerTest, OnlyModeOneBuildsAndDraws) {
    TCSprTimer* other = Start(60.0f, 2);
    EXPECT_EQ(other->GetStep(), 2);
    EXPECT_EQ(DrawnLists(), 0u);
    other->Kill();
    Frame();
    TCSprTimer* t = Start(60.0f);
    ASSERT_EQ(t->GetStep(), 3);
    EXPECT_EQ(DrawnLists(), 1u);
    THudMgr::SetDrawEnabled(0);
    EXPECT_EQ(DrawnLists(), 0u);
    THudMgr::SetDrawEnabled(1);
    TCSpr::HideAll();
    EXPECT_EQ(DrawnLists(), 0u);
}

}  // namespace
