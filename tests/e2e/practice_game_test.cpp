// A coined story game on the sample data set that takes the practice. The
// gun stays off the screen, so no select moves its cursor: the mode select's
// starts on story (the dearer mode, once two coins are in), the character
// select's on the first portrait and the practice select's on the practice.
// A script counts frames and cannot wait for a screen: the coins come first,
// the trigger (which confirms whatever cursor stands) only once they are all
// in; until then the selects' time limits would confirm the same cursors.
// START comes once every 12 x 21 frames: it skips the tutorial of the first
// game, stops the practice's opening event (which has no scene on the sample
// data) and, the next time, quits the practice while its lessons run, so the
// press that quits comes a few seconds after the previous one and after the
// first lesson's instruction has come up.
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

TEST_F(PracticeGame, PracticeChosenAtThePracticeSelectShowsTheFirstLessonAndStartQuitsToTheOutline) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    // Display mode 1 (640 x 480): nothing here depends on the mode, and the
    // software renderer fills a third of the pixels of 1280 x 768.
    ASSERT_TRUE(MakeStateAfterWarning(state, "0"));
    {
        std::ofstream script(state.File("script"));
        // A coin every 30 blocks of 21 frames at first, five in all, so that
        // two credits are in however many frames power-on and the attract
        // cycle take: START pays versus, and story is payable (a coin that
        // makes it so moves the mode select's cursor onto it). Only then the
        // trigger, off the screen: it confirms each select's cursor as it
        // stands.
        for (int i = 0; i < 3000; ++i) {
            if (i % 30 == 0 && i < 150) script << "1 offscreen coin1\n";
            script << "10 offscreen\n" << (i % 12 == 0 ? "1 offscreen start\n" : "1 offscreen\n") << "10 offscreen\n";
            if (i >= 150) script << "1 offscreen trigger\n";
        }
    }
    GameProcess process(game, {}, UnshadedFlowEnvironment(server, state, state.File("script")), uid_t(-1),
                        WorkingDir(state));
    const auto begin = std::chrono::steady_clock::now();
    const auto left = [&begin] {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
        return std::max(kPracticeWait - int(spent.count()), 1000);
    };
    ASSERT_TRUE(process.ReadUntil("flow: game-main 4\n", kPracticeWait)) << process.Output();
    const size_t practice = process.Output().find("flow: game-main 4\n");
    // After the practice the sequence goes on to the stage outline.
    ASSERT_TRUE(process.ReadUntil("flow: sequence 5\n", left(), practice)) << process.Output();
    const std::string out = process.Output();
    const size_t outline = out.find("flow: sequence 5\n", practice);
    // The numbers of the trace lines of one kind between two places.
    const auto lines = [&out](const char* kind, size_t from, size_t end) {
        std::vector<int> numbers;
        const std::string prefix = std::string("flow: ") + kind + " ";
        for (size_t at = out.find(prefix, from); at < end; at = out.find(prefix, at + 1))
            numbers.push_back(std::atoi(out.c_str() + at + prefix.size()));
        return numbers;
    };
    // First game, mode select, character select, the practice, the outline.
    EXPECT_EQ(lines("sequence", 0, outline + 1), (std::vector<int>{1, 2, 3, 4, 5})) << out;
    // The first game's game main (mode 3), then the practice's (mode 4).
    EXPECT_EQ(lines("game-main", out.find("flow: mode 4\n"), outline), (std::vector<int>{3, 4})) << out;
    // The practice game main released play (11), play ran (12) and the
    // practice ended through its result (20, 23).
    const std::vector<int> states = lines("main", practice, outline);
    for (int s : {11, 12, 20, 23})
        EXPECT_NE(std::find(states.begin(), states.end(), s), states.end()) << "state " << s << "\n" << out;
    // Lesson 0's instruction came up first, then START quit the practice:
    // result 0, a failure through condition 12.
    const std::vector<int> lessons = lines("lesson", practice, outline);
    ASSERT_FALSE(lessons.empty()) << out;
    EXPECT_EQ(lessons.front(), 0) << out;
    EXPECT_EQ(lines("practice-result", practice, outline), (std::vector<int>{0})) << out;
    EXPECT_LT(out.find("flow: lesson 0\n", practice), out.find("flow: practice-result", practice)) << out;
    // The practice art (bank 324) came with the practice scene's banks.
    EXPECT_EQ(out.find("of bank 324"), std::string::npos) << out;
    EXPECT_EQ(out.find("[TPracticeTarget]"), std::string::npos) << "the practice art was not loaded\n" << out;
    ASSERT_EQ(kill(process.Pid(), SIGTERM), 0);
    ExpectOrderlyEnd(process, "after SIGTERM");
}

}  // namespace
