// The versus result screen on our bank 435: the animations drawn by the
// flags, the end time, the set-up that fails on a kind or number outside
// the table (finished, music started), the record made from the status and
// the bands of screen mode 1.
#include "game/result/versus/result_vs_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "engine/data_bank/data_bank.h"
#include "framework/app/screen_mode.h"
#include "game/chara/player_sync/player_sync.h"
#include "tests/game/result/result_fixture.h"
#include "tools/formats/result_vs_bank.h"
#include "tools/formats/sample_stage_names.h"

namespace {

using VsInfo = ResultVS::SInfo;
using ResultVS::TRoot;

class ResultVsScreen : public ResultTest {
protected:
    void SetUp() override {
        ResultTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(ResultVsBankWrite(m_dir.Path()));
    }
    // Frames until the screen shows or fails (at most 30).
    bool SetUpFrames(TRoot* screen) {
        for (int i = 0; i < 30 && screen->GetPhase() < TRoot::PHASE_SHOWING; ++i) Frame();
        return screen->GetPhase() >= TRoot::PHASE_SHOWING;
    }
    // The bank items of the lists drawn by one draw of the screen, by their
    // markers, in drawing order.
    std::vector<int> DrawnItems(TRoot* screen) {
        m_recorder->lists.clear();
        screen->Draw();
        // The 640 x 480 display's variant is drawn at half size.
        const float scale =
            std::string(DataBank_GetName(RESULT_VS_BANK)) == DataBankStem(RESULT_VS_BANK + 1) ? 0.5f : 1.0f;
        std::vector<int> items;
        for (size_t l = 0; l < m_recorder->lists.size(); ++l) {
            const HyPrimVertex& v = FirstVertex(l);
            for (int item = 0; item < RESULT_VS_ITEMS; ++item) {
                if (std::abs(v.x - scale * ResultVsMarkerX(item)) < 0.5f && std::abs(v.y - scale * 4.0f) < 0.5f) {
                    items.push_back(item);
                }
            }
        }
        return items;
    }
};

TEST_F(ResultVsScreen, TheFlagsChooseTheAnimationsDrawn) {
    struct Case {
        int32_t a, b, c;
        std::vector<int> items;  // bank items in drawing order
    };
    // Animations 0 to 8 are items 0, 23, 4, 1, 5, 3, kind 2 -> 16, number 4 -> 10, 2.
    for (const Case& c : {Case{1, 0, 0, {0, 2, 5, 16, 10}}, Case{0, 0, 0, {0, 2, 3}},
                          Case{0, 1, 0, {0, 2, 3, 23, 4}}, Case{1, 0, 1, {0, 2, 5, 16, 10, 23, 1}}}) {
        const VsInfo info = {4, 2, c.a, c.b, c.c, 180.0f, 600.0f};
        TRoot* screen = ResultVS::Create(m_root, &info);
        ASSERT_TRUE(SetUpFrames(screen));
        ASSERT_EQ(screen->GetPhase(), TRoot::PHASE_SHOWING) << screen->GetInfo().number << " " << screen->GetInfo().kind;
        EXPECT_NE(screen->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
        Frame();
        EXPECT_EQ(DrawnItems(screen), c.items) << c.a << c.b << c.c;
        screen->Kill();
        Frame();
    }
}

TEST_F(ResultVsScreen, TheScreenFinishesOnTheFrameItsTimeFirstReachesTheEnd) {
    const VsInfo info = {0, 0, 1, 1, 0, 180.0f, 600.0f};
    TRoot* screen = ResultVS::Create(m_root, &info);
    ASSERT_TRUE(SetUpFrames(screen));
    int frames = 0;
    while (!Finished(screen) && frames < 1000) {
        Frame();
        ++frames;
    }
    // The first showing frame tests 0: the 601st tests 600.
    EXPECT_EQ(frames, 601);
    EXPECT_FLOAT_EQ(screen->GetElapsed(), 601.0f);
}

TEST_F(ResultVsScreen, AKindOrNumberOutsideTheTableFinishesAtOnceWithTheMusic) {
    for (const VsInfo info : {VsInfo{0, 9, 1, 1, 0, 180.0f, 420.0f}, VsInfo{9, 0, 1, 1, 0, 180.0f, 420.0f},
                             VsInfo{-1, 0, 1, 1, 0, 180.0f, 420.0f}}) {
        TRoot* screen = ResultVS::Create(m_root, &info);
        SetUpFrames(screen);
        EXPECT_TRUE(Finished(screen)) << info.number << " " << info.kind;
        EXPECT_EQ(screen->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
        EXPECT_EQ(screen->GetPhase(), TRoot::PHASE_FAILED);
        EXPECT_TRUE(DrawnItems(screen).empty());
        screen->Kill();
        Frame();
    }
}

TEST_F(ResultVsScreen, WithoutARecordTheStatusGivesNumberAndKind) {
    const uint8_t number = 3, kind = 5;
    PlayerSync::WriteStatus(&number, 15, 1, 0);
    PlayerSync::WriteStatus(&kind, 8, 1, 0);
    TRoot* screen = ResultVS::Create(m_root, nullptr);
    EXPECT_EQ(screen->GetInfo().number, 4);
    EXPECT_EQ(screen->GetInfo().kind, 5);
    EXPECT_EQ(screen->GetInfo().flagA, 1);
    EXPECT_EQ(screen->GetInfo().flagB, 1);
    EXPECT_EQ(screen->GetInfo().flagC, 0);
    EXPECT_FLOAT_EQ(screen->GetInfo().skipTime, 180.0f);
    EXPECT_FLOAT_EQ(screen->GetInfo().endTime, 420.0f);
    // Status byte 15 at 8 makes number 9: refused.
    const uint8_t last = 8;
    PlayerSync::WriteStatus(&last, 15, 1, 0);
    TRoot* bad = ResultVS::Create(m_root, nullptr);
    SetUpFrames(bad);
    EXPECT_TRUE(Finished(bad));
}

TEST_F(ResultVsScreen, BandsOnlyInScreenModeOne) {
    const VsInfo info = {0, 0, 1, 0, 0, 180.0f, 600.0f};
    TRoot* screen = ResultVS::Create(m_root, &info);
    ASSERT_TRUE(SetUpFrames(screen));
    const int32_t oldMode = ScreenModeGet();
    int32_t packets[2] = {0, 0};
    for (int32_t mode : {7, 1}) {
        ScreenModeChange(mode);
        EXPECT_EQ(ScreenModeGet(), mode);
        const int32_t before = m_context->PacketCount();
        screen->Draw();
        packets[mode == 1 ? 1 : 0] = m_context->PacketCount() - before;
    }
    ScreenModeChange(oldMode);
    EXPECT_EQ(packets[1] - packets[0], 1) << "one list of two bands";
}

// The caption of each stage's battle names that stage (the ship's read AIRPORT).
TEST(ResultVsCaption, EveryStagesItemNamesItsStage) {
    for (int32_t stage = 0; stage < 8; ++stage) {
        EXPECT_EQ(ResultVsItemText(ResultVS::kBankTable.kindItems[stage]), SAMPLE_STAGE_NAMES[stage])
            << "stage " << stage;
    }
    EXPECT_EQ(ResultVsItemText(ResultVS::kBankTable.kindItems[7]), "SHIP");
}

}  // namespace
