// A customer's first game, the gun tutorial, played by the game process as a
// player plays it, without START: the coins and START at the title, then the
// gun resting in the middle of the screen, and what each lesson asks for as
// its lines show it (the flow trace's "flow: tutorial L P", lesson and phase):
// the trigger pulled at the pixel the target trace names while a lesson
// teaches shooting (or at the middle, where the player rests the gun, when
// nothing is traced), the gun off the screen while Hide asks for it, a pedal
// while a lesson asks for one. The script follows: lines are appended as
// the trace arrives, so the player answers late, as a person does. The
// tutorial must go through every lesson from Kamae01 to End in order, each
// within its patience's time, and the game then goes on to the mode select
// by itself: a lesson that waits for something the player cannot give
// stalls until the whole tutorial's 18000 frames run out. Display modes 1
// and 7 (the shots' and the auto-aim's pixels cover other angles there),
// unpaced and unshaded frames; the trace's target lines count the frames.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/framework/entry/game_flow_entry.h"

namespace {

using Clock = std::chrono::steady_clock;

// Lessons of the tutorial (its lesson machine's ids).
constexpr int kKamae01 = 6, kHide = 7, kRightPedal = 8, kBikkuri = 12, kCounterShot = 15, kEnd = 16;
// Frames a lesson may take: its patience (Zoom's 1800) and what follows it.
constexpr int kLessonFrames = 2700;
// ms: power-on (its shader build with an empty cache) and the tutorial.
constexpr int kTutorialWait = 1200000;

class PlayerNeverWaits : public GameFlowEntry {
protected:
    void Add(const std::string& lines) {
        m_script << lines;
        m_script.flush();
    }
    // The tutorial played through in the display mode of the DIP switches,
    // its window width x height.
    void PlayTheTutorial(const char* dip, int width, int height);
    std::ofstream m_script;
};

// What a player does in a lesson's phase: the trigger, the gun off the
// screen, pedal A or B.
struct Answer {
    bool shoot = false, offScreen = false;
    const char* pedal = nullptr;
};

Answer AnswerTo(int lesson, int phase) {
    Answer a;
    // Come out and shoot, shoot him again, the object, the zoom, the head
    // shot and the counter shot.
    a.shoot = lesson == kKamae01 || (lesson >= 10 && lesson <= 11) || (lesson >= 13 && lesson <= kCounterShot);
    // "POINT THE GUN OFF THE SCREEN" until he has hidden.
    a.offScreen = lesson == kHide && phase >= 1 && phase <= 2;
    // "PRESS A PEDAL": the right one to step on, the left to step back, then
    // the right one to dodge.
    if (lesson == kRightPedal && phase >= 2 && phase <= 3) a.pedal = "pedala";
    if (lesson == kBikkuri && phase >= 5 && phase <= 6) a.pedal = "pedalb";
    if (lesson == kCounterShot && phase >= 2 && phase <= 3) a.pedal = "pedala";
    return a;
}

void PlayerNeverWaits::PlayTheTutorial(const char* dip, int width, int height) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    ASSERT_TRUE(MakeStateAfterWarning(state, dip));
    const std::string middle = "aim=" + std::to_string(width / 2) + "," + std::to_string(height / 2);
    const std::string script = state.File("script");
    std::ofstream(script) << middle << "\nfollow\n";
    m_script.open(script, std::ios::app);
    GameProcess process(game, {}, UnshadedFlowEnvironment(server, state, script), uid_t(-1), WorkingDir(state));
    const auto begin = Clock::now();
    size_t at = 0;
    bool title = false, started = false, ended = false;
    int lesson = -1, phase = -1, frames = 0, lessonFrames = 0, fed = 0, answers = 0;
    std::vector<int> lessons;
    std::map<int, int> framesOf;
    std::string aim = middle;
    auto lastPoke = Clock::now();
    while (!ended && Clock::now() - begin < std::chrono::milliseconds(kTutorialWait) * TestSlowdown()) {
        process.ReadFor(5);
        const std::string& out = process.Output();
        for (size_t end = out.find('\n', at); end != std::string::npos && !ended; end = out.find('\n', at)) {
            const std::string line = out.substr(at, end - at);
            at = end + 1;
            int l = 0, p = 0, x = 0, y = 0, bullets = 0;
            if (line == "flow: attract 2") title = true;
            if (line == "flow: sequence 1") started = true;
            if (line == "flow: sequence 2") ended = true;
            if (std::sscanf(line.c_str(), "flow: tutorial %d %d", &l, &p) == 2) {
                if (l != lesson) {
                    if (lesson >= 0) framesOf[lesson] = lessonFrames;
                    lessons.push_back(l);
                    lessonFrames = 0;
                    std::printf("[%6lld ms, frame %d] lesson %d\n",
                                static_cast<long long>(
                                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count()),
                                frames, l);
                    std::fflush(stdout);
                }
                lesson = l, phase = p;
            } else if (std::sscanf(line.c_str(), "flow: target %d %d %d", &x, &y, &bullets) == 3 && lesson >= 0) {
                ++frames;
                ++lessonFrames;
                if (lesson < kKamae01 || frames < fed) continue;
                // One answer every other frame, as the trace comes.
                const Answer a = AnswerTo(lesson, phase);
                aim = a.shoot && x >= 0 ? "aim=" + std::to_string(x) + "," + std::to_string(y) : middle;
                std::string inputs = a.offScreen ? " offscreen" : "";
                if (a.pedal != nullptr) inputs += std::string(" ") + a.pedal;
                // The trigger on every third answer (answers come every other
                // frame: a count of frames by six met only one parity).
                if (a.shoot && !a.offScreen && ++answers % 3 == 0) inputs += " trigger";
                Add("1 " + aim + inputs + "\n1 " + aim + (a.offScreen ? " offscreen" : "") + "\n");
                fed = frames + 2;
            }
        }
        // Coins until the title shows, then START, until the game begins.
        // (START again only after a while, longer by the sanitizers' slowdown:
        // the press must not reach the tutorial, which it would skip.)
        if (!started && Clock::now() - lastPoke > std::chrono::milliseconds(title ? 3000 * TestSlowdown() : 500)) {
            Add(title ? "1 coin1\n2\n1 coin1\n2\n1 start\n2\n" : "1 coin1\n2\n");
            lastPoke = Clock::now();
        }
    }
    if (lesson >= 0) framesOf[lesson] = lessonFrames;
    std::printf("tutorial: %d play frames, lessons %s\n", frames, ::testing::PrintToString(lessons).c_str());
    ASSERT_TRUE(ended) << "the game did not go on to the mode select; stopped in lesson " << lesson << " phase "
                       << phase << "\n"
                       << process.Output().substr(process.Output().size() > 4000 ? process.Output().size() - 4000 : 0);
    // Every lesson from Kamae01 to End in order, none waiting past its time.
    std::vector<int> teaching;
    for (int l : lessons)
        if (l >= kKamae01) teaching.push_back(l);
    std::vector<int> expected;
    for (int l = kKamae01; l <= kEnd; ++l) expected.push_back(l);
    EXPECT_EQ(teaching, expected);
    for (const auto& [l, n] : framesOf) {
        if (l >= kKamae01) {
            EXPECT_LE(n, kLessonFrames) << "lesson " << l << " took " << n << " frames";
        }
    }
    ASSERT_EQ(kill(process.Pid(), SIGTERM), 0);
    ExpectOrderlyEnd(process, "after SIGTERM");
}

TEST_F(PlayerNeverWaits, TheTutorialsLessonsPlayedWithoutStartReachItsEnd) { PlayTheTutorial("0", 640, 480); }

// In the 1280 x 768 window Zoom's view used to narrow about the rival's
// pixel in the Game pass's 800 x 480 target and push him out of the window:
// no shot, the auto-aim's neither, struck his head, and the lesson waited in
// its phase 6 until the tutorial's time ran out.
TEST_F(PlayerNeverWaits, TheTutorialsLessonsPlayedWithoutStartReachItsEndInDisplayMode7) {
    PlayTheTutorial("0x60", 1280, 768);
}

}  // namespace
