// The explanation's game: the play task runs a game main in explanation mode
// (with a stand-in set-up) held by the hold bit, reports ready once the stage
// stands, and only the go signal lets the game main on to release play,
// where the script starts.
#include "game/flow/game_exp/game_exp_play.h"

#include <algorithm>

#include "game/flow/game_exp/game_exp_ctrl.h"
#include "tests/game/flow/game_main/game_main_fixture.h"

namespace {

class GameExpPlayTest : public GameMainTest {
protected:
    void TearDown() override {
        // The script never runs here (no resources): the play task goes with its game main.
        if (m_play != nullptr) m_play->Kill();
        GameMainTest::TearDown();
    }
    // Frames until the condition holds (at most the limit); false when not.
    template <class Done>
    bool RunUntil(Done done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) {
            if (m_main != nullptr && m_main->GetStageStart() != nullptr) Finish(m_main->GetStageStart());
            Frame();
            if (m_main == nullptr) m_main = m_play->GetGameMain();
        }
        return done();
    }
    bool Has(uint32_t bit) const { return (m_play->GetStatusWord() & bit) != 0; }

    TAdvtsGameExpPlay* m_play = nullptr;
    AdvtsGameExpResources m_resources;
};

}  // namespace

TEST_F(GameExpPlayTest, TheGameMainWaitsHeldUntilTheGoSignalThenTheScriptStartsAtReleasePlay) {
    m_play = TAdvtsGameExpPlay::Create(m_root, &m_resources);
    ASSERT_TRUE(RunUntil([&] { return m_main != nullptr; }, 2));
    EXPECT_NE(m_main->GetStatusWord() & GAME_MAIN_HOLD, 0u) << "created held";

    ASSERT_TRUE(RunUntil([&] { return Has(ADVTS_EXP_READY); })) << "ready once the stage stands";
    EXPECT_NE(m_main->GetStatusWord() & GAME_MAIN_INTRO_END, 0u);
    // Without the go signal nothing moves on.
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(m_play->GetState(), 2);
    EXPECT_NE(m_main->GetStatusWord() & GAME_MAIN_HOLD, 0u);
    EXPECT_LT(m_main->GetStateValue(), TAdvtsGameExpPlay::kReleaseState);
    EXPECT_EQ(m_play->GetScript(), nullptr);
    States traced = Traced();
    EXPECT_NE(std::find(traced.begin(), traced.end(), 7), traced.end()) << "held in the stage's wait";
    EXPECT_EQ(std::find(traced.begin(), traced.end(), TAdvtsGameExpPlay::kReleaseState), traced.end());

    m_play->SetStatusWord(m_play->GetStatusWord() | ADVTS_EXP_GO);
    Frame();
    EXPECT_EQ(m_main->GetStatusWord() & GAME_MAIN_HOLD, 0u) << "go releases the hold";
    ASSERT_TRUE(RunUntil([&] { return m_play->GetScript() != nullptr; }));
    EXPECT_EQ(m_play->GetState(), 3);
    traced = Traced();
    ASSERT_GE(traced.size(), 2u);
    EXPECT_EQ(traced[traced.size() - 2], TAdvtsGameExpPlay::kReleaseState) << "the script starts at release play";
    EXPECT_EQ(traced.back(), GAME_MAIN_STATE_PLAY);
}
