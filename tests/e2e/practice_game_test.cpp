// A coined story game on the sample data set that takes the practice. The
// gun stays off the screen, so no select moves its cursor: the mode select's
// starts on story (the dearer mode, once two coins are in), the character
// select's on the first portrait and the practice select's on the practice.
// A script counts frames and cannot wait for a screen: the coins come first,
// the trigger (which confirms whatever cursor stands) only once they are all
// in; until then the selects' time limits would confirm the same cursors.
// START, pressed again and again, skips the tutorial of the first game.
// The practice game main (mode 4) comes to its play release (state 11) with
// the practice art loaded. On the sample data it stays there (the last
// lines before are the opening event's set-up with bank 228
// "mission_practice", which the sample set lacks), so lesson 0, START's quit
// and the outline are not reached end to end yet.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/framework/entry/game_flow_entry.h"

namespace {

class PracticeGame : public GameFlowEntry {
protected:
    // ms: power-on's shader build and the game up to the outline (within the
    // program's 900 s).
    static constexpr int kPracticeWait = 780000;
};

TEST_F(PracticeGame, PracticeChosenAtThePracticeSelectRunsThePracticeGameToItsPlayRelease) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    ASSERT_TRUE(MakeSampleData(state));
    {
        std::ofstream script(state.File("script"));
        // A coin every 21 x 30 frames at first, five in all, so that two
        // credits are in however many frames power-on and the attract cycle
        // take: START pays versus, and story is payable (a coin that makes it
        // so moves the mode select's cursor onto it). Only then the trigger,
        // off the screen: it confirms each select's cursor as it stands.
        for (int i = 0; i < 3000; ++i) {
            if (i % 30 == 0 && i < 150) script << "1 offscreen coin1\n";
            script << "10 offscreen\n1 offscreen start\n10 offscreen\n";
            if (i >= 150) script << "1 offscreen trigger\n";
        }
    }
    GameProcess process(game, {}, FlowEnvironment(server, state, state.File("script")), uid_t(-1),
                        WorkingDir(state));
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(process.ReadUntil("flow: game-main 4\n", kPracticeWait)) << process.Output();
    const size_t practice = process.Output().find("flow: game-main 4\n");
    const int left = kPracticeWait - int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - begin).count());
    // The practice game main releases play (state 11).
    ASSERT_TRUE(process.ReadUntil("flow: main 11\n", std::max(left, 1000), practice)) << process.Output();
    const std::string out = process.Output();
    const size_t end = out.find("flow: main 11\n", practice);
    // The numbers of the trace lines of one kind up to there.
    const auto lines = [&out, end](const char* kind, size_t from = 0) {
        std::vector<int> numbers;
        const std::string prefix = std::string("flow: ") + kind + " ";
        for (size_t at = out.find(prefix, from); at < end; at = out.find(prefix, at + 1))
            numbers.push_back(std::atoi(out.c_str() + at + prefix.size()));
        return numbers;
    };
    // First game, mode select, character select, then the practice.
    EXPECT_EQ(lines("sequence"), (std::vector<int>{1, 2, 3, 4})) << out;
    // The first game's game main (mode 3), then the practice's (mode 4).
    EXPECT_EQ(lines("game-main", out.find("flow: mode 4\n")), (std::vector<int>{3, 4})) << out;
    // The practice art (bank 324) came with the practice scene's banks.
    EXPECT_EQ(out.find("of bank 324"), std::string::npos) << out;
    EXPECT_EQ(out.find("[TPracticeTarget]"), std::string::npos) << "the practice art was not loaded\n" << out;
    ASSERT_EQ(kill(process.Pid(), SIGTERM), 0);
    ExpectOrderlyEnd(process, "after SIGTERM");
}

}  // namespace
