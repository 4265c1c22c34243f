// A normal run of the game on the sample data set, as an operator switches
// the cabinet on and leaves it: power-on and a whole attract cycle (the
// information pages, the title, the demonstration's set-up, the game
// explanation, the ranking), until the cycle comes round to its first
// screen again. Every line the game
// prints is one of the informational lines listed here; a warning or an
// error line of any kind fails.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/framework/entry/game_flow_entry.h"

namespace {

// The lines of a normal run, each with why it is printed. A line of the
// debug output carries its 9-character channel prefix ("00000000/").
struct AllowedLine {
    const char* start;  // the line, or its start where `prefix` is set
    bool prefix;
};
constexpr AllowedLine kAllowed[] = {
    // The traces the test asks for (GAME_TRACE_FLOW=1).
    {"flow: ", true},
    {"sound: ", true},
    // The application object's start and end.
    {"MyApp::Initialize()", false},
    {"MyApp::Finalize()", false},
    // The window's GL context released at the end.
    {"Release Context", false},
    // A display without video-mode switching (the test's X server): the
    // game opens a window of the mode's size instead.
    {"Change Resolution[", true},
    // The graphics buffers and the file devices made at start-up.
    {"Buffer::Create ", true},
    {"bufferini ", true},
    {"assigned: ", true},
    // Power-on prints the settings it runs with; the versus and the story
    // difficulty share the label DIFFICULTY.
    {"DIFFICULTY ........ ", true},
    {"MATCHCOUNT ........ ", true},
    {"MISSIONPOINT ...... ", true},
    {"MAXMISSIONPOINT ... ", true},
    {"ADVERSOUND ........ ", true},
    {"CABINETID  ........ ", true},
    // The sample set's pad assignment loaded.
    {"PAD ASSIGN SUCCESS", false},
    // The scene's load list names each companion bank it adds (a debug line
    // of the warning level by design): the demonstration's scene.
    {"Additional ", true},
};

bool IsAllowed(std::string line) {
    if (line.size() > 9 && line[8] == '/') line.erase(0, 9);
    for (const AllowedLine& a : kAllowed) {
        if (a.prefix ? line.rfind(a.start, 0) == 0 : line == a.start) return true;
    }
    return false;
}

using NormalRun = GameFlowEntry;

// ms for one attract cycle after power-on, under load.
constexpr int kCycleWait = 600000;

TEST_F(NormalRun, PowerOnAndAWholeAttractCyclePrintNoWarning) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir state;
    ASSERT_TRUE(MakeSampleData(state));
    // The 640 x 480 monitor: the cycle's demonstration and explanation run
    // their frames sooner than on the wide screen.
    std::ofstream(state.File("dipsw")) << "0x00\n";
    GameProcess process(game, {}, FlowEnvironment(server, state, ""), uid_t(-1), WorkingDir(state));
    ASSERT_TRUE(process.ReadUntil("flow: attract 0\n", kPowerOnWait)) << process.Output();
    const size_t first = process.Output().find("flow: attract 0\n") + 1;
    // One cycle of information pages, title, ranking, demonstration and
    // explanation; the bound holds under load.
    ASSERT_TRUE(process.ReadUntil("flow: attract 0\n", kCycleWait, first)) << process.Output();
    ASSERT_EQ(kill(process.Pid(), SIGTERM), 0);
    ExpectOrderlyEnd(process, "after SIGTERM");
    std::istringstream lines(process.Output());
    std::string line, unexpected;
    while (std::getline(lines, line)) {
        if (!IsAllowed(line)) unexpected += line + "\n";
    }
    EXPECT_EQ(unexpected, "") << "lines beyond the informational ones";
}

}  // namespace
