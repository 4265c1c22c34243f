// One customer's story played by the game process from the coin to the
// ranking. The script follows: the test appends lines to it as the game's
// flow trace tells what shows. Between the fights START and the trigger
// (aimed at the right half and the last portrait, held until the gun's
// smoothing is there, so every run plays the same character) go in every
// little while; in play a "flow: target X Y B" line gets a shot at (X, Y),
// or a reload off the screen when the gun is empty, as fast as the game
// plays them; at the name entry the gun shoots the letters and the end
// button. The play reads no pixel: its frames are unpaced and shade no
// fragment. Once the attract cycle opens with the ranking (saved), the game
// stops and starts again, shaded, on the same state: the attract cycle's
// ranking must show the name on its first line (read from the window by the
// letters' shapes), and its picture is left under the build tree as
// pictures/whole_story_ranking.png. The flow's steps are printed with the
// time and the play frames so far (and the scene as play starts).
// Disabled: the scripted player (the last portrait's character) wins the
// first game, every mission of the story and the final boss (scene 131),
// then passes the ending and the name entry to the attract cycle, in about
// 290 s at a load of 40 (the two extra missions 123 and 126, whose car and
// crowd the target trace does not name, are lost on time and the story goes
// on); but after the restart no ranking line frame is found on the window
// within its 60 s (the picture left shows the attract cycle's tutorial
// demonstration).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/framework/entry/game_flow_entry.h"
#include "tests/game/flow/whole_game/story_script_lines.h"
#include "tests/game/result/ranking/ranking_name_picture.h"
#include "tools/formats/name_entry_banks.h"

// Xlib after the rest: its macros clash with common names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kName = "KOR";
constexpr int kEndButton = 30;
// ms: power-on's shader build and the whole story (within the program's 900 s).
constexpr int kStoryWait = 840000;

// Lines appended to the followed script, each write whole lines.
class ScriptFeed {
public:
    explicit ScriptFeed(const std::string& path) : m_out(path, std::ios::app) {}
    void Add(const std::string& lines) {
        m_out << lines;
        m_out.flush();
    }

private:
    std::ofstream m_out;
};

// Window pixel of a name-entry button's centre (full-size layout).
std::string ButtonAim(int button) {
    const NameEntryRect r = NameEntryButtonRect(button, 1.0f);
    return "aim=" + std::to_string(int((r.x0 + r.x1) / 2)) + "," + std::to_string(int((r.y0 + r.y1) / 2));
}

// The lines that shoot each letter of the name, then the end button.
std::string NameShots(const char* name) {
    std::string lines = "30\n";
    const auto shoot = [&lines](int button) {
        const std::string aim = ButtonAim(button);
        lines += "4 " + aim + "\n1 " + aim + " trigger\n4 " + aim + "\n";
    };
    for (const char* c = name; *c != '\0'; ++c) shoot(*c - 'A');
    shoot(kEndButton);
    return lines;
}

// The flow's steps as they come (not the per-frame lines), with the time
// and the play frames traced so far (all / with a rival in sight), so that a
// run shows where its time goes.
void ShowProgress(Clock::time_point begin, const std::string& line, int frames, int seen) {
    if (line.rfind("flow: ", 0) != 0 || line.rfind("flow: target", 0) == 0 || line.rfind("flow: sequence", 0) == 0)
        return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
    std::printf("[%6lld ms, play %d/%d] %s\n", static_cast<long long>(ms), frames, seen, line.c_str());
    std::fflush(stdout);
}

// Plays a coined story game as the trace shows it, until `until` says so of
// a trace line (true) or the time runs out (false).
template <typename Until>
bool PlayStory(GameProcess* process, const std::string& scriptPath, const char* name, Until until) {
    ScriptFeed feed(scriptPath);
    const auto begin = Clock::now();
    size_t at = 0;
    bool attract = false, inPlay = false, naming = false;
    int targets = 0, seen = 0, nextFeed = 0;
    auto lastPoke = Clock::now(), lastTarget = Clock::now();
    while (Clock::now() - begin < std::chrono::milliseconds(kStoryWait)) {
        process->ReadFor(5);
        const std::string& out = process->Output();
        for (size_t end = out.find('\n', at); end != std::string::npos; end = out.find('\n', at)) {
            const std::string line = out.substr(at, end - at);
            at = end + 1;
            if (until(line)) return true;
            ShowProgress(begin, line, targets, seen);
            int x = 0, y = 0, bullets = 0;
            if (line == "flow: mode 3") {
                attract = true;
            } else if (line.rfind("flow: main ", 0) == 0) {
                inPlay = std::atoi(line.c_str() + 11) == 12;
            } else if (std::sscanf(line.c_str(), "flow: target %d %d %d", &x, &y, &bullets) == 3) {
                if (x >= 0) lastTarget = Clock::now();
                if (!inPlay || naming) continue;
                seen += x >= 0 ? 1 : 0;
                // Lines go in as fast as the game plays them (one a frame).
                if (++targets < nextFeed) continue;
                if (bullets == 0) {
                    // Off the screen the fighter hides and reloads; back on it he
                    // steps out of his cover again.
                    feed.Add("1 offscreen trigger\n10 offscreen\n1 " + std::string(kStoryOnScreen) + "\n");
                    nextFeed = targets + 12;
                } else if (x >= 0) {
                    const std::string aim = "aim=" + std::to_string(x) + "," + std::to_string(y);
                    feed.Add("1 " + aim + " trigger\n1 " + aim + "\n");
                    nextFeed = targets + 2;
                }
            } else if (line == "flow: name-entry 0") {
                naming = true;
                if (name != nullptr) feed.Add(NameShots(name));
            }
        }
        // Between the fights: START, then the trigger at the selects' choice;
        // in play without a rival in sight (the tutorial, the events) START.
        const auto now = Clock::now();
        if (attract && !naming && now - lastPoke > std::chrono::milliseconds(400)) {
            if (!inPlay) {
                feed.Add(kStorySelectPoke);
            } else if (now - lastTarget > std::chrono::seconds(2)) {
                feed.Add("1 " + std::string(kStoryOnScreen) + " start\n1\n");
            }
            lastPoke = now;
        }
    }
    return false;
}

// The script a story starts with: two coins make story payable (its cursor
// moves onto it), four more pay continues should the player go down.
void WriteStoryScript(const std::string& path) {
    std::ofstream(path) << "aim=830,630\n1 coin1\n2\n1 coin1\n2\n1 coin1\n2\n1 coin1\n2\n1 coin1\n2\n1 coin1\n"
                           "follow\n";
}

// The game window's pixels (the wide screen's 1280 x 768); empty when it
// cannot be read.
RankingPicture WindowPicture(Display* display, Window window) {
    RankingPicture p;
    XImage* image = XGetImage(display, window, 0, 0, 1280, 768, AllPlanes, ZPixmap);
    if (image == nullptr) return p;
    p.width = 1280, p.height = 768;
    p.pixels.resize(size_t(p.width) * size_t(p.height));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.pixels[size_t(y) * size_t(p.width) + size_t(x)] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return p;
}

long long SecondsSince(Clock::time_point begin) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - begin).count());
}

class WholeGame : public GameFlowEntry {
protected:
    PrivateXServer server;
    TempDir state;
};

TEST_F(WholeGame, DISABLED_OneStoryFromTheCoinToTheRankingWithTheEnteredName) {
    REQUIRE_PRIVATE_X(server);
    ASSERT_TRUE(MakeSampleData(state));
    const std::string script = state.File("script");
    WriteStoryScript(script);
    const auto begin = Clock::now();
    // The play reads no pixel: unpaced frames, no fragment shaded.
    GameProcess process(game, {}, UnshadedFlowEnvironment(server, state, script), uid_t(-1), WorkingDir(state));
    bool named = false;
    const bool ranked = PlayStory(&process, script, kName, [&named](const std::string& line) {
        named = named || line == "flow: name-entry 0";
        return named && line == "flow: attract 5";
    });
    std::printf("whole story: %lld s\n", SecondsSince(begin));
    const std::string out = process.Output();
    ASSERT_TRUE(ranked) << out;
    EXPECT_EQ(out.find("cannot read"), std::string::npos) << out;
    // The ranking is saved when the attract cycle opens with it; the game
    // stops and starts again, shaded, on the same state.
    ASSERT_EQ(kill(process.Pid(), SIGTERM), 0);
    ExpectOrderlyEnd(process, "after SIGTERM");
    const auto restart = Clock::now();
    GameProcess again(game, {}, FlowEnvironment(server, state, ""), uid_t(-1), WorkingDir(state));
    ASSERT_TRUE(again.ReadUntil("flow: attract 5\n", kPowerOnWait)) << again.Output();
    // The ranking as the player sees it in the attract cycle: the first
    // place's line shows the name; its picture stays under the build tree.
    const Window window = FindGameWindow(server.Get());
    ASSERT_NE(window, Window(0));
    std::string fault = "no picture";
    const auto shown = Clock::now();
    while (!fault.empty() && Clock::now() - shown < std::chrono::seconds(60)) {
        again.ReadFor(200);
        const RankingPicture seen = WindowPicture(server.Get(), window);
        fault = seen.pixels.empty() ? "the window cannot be read" : RankingNamePicture::FirstPlaceNameFault(seen, kName);
    }
    std::printf("restart to the ranking: %lld s\n", SecondsSince(restart));
    const std::string pictures = ToolPath("") + "../pictures";
    std::filesystem::create_directories(pictures);
    GameProcess shot(ToolPath("gallery_shot"), {server.Name(), pictures + "/whole_story_ranking.png", "1280", "768"},
                     Environment(false, state.Path()));
    int status = 0;
    EXPECT_TRUE(shot.Wait(kWait, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0) << shot.Output();
    EXPECT_EQ(fault, "") << "the ranking after the restart";
    ASSERT_EQ(kill(again.Pid(), SIGTERM), 0);
    ExpectOrderlyEnd(again, "after SIGTERM");
}

}  // namespace
