// A scripted duel, headless, on the sample test stage: player 0's scripted
// gun against a computer rival. Both fire and take damage until one side's
// life reaches 0 and it plays its defeat to result word 2; a second run in
// the same process agrees frame by frame.
#include <gtest/gtest.h>

#include "tests/engine/game_frame_fixture.h"
#include "tests/support/duel_rig.h"
#include "tests/support/stage_set_up.h"

namespace {

constexpr int32_t kFrameLimit = 6000;

class ZpDuel : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    ZpDuel() { m_unshaded = true; }
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_stage.Install();
        DuelRig::HoldBanks(true);
        ASSERT_FLOAT_EQ(CFrameTimer::GetStep(), 1.0f);
    }
    void TearDown() override {
        DuelRig::HoldBanks(false);
        m_stage.Remove();
        GameFrameTest::TearDown();
    }
    DuelOutcome Duel() {
        DuelRig rig(m_stage.Get());
        EXPECT_TRUE(rig.Ready());
        if (!rig.Ready()) return {};
        return rig.Run(kFrameLimit);
    }

    StageSetUp m_stage;
};

TEST_F(ZpDuel, EndsInADefeatTheSameWayEveryRun) {
    const DuelOutcome first = Duel();
    first.Print();
    ASSERT_GE(first.loser, 0) << "nobody lost in " << kFrameLimit << " frames";
    EXPECT_EQ(first.result[first.loser], 2) << "the defeat played to its end";
    for (int32_t side = 0; side < 2; ++side) {
        EXPECT_GT(first.fired[side], 0) << "side " << side << " fired";
        EXPECT_LT(first.lowestLife[side], first.startLife[side])
            << "side " << side << " took damage";
    }
    EXPECT_GT(first.hits[1 - first.loser], 0);

    const DuelOutcome second = Duel();
    for (size_t n = 0; n < first.frames.size() && n < second.frames.size(); ++n) {
        ASSERT_EQ(second.frames[n], first.frames[n]) << "frame " << n;
    }
    ASSERT_EQ(second.frames.size(), first.frames.size());
    EXPECT_EQ(second.loser, first.loser);
    EXPECT_EQ(second.lossFrame, first.lossFrame);
    EXPECT_EQ(second.fired[0], first.fired[0]);
    EXPECT_EQ(second.hits[1], first.hits[1]);
}

}  // namespace
