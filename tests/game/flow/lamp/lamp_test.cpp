// The cabinet lamps: each pattern's LED mask and panel frame by frame from
// the board's output word, restarts, the clock that ignores the frame step,
// the link-win counter, and end to end through the board path to the
// simulated JVS board's outputs.
#include "game/flow/lamp/lamp.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/io/board.h"
#include "framework/core/frame_timer.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/sim_cabinet.h"

namespace {

int32_t Leds(uint32_t word) { return int32_t(word >> BOARD_OUT_LED_SHIFT) & 63; }
int32_t Panel(uint32_t word) { return (word & BOARD_OUT_PANEL) != 0 ? 1 : 0; }

class LampTest : public ::testing::Test {
protected:
    void SetUp() override {
        CBoard::Create();
        LampModuleCreate();
    }
    void TearDown() override {
        LampModuleDestroy();
        CBoard::Finalize();
    }
    // The LED masks (and panels) of the next frames.
    static std::vector<int32_t> LedFrames(int n, std::vector<int32_t>* panels = nullptr) {
        std::vector<int32_t> masks;
        for (int i = 0; i < n; ++i) {
            LampUpdate();
            masks.push_back(Leds(CBoard::GetOutputs()));
            if (panels != nullptr) panels->push_back(Panel(CBoard::GetOutputs()));
        }
        return masks;
    }
    using Masks = std::vector<int32_t>;
};

TEST_F(LampTest, TheRisingSweepWalksAGroupOfThreeAndRestartsOnReselect) {
    LampSetPattern(2);
    const Masks sweep = {0, 0, 0, 1, 3, 7, 14, 28, 56, 48, 32, 0};
    EXPECT_EQ(LedFrames(12), sweep);
    EXPECT_EQ(LedFrames(12), Masks(12, 0));  // dark until the next restart
    EXPECT_EQ(LedFrames(12), sweep);         // frame 24
    LedFrames(5);
    LampSetPattern(2);  // the same pattern again restarts clock and sweep
    EXPECT_EQ(LedFrames(12), sweep);
    LampSetPattern(3);
    EXPECT_EQ(LedFrames(12), (Masks{0, 0, 0, 0, 0, 32, 48, 56, 28, 14, 7, 3}));
}

TEST_F(LampTest, BackAndForthSweepAlternatesEveryTwentyFourFrames) {
    LampSetPattern(8);
    const Masks frames = LedFrames(48);
    EXPECT_EQ(Masks(frames.begin() + 5, frames.begin() + 13), (Masks{32, 48, 56, 28, 14, 7, 3, 1}));
    EXPECT_EQ(Masks(frames.begin() + 13, frames.begin() + 24), Masks(11, 0));
    EXPECT_EQ(Masks(frames.begin() + 24, frames.begin() + 35),
              (Masks{0, 0, 0, 1, 3, 7, 14, 28, 56, 48, 32}));
}

TEST_F(LampTest, BlinksFixedMasksAndThePanel) {
    struct Case {
        int32_t pattern, frame;  // the state after frame+1 updates
        int32_t leds, panel;
    } cases[] = {
        {0, 0, 0, 0},    {1, 0, 63, 1},  {4, 29, 0, 0},   {4, 30, 63, 0}, {5, 14, 0, 0},
        {5, 15, 63, 0},  {5, 30, 0, 0},  {6, 5, 63, 0},   {6, 10, 0, 0},  {7, 3, 63, 0},
        {9, 29, 0, 0},   {9, 30, 0, 1},  {10, 7, 0, 1},   {11, 0, 62, 0}, {12, 0, 60, 0},
        {13, 0, 56, 0},  {14, 0, 48, 0}, {15, 0, 32, 0},  {16, 0, 0, 0},  {17, 29, 0, 1},
        {17, 30, 63, 0}, {17, 60, 0, 1}, {18, 15, 63, 0}, {19, 4, 0, 1},  {19, 5, 63, 0},
    };
    for (const Case& c : cases) {
        CBoard::SetOutputs(BOARD_OUT_LEDS | BOARD_OUT_PANEL);
        LampSetPattern(c.pattern);
        std::vector<int32_t> panels;
        const Masks masks = LedFrames(c.frame + 1, &panels);
        EXPECT_EQ(masks.back(), c.leds) << "pattern " << c.pattern << " frame " << c.frame;
        EXPECT_EQ(panels.back(), c.panel) << "pattern " << c.pattern << " frame " << c.frame;
    }
}

TEST_F(LampTest, NothingIsWrittenAbovePatternNineteen) {
    CBoard::SetOutputs(BOARD_OUT_PANEL | (5u << BOARD_OUT_LED_SHIFT) | BOARD_OUT_START_LAMP);
    LampSetPattern(20);
    LedFrames(3);
    EXPECT_EQ(CBoard::GetOutputs(),
              BOARD_OUT_PANEL | (5u << BOARD_OUT_LED_SHIFT) | BOARD_OUT_START_LAMP);
    LampSetPattern(10);  // other output bits are kept
    LedFrames(1);
    EXPECT_EQ(CBoard::GetOutputs(), BOARD_OUT_PANEL | BOARD_OUT_START_LAMP);
    LampReset();
    EXPECT_EQ(LampGetPattern(), 0);
}

TEST_F(LampTest, TheClockCountsFramesNotTheFrameStep) {
    CFrameTimer::SetGameRate();
    CFrameTimer::Pause();
    CFrameTimer::SetPausedStep(3.0f);
    LampSetPattern(17);
    std::vector<int32_t> panels;
    LedFrames(31, &panels);
    EXPECT_EQ(panels[29], 1);
    EXPECT_EQ(panels[30], 0);
    CFrameTimer::Destroy();
}

class PlayCounterTest : public FlowTest {};

TEST_F(PlayCounterTest, OnlyMatchesWonInALinkBattleCount) {
    PlayCounterReset();
    PlayCounterCountWin();
    EXPECT_EQ(PlayCounterGetOutcomeWins(), 0);  // status byte 6 is 0
    GameDataSetStatus(GAME_STATUS_LINK_BATTLE, 1);
    for (int i = 0; i < 3; ++i) PlayCounterCountWin();
    EXPECT_EQ(PlayCounterGetOutcomeWins(), 3);
    PlayCounterResetOutcomeWins();
    EXPECT_EQ(PlayCounterGetOutcomeWins(), 0);
    PlayerSync::Destroy();
    PlayCounterCountWin();  // no block: nothing
    EXPECT_EQ(PlayCounterGetOutcomeWins(), 0);
}

// Through the board path: each frame the lamps, the outputs to the I/O board
// and one poll, as the game's frame runs them.
class LampBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_cabinet.Start();
        LampModuleCreate();
    }
    void TearDown() override {
        LampModuleDestroy();
        m_cabinet.Stop();
    }
    // The simulated board's received output word after each frame.
    std::vector<uint32_t> Frames(int n) {
        std::vector<uint32_t> words;
        for (int i = 0; i < n; ++i) {
            LampUpdate();
            CBoard::UpdateOutputs();
            m_cabinet.Poll();
            words.push_back(m_cabinet.m_node.OutputWord());
        }
        return words;
    }
    SimCabinet m_cabinet;
};

TEST_F(LampBoardTest, TheJvsBoardReceivesTheMasksAndThePanel) {
    LampSetPattern(2);
    std::vector<int32_t> leds, panels;
    for (uint32_t w : Frames(12)) {
        leds.push_back(Leds(w));
        panels.push_back(Panel(w));
    }
    EXPECT_EQ(leds, (std::vector<int32_t>{0, 0, 0, 1, 3, 7, 14, 28, 56, 48, 32, 0}));
    EXPECT_EQ(panels, std::vector<int32_t>(12, 0));

    LampSetPattern(17);
    const std::vector<uint32_t> words = Frames(61);
    for (int frame : {0, 29, 60}) {
        EXPECT_EQ(Leds(words[frame]), 0) << frame;
        EXPECT_EQ(Panel(words[frame]), 1) << frame;
    }
    for (int frame : {30, 59}) {
        EXPECT_EQ(Leds(words[frame]), 63) << frame;
        EXPECT_EQ(Panel(words[frame]), 0) << frame;
    }
    // Nothing but bits 9 to 15 comes from the lamps.
    for (uint32_t w : words) EXPECT_EQ(w & ~(BOARD_OUT_LEDS | BOARD_OUT_PANEL), 0u);
}

}  // namespace
