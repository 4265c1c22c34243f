// One customer's story played by the game process from the coin to the
// ranking. The script follows: the test appends lines to it as the game's
// flow trace tells what shows. Between the fights START and the trigger
// (aimed at the right half and the last portrait, held until the gun's
// smoothing is there, so every run plays the same character) go in every
// little while; in play a "flow: target X Y B" line gets a shot at (X, Y),
// or a reload off the screen when the gun is empty, as fast as the game
// plays them; at the name entry the gun shoots the letters and the end
// button. The frames are unpaced, in the smaller display mode (640 x 480).
// The attract cycle that follows the name entry opens with the ranking of
// the player's character: its first place must show the entered name (read
// from the window by the letters' shapes), and that picture is left under
// the build tree as pictures/whole_story_ranking.png. The target trace
// also names the rival's car of the drive mission (123), which the shots
// blow up, and the enemy crowd's members (126); that mission still lasts to
// its time limit here (the script presses no pedal to move along the
// covers; the gun wins it in process) and the story goes on.
// When the name entry opens, the state directory is copied while the game
// stands still (SIGSTOP): the files a kill -9 at that moment leaves. After
// the story the game starts on that copy: it reaches the attract cycle
// without a complaint, and the rankings and the bookkeeping are as the kill
// left them (the story is counted when it ends, after the name entry).
// The flow's steps are printed with the time and the play frames so far.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/jvs_script.h"
#include "tests/framework/entry/game_flow_entry.h"
#include "tests/game/flow/whole_game/story_script_lines.h"
#include "tests/game/result/ranking/ranking_backup.h"
#include "tests/game/result/ranking/ranking_name_picture.h"
#include "tools/formats/name_entry_banks.h"

// Xlib after the rest: its macros clash with common names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kName = "KOR";
constexpr int kEndButton = 30;
// ms: power-on's shader build and the whole story (575 to 760 s at loads
// of 46 to 60), within the e2e program's CTest time-out; both scale with
// the sanitizers' slowdown.
constexpr int kStoryWait = 1500000;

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

// The game's window of the monitor setting (the DIP switches' file): the
// smaller display mode, 640 x 480, whose frames cost least.
struct StoryMode {
    const char* dip;
    int width, height;
    float entryScale;  // the name entry's layout: 1 for the wide screen
};
constexpr StoryMode kMode = {"0x00", 640, 480, 0.5f};

// Scripted lines laid out on the wide screen's 1280 x 768 window, with each
// aim moved to the same place on the mode's window (the screens are laid out
// on one 640 x 480 plane, stretched over the window).
std::string OnWindow(const StoryMode& mode, const std::string& lines) {
    static const std::regex aim("aim=([0-9]+),([0-9]+)");
    std::string out;
    auto at = lines.cbegin();
    for (std::sregex_iterator i(lines.begin(), lines.end(), aim), e; i != e; ++i) {
        out.append(at, (*i)[0].first);
        out += "aim=" + std::to_string(std::stoi((*i)[1]) * mode.width / 1280) + "," +
               std::to_string(std::stoi((*i)[2]) * mode.height / 768);
        at = (*i)[0].second;
    }
    out.append(at, lines.cend());
    return out;
}

// Window pixel of a name-entry button's centre.
std::string ButtonAim(const StoryMode& mode, int button) {
    const NameEntryRect r = NameEntryButtonRect(button, mode.entryScale);
    return "aim=" + std::to_string(int((r.x0 + r.x1) / 2)) + "," + std::to_string(int((r.y0 + r.y1) / 2));
}

// The lines that shoot each letter of the name, then the end button.
std::string NameShots(const StoryMode& mode, const char* name) {
    std::string lines = "30\n";
    const auto shoot = [&](int button) {
        const std::string aim = ButtonAim(mode, button);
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
bool PlayStory(GameProcess* process, const StoryMode& mode, const std::string& scriptPath, const char* name,
               Until until) {
    ScriptFeed feed(scriptPath);
    const std::string onScreen = OnWindow(mode, kStoryOnScreen);
    const std::string selectPoke = OnWindow(mode, kStorySelectPoke);
    const auto begin = Clock::now();
    size_t at = 0;
    bool attract = false, inPlay = false, naming = false;
    int targets = 0, seen = 0, nextFeed = 0;
    auto lastPoke = Clock::now(), lastTarget = Clock::now(), playBegin = Clock::now();
    // The frames a poke holds, and the wall time of a play frame so far.
    std::vector<JvsInputState> pokeLines;
    std::string error;
    EXPECT_TRUE(JvsParseScript(selectPoke, &pokeLines, &error, mode.width, mode.height)) << error;
    const int pokeFrames = int(pokeLines.size());
    int playFrames = 0;
    Clock::duration framePeriod{};
    while (Clock::now() - begin < std::chrono::milliseconds(kStoryWait) * TestSlowdown()) {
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
                playBegin = Clock::now(), playFrames = 0;
            } else if (std::sscanf(line.c_str(), "flow: target %d %d %d", &x, &y, &bullets) == 3) {
                if (x >= 0) lastTarget = Clock::now();
                // One target line a play frame: the game's pace.
                if (++playFrames >= 60) framePeriod = (Clock::now() - playBegin) / playFrames;
                if (!inPlay || naming) continue;
                seen += x >= 0 ? 1 : 0;
                // Lines go in as fast as the game plays them (one a frame).
                if (++targets < nextFeed) continue;
                if (bullets == 0) {
                    // Off the screen the fighter hides and reloads; back on it he
                    // steps out of his cover again.
                    feed.Add("1 offscreen trigger\n10 offscreen\n1 " + onScreen + "\n");
                    nextFeed = targets + 12;
                } else if (x >= 0) {
                    // The trace names window pixels of the mode.
                    const std::string aim = "aim=" + std::to_string(x) + "," + std::to_string(y);
                    feed.Add("1 " + aim + " trigger\n1 " + aim + "\n");
                    nextFeed = targets + 2;
                }
            } else if (line == "flow: name-entry 0") {
                naming = true;
                if (name != nullptr) feed.Add(NameShots(mode, name));
            }
        }
        // Between the fights: START, then the trigger at the selects' choice;
        // in play without a rival in sight (the tutorial, the events) START.
        // The pokes come by the clock: fed faster than the game plays them,
        // they would pile up in the script and every later shot reach the
        // game that much late. So a poke waits at least twice the time the
        // game took for its frames in the last play (a slow build or a loaded
        // machine plays fewer frames a second).
        const auto now = Clock::now();
        const auto pace = std::max(std::chrono::milliseconds(400) * TestSlowdown(),
                                   std::chrono::duration_cast<std::chrono::milliseconds>(2 * pokeFrames * framePeriod));
        if (attract && !naming && now - lastPoke > pace) {
            if (!inPlay) {
                feed.Add(selectPoke);
            } else if (now - lastTarget > std::chrono::seconds(2) * TestSlowdown()) {
                feed.Add("1 " + onScreen + " start\n1\n");
            }
            lastPoke = now;
        }
    }
    return false;
}

// The script a story starts with: two coins make story payable (its cursor
// moves onto it), four more pay continues should the player go down.
void WriteStoryScript(const StoryMode& mode, const std::string& path) {
    std::ofstream(path) << OnWindow(mode, "aim=830,630\n") << "1 coin1\n2\n1 coin1\n2\n1 coin1\n2\n1 coin1\n2\n"
                        << "1 coin1\n2\n1 coin1\nfollow\n";
}

// The game window's pixels; empty when it cannot be read.
RankingPicture WindowPicture(Display* display, Window window, const StoryMode& mode) {
    RankingPicture p;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(mode.width), unsigned(mode.height), AllPlanes, ZPixmap);
    if (image == nullptr) return p;
    p.width = mode.width, p.height = mode.height;
    p.pixels.resize(size_t(p.width) * size_t(p.height));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.pixels[size_t(y) * size_t(p.width) + size_t(x)] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return p;
}

long long SecondsSince(Clock::time_point begin) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - begin).count());
}

// The bookkeeping record's copies in SRAM.
BackupRecordDesc BookkeepingPairEntry(int which) {
    BackupRecordDesc d{&AmBackupSramDevice, which == 0 ? 0xC000u : 0xC400u, sizeof(BookkeepingRecord), 1, 1, {}};
    std::memcpy(d.idText, BACKUP_GAME_ID, std::strlen(BACKUP_GAME_ID));
    return d;
}
const BackupRecordDesc kBookkeepingPair[2] = {BookkeepingPairEntry(0), BookkeepingPairEntry(1)};

// The ranking and bookkeeping records of a state directory as the board
// reads them (0 when read, else the reader's error).
struct StoredRecords {
    int rankingRead = -1, bookkeepingRead = -1;
    RankingRecord ranking{};
    BookkeepingRecord bookkeeping{};
};

StoredRecords ReadStoredRecords(const std::string& stateDir) {
    StoredRecords r;
    const char* old = std::getenv("GAME_STATE_DIR");
    const std::string saved = old != nullptr ? old : "";
    setenv("GAME_STATE_DIR", stateDir.c_str(), 1);
    if (RankingBackup::PowerOn() == 1) {
        r.rankingRead = amBackupRecordRead(kRankingPair, &r.ranking);
        r.bookkeepingRead = amBackupRecordRead(kBookkeepingPair, &r.bookkeeping);
    }
    RankingBackup::PowerOff();
    if (old != nullptr) {
        setenv("GAME_STATE_DIR", saved.c_str(), 1);
    } else {
        unsetenv("GAME_STATE_DIR");
    }
    return r;
}

// Whether an entry holds the name as the name entry writes it.
bool Named(const SRankEntry& e, const char* name) { return std::memcmp(e.m_Name, name, 3) == 0 && e.m_Name[3] == ' '; }

// Where the ranking holds the name: "time N" or "row R place N", or "".
std::string NamePlaces(const RankingRecord& r, const char* name) {
    std::string places;
    for (int i = 0; i < 10; ++i)
        if (Named(r.timeTable[i], name)) places += " time " + std::to_string(i);
    for (int row = 0; row < 6; ++row)
        for (int i = 0; i < 3; ++i)
            if (Named(r.rows[row].entries[i], name)) places += " row " + std::to_string(row) + " place " + std::to_string(i);
    return places;
}

// A copy of the state directory (its sample data linked, not copied), as a
// kill -9 leaves it at this moment: taken while the game is stopped.
void CopyStoppedState(pid_t game, const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    ASSERT_EQ(kill(game, SIGSTOP), 0);
    std::error_code error;
    fs::create_directories(to, error);
    for (const fs::directory_entry& e : fs::directory_iterator(from, error)) {
        const fs::path target = fs::path(to) / e.path().filename();
        if (e.path().filename() == "fs") {
            fs::create_directory_symlink(e.path(), target, error);
        } else if (e.path().filename() != "script") {
            fs::copy(e.path(), target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        }
        if (error) break;
    }
    ASSERT_EQ(kill(game, SIGCONT), 0);
    ASSERT_FALSE(error) << error.message();
}

class WholeGame : public GameFlowEntry {
protected:
    PrivateXServer server;
    TempDir state, killed;
};

TEST_F(WholeGame, OneStoryFromTheCoinToTheRankingWithTheEnteredName) {
    const StoryMode mode = kMode;
    REQUIRE_PRIVATE_X(server);
    ASSERT_TRUE(MakeSampleData(state));
    std::ofstream(state.File("dipsw")) << mode.dip << "\n";
    const std::string script = state.File("script");
    WriteStoryScript(mode, script);
    const auto begin = Clock::now();
    // The play reads no pixel but the ranking's after the name entry: unpaced frames.
    GameProcess process(game, {}, FlowEnvironment(server, state, script), uid_t(-1), WorkingDir(state));
    bool named = false;
    const bool ranked = PlayStory(&process, mode, script, kName, [&](const std::string& line) {
        if (line == "flow: name-entry 0" && !named) CopyStoppedState(process.Pid(), state.Path(), killed.Path());
        named = named || line == "flow: name-entry 0";
        return named && line == "flow: attract 5";
    });
    std::printf("whole story: %lld s\n", SecondsSince(begin));
    ASSERT_TRUE(ranked) << process.Output();
    EXPECT_EQ(process.Output().find("cannot read"), std::string::npos) << process.Output();
    // The attract cycle opens with the ranking of the player's character:
    // its first place shows the entered name. The picture is read while the
    // game stands still, and left under the build tree.
    const Window window = FindGameWindow(server.Get());
    ASSERT_NE(window, Window(0));
    std::string fault = "no picture";
    const size_t from = process.Output().size();
    const auto shown = Clock::now();
    while (!fault.empty() && process.Output().find("flow: mode 3", from) == std::string::npos &&
           Clock::now() - shown < std::chrono::seconds(120) * TestSlowdown()) {
        process.ReadFor(100);
        ASSERT_EQ(kill(process.Pid(), SIGSTOP), 0);
        const RankingPicture seen = WindowPicture(server.Get(), window, mode);
        fault = seen.pixels.empty() ? "the window cannot be read" : RankingNamePicture::FirstPlaceNameFault(seen, kName);
        if (fault.empty()) {
            const std::string pictures = ToolPath("") + "../pictures";
            std::filesystem::create_directories(pictures);
            const std::string file = pictures + "/whole_story_ranking.png";
            GameProcess shot(ToolPath("gallery_shot"),
                             {server.Name(), file, std::to_string(mode.width), std::to_string(mode.height)},
                             Environment(false, state.Path()));
            int status = 0;
            EXPECT_TRUE(shot.Wait(kWait, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0) << shot.Output();
            std::printf("the ranking after the story: %s\n", file.c_str());
        }
        ASSERT_EQ(kill(process.Pid(), SIGCONT), 0);
    }
    std::printf("the ranking's name shown after: %lld s\n", SecondsSince(shown));
    EXPECT_EQ(fault, "") << "the ranking after the story";
    ASSERT_EQ(kill(process.Pid(), SIGTERM), 0);
    ExpectOrderlyEnd(process, "after SIGTERM");
    const StoredRecords stored = ReadStoredRecords(state.Path());
    ASSERT_EQ(stored.rankingRead, 0);
    ASSERT_EQ(stored.bookkeepingRead, 0);
    EXPECT_NE(NamePlaces(stored.ranking, kName), "") << "the entered name is saved";
    std::printf("the name's places:%s; story games counted: %u\n", NamePlaces(stored.ranking, kName).c_str(),
                stored.bookkeeping.games[0]);

    // The state as a kill -9 during the name entry leaves it: the game
    // starts on it cleanly, and keeps its rankings and bookkeeping.
    const StoredRecords before = ReadStoredRecords(killed.Path());
    ASSERT_EQ(before.rankingRead, 0);
    ASSERT_EQ(before.bookkeepingRead, 0);
    EXPECT_EQ(NamePlaces(before.ranking, kName), "") << "not yet confirmed";
    EXPECT_LT(before.bookkeeping.games[0], stored.bookkeeping.games[0]) << "the story is counted when it ends";
    const auto restart = Clock::now();
    GameProcess again(game, {}, UnshadedFlowEnvironment(server, killed.Path(), ""), uid_t(-1),
                      killed.Path() + "/game");
    ASSERT_TRUE(again.ReadUntil("flow: mode 3\n", kPowerOnWait)) << again.Output();
    again.ReadFor(2000);
    std::printf("restart after the kill to the attract cycle: %lld s\n", SecondsSince(restart));
    ASSERT_EQ(kill(again.Pid(), SIGTERM), 0);
    ExpectOrderlyEnd(again, "after SIGTERM");
    for (const char* complaint : {"could not be read", "cannot read", "rror"})
        EXPECT_EQ(again.Output().find(complaint), std::string::npos) << complaint << "\n" << again.Output();
    const StoredRecords after = ReadStoredRecords(killed.Path());
    ASSERT_EQ(after.rankingRead, 0);
    ASSERT_EQ(after.bookkeepingRead, 0);
    EXPECT_EQ(std::memcmp(&after.ranking, &before.ranking, sizeof after.ranking), 0) << "the rankings";
    // The bookkeeping as it stood, but for the power-on time, which goes on.
    const auto counts = [](const BookkeepingRecord& r) {
        return std::string(reinterpret_cast<const char*>(&r.games), sizeof r - offsetof(BookkeepingRecord, games));
    };
    EXPECT_EQ(counts(after.bookkeeping), counts(before.bookkeeping)) << "the bookkeeping";
    EXPECT_GE(after.bookkeeping.uptime, before.bookkeeping.uptime);
    std::printf("bookkeeping at the kill: story games %u, power-on time %llu s; after the restart %llu s\n",
                before.bookkeeping.games[0], static_cast<unsigned long long>(before.bookkeeping.uptime / 1000),
                static_cast<unsigned long long>(after.bookkeeping.uptime / 1000));
}

}  // namespace
