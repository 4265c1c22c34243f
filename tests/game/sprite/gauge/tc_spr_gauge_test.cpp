// The life gauges: the own bar drops at once and its trail follows after 60
// frame steps; the opponent's bar waits and refills at half speed on healing
// while its trail jumps; the danger mark and its music; the life hold; the
// side offsets; a gauge without a maximum life.
#include "game/sprite/gauge/tc_spr_gauge.h"

#include <gtest/gtest.h>

#include "board/backup/backup_mgr.h"
#include "tests/game/sprite/hud_play_fixture.h"
#include "tools/formats/hud_spr_banks.h"

namespace {

// Checks the life gauges by setting a life, running frames and reading back the animation frame
// the gauge's player stands on. For bars and trails that frame is the percentage of life lost:
// with the fixture's maximum of 200, a life of 150 gives 25, a full life 0 and an empty one 100.
// Make builds one gauge and runs it until it is ready, and DrawnX tells where it draws, or that it
// does not. The life hold and the backup manager are shared by all gauges, so TearDown resets them
// before the base class cleans up.
class TCSprGaugeTest : public HudPlayTest {
protected:
    void TearDown() override {
        THudMgr::SetLifeHold(0);
        CBackupMgr::Destroy();
        HudPlayTest::TearDown();
    }
    TCSprGauge* Make(int32_t kind, int32_t charaSlot = 1, float x = 320.0f) {
        const TCSprInfo info = {x, 40.0f, 5000.0f};
        const int32_t record[5] = {kind, 0, 0, 0, 0};
        auto* g = new TCSprGauge(m_root, &info, record, charaSlot);
        // Building takes several frames. The cap of five makes a gauge that never reaches step 3
        // fail the check below instead of looping forever.
        for (int i = 0; i < 5 && g->GetStep() < 3; ++i) Frame();
        EXPECT_EQ(g->GetStep(), 3) << kind;
        Frame();  // evaluated once
        return g;
    }
    static float FrameOf(TCSprGauge* g) { return g->GetPlayer()->GetFrame(); }
    // The x of the first vertex one Draw of the gauge writes (NaN: none).
    float DrawnX(TCSprGauge* g) {
        // Lists from earlier draws are dropped first, so an empty recorder after Draw means this
        // gauge drew nothing.
        m_recorder->lists.clear();
        g->Draw();
        return m_recorder->lists.empty() ? std::nanf("") : FirstVertex(0).x;
    }
};

TEST_F(TCSprGaugeTest, TheOwnBarDropsAtOnceAndItsTrailFollowsAfterSixtyFrames) {
    TCSprGauge* bar = Make(2);
    TCSprGauge* trail = Make(6);
    Frames(70);  // the trail's start from a shown value of 0 has passed
    EXPECT_EQ(bar->GetMaximum(), HUD_PLAY_MAX_LIFE);
    ASSERT_EQ(FrameOf(bar), 0.0f);
    SetLife(0, 150);
    Frame();
    EXPECT_EQ(FrameOf(bar), 25.0f) << "at once";
    EXPECT_EQ(FrameOf(trail), 0.0f);
    // The frame that showed the fall counts as the first of the sixty: 59 more leave the trail at
    // 0, and the 61st moves it to 1.
    for (int i = 1; i < 60; ++i) {
        Frame();
        ASSERT_EQ(FrameOf(trail), 0.0f) << i;
    }
    for (int i = 1; i <= 25; ++i) {
        Frame();
        EXPECT_EQ(FrameOf(trail), float(i)) << "one frame a frame step";
    }
    Frames(5);
    EXPECT_EQ(FrameOf(trail), 25.0f) << "stops at the bar";
}

TEST_F(TCSprGaugeTest, TheOpponentBarRefillsAtHalfSpeedAfterSixtyFramesWhileItsTrailJumps) {
    SetLife(1, 100);
    TCSprGauge* bar = Make(3);
    TCSprGauge* trail = Make(7);
    Frames(70);
    ASSERT_EQ(FrameOf(bar), 50.0f);
    ASSERT_EQ(FrameOf(trail), 50.0f);
    SetLife(1, 150);
    Frame();
    EXPECT_EQ(FrameOf(trail), 25.0f) << "the trail jumps";
    for (int i = 1; i < 60; ++i) {
        Frame();
        ASSERT_EQ(FrameOf(bar), 50.0f) << i;
    }
    Frame();
    EXPECT_EQ(FrameOf(bar), 49.5f) << "half a frame a frame step";
    // 49 steps of 0.5 take 49.5 down to exactly 25.0, the frame for a life of 150; the three
    // frames after that show the bar stopping there.
    Frames(49);
    EXPECT_EQ(FrameOf(bar), 25.0f);
    Frames(3);
    EXPECT_EQ(FrameOf(bar), 25.0f);
    // A fall: the bar drops at once, the trail waits.
    SetLife(1, 50);
    Frame();
    EXPECT_EQ(FrameOf(bar), 75.0f);
    EXPECT_EQ(FrameOf(trail), 25.0f);
    Frames(59);
    EXPECT_EQ(FrameOf(trail), 25.0f);
    Frame();
    EXPECT_EQ(FrameOf(trail), 26.0f);
}

TEST_F(TCSprGaugeTest, TheSecondRivalsGaugesReadRecordTwo) {
    SetLife(1, 200);
    SetLife(2, 100);
    // Both gauges are of kind 11, so the slot alone decides which life is read: 100 of 200 gives
    // 50, 200 of 200 gives 0.
    TCSprGauge* second = Make(11, 2);
    TCSprGauge* first = Make(11, 1);
    EXPECT_EQ(FrameOf(second), 50.0f);
    EXPECT_EQ(FrameOf(first), 0.0f);
}

TEST_F(TCSprGaugeTest, TheDangerMarkShowsAtTheRateAndStartsItsMusicOnce) {
    TCSprGauge* danger = Make(8);
    TCSprGauge* rivalDanger = Make(9);
    EXPECT_EQ(danger->IsVisible(), 0) << "full life";
    // The two lives straddle the danger rate: 41 of 200 is 20.5 percent and shows no mark, 40 of
    // 200 is exactly 20 percent and does.
    SetLife(0, 41);
    SetLife(1, 40);
    Frame();
    EXPECT_EQ(danger->IsVisible(), 0);
    EXPECT_EQ(rivalDanger->IsVisible(), 1);
    int32_t music = -1;
    EXPECT_EQ(SoundGetCurrentBgm(&music), 0) << "the opponent's mark has no music";
    SetLife(0, 40);
    Frame();
    EXPECT_EQ(danger->IsVisible(), 1);
    ASSERT_EQ(SoundGetCurrentBgm(&music), 1);
    EXPECT_EQ(music, SPR_GAUGE_DANGER_MUSIC);
    // Once: staying low does not start it again.
    SoundBgmPlay(5);
    // Unlike a bar, the mark's frame follows time and not life: the fall from 40 to 30 does not
    // disturb its count.
    const float f = FrameOf(danger);
    SetLife(0, 30);
    Frames(3);
    SoundGetCurrentBgm(&music);
    EXPECT_EQ(music, 5);
    EXPECT_EQ(FrameOf(danger), f + 3.0f) << "it plays";
    SetLife(0, 0);
    Frame();
    EXPECT_EQ(danger->IsVisible(), 0);
    EXPECT_EQ(danger->GetShownValue(), 0);
}

TEST_F(TCSprGaugeTest, WithTheLifeHoldTheOwnBarKeepsTheValueRate) {
    TCSprGauge* bar = Make(2);
    THudMgr::SetLifeHold(1);
    // A rate of 0.5 of the maximum 200 shows 100. The hold keeps that value although the life
    // drops to 20; once released, the next frame reads 20 and gives 90.
    bar->SetValueRate(0.5f);
    EXPECT_EQ(bar->GetShownValue(), 100);
    SetLife(0, 20);
    Frame();
    EXPECT_EQ(bar->GetShownValue(), 100);
    EXPECT_EQ(FrameOf(bar), 50.0f);
    THudMgr::SetLifeHold(0);
    Frame();
    EXPECT_EQ(FrameOf(bar), 90.0f);
}

TEST_F(TCSprGaugeTest, BarsAndTrailsAreDrawnTheSideOffsetToEachSide) {
    for (bool narrow : {false, true}) {
        CBackupMgr::Destroy();
        CBackupMgr::Create(narrow ? 640 : 1280, narrow ? 480 : 768);
        const float offset = narrow ? 306.0f : 612.0f;
        // The frame (not moved) is centred on the origin; each bar's art
        // stands at its own left end.
        TCSprGauge* still = Make(4);
        // The origin is measured from the unshifted frame's left edge plus half its width, so the
        // checks below compare drawn positions with each other.
        const float origin = DrawnX(still) + HUD_GAUGE_WIDTH / 2;
        const float own = HUD_OWN_BAR_LEFT, rival = HUD_RIVAL_BAR_LEFT, frame = -HUD_GAUGE_WIDTH / 2;
        const struct {
            int32_t kind;
            float artLeft, shift;
        } cases[] = {{2, own, -offset},  {6, own, -offset},     {3, rival, offset},
                     {7, rival, offset}, {11, rival, offset}, {5, frame, 0.0f}};
        for (const auto& c : cases) {
            TCSprGauge* g = Make(c.kind);
            // The stored offset is negative for each kind, even kind 5, which is drawn unshifted;
            // rival bars move by the opposite amount.
            EXPECT_FLOAT_EQ(g->GetSideOffset(), -offset);
            EXPECT_FLOAT_EQ(DrawnX(g) - origin, c.artLeft + c.shift) << c.kind << " " << narrow;
            g->Kill();
        }
        still->Kill();
        Frame();
    }
}

TEST_F(TCSprGaugeTest, AGaugeWithoutAMaximumLifeShowsAnEmptyBar) {
    const int32_t types[3] = {kHudPlayRow, kHudPlayRow, 200};  // row 200 has no record
    LifeBullet::Init(types, 3);
    PlayerSync::Exchange();
    TCSprGauge* g = Make(3, 2);
    EXPECT_EQ(g->GetMaximum(), 0);
    EXPECT_EQ(g->GetTarget(), 100.0f);
    Frames(3);
    EXPECT_EQ(FrameOf(g), 100.0f);
}

TEST_F(TCSprGaugeTest, GaugesDrawOnlyVisibleWithTheDisplaySwitchAndWithoutHideAll) {
    TCSprGauge* g = Make(2);
    EXPECT_FALSE(std::isnan(DrawnX(g)));
    TCSpr::HideAll();
    EXPECT_TRUE(std::isnan(DrawnX(g)));
    // Each switch is turned back on before the next is tried, so each missing draw has a single
    // cause.
    TCSpr::ShowAll();
    THudMgr::SetDrawEnabled(0);
    EXPECT_TRUE(std::isnan(DrawnX(g)));
    THudMgr::SetDrawEnabled(1);
    g->Hide();
    EXPECT_TRUE(std::isnan(DrawnX(g)));
}

}  // namespace
