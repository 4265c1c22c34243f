// What a player hears of the game itself, recorded from OpenAL Soft's wave
// device: the game process on the sample data set with the flow trace, which
// names each sound as it starts ("sound: cue N", "sound: music N",
// "sound: line N"). Each traced line is stamped with how far the wave file had
// grown when it arrived, so a start is placed in the recording however fast
// the machine runs; the sample data gives every cue, music piece and voice
// line its own tone, which is looked for there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/framework/entry/game_flow_entry.h"
#include "tests/support/wave_device.h"
#include "tools/formats/sample_cue_sheets.h"
#include "tools/formats/sample_data.h"

namespace {

// A traced line and the wave file's length in bytes when it arrived.
struct HeardLine {
    std::string text;
    off_t bytes = 0;
};

// A sound start placed in the recording (seconds from its first sample).
struct HeardStart {
    std::string kind;  // "cue", "music" or "line"
    int32_t n = 0;
    double at = 0;
};

// The tone a start sounds at (the Japanese voice archive: the game's default).
double HeardFrequency(const HeardStart& s) {
    if (s.kind == "cue") return SampleCueFrequency(uint32_t(s.n));
    if (s.kind == "music") return SampleMusicFrequency(s.n);
    return SampleVoiceFrequency(s.n);
}

// The stamped line at or after `from` that starts with `text`, or -1.
int FindLine(const std::vector<HeardLine>& lines, const std::string& text, int from = 0) {
    for (int i = std::max(from, 0); i < int(lines.size()); ++i) {
        if (lines[size_t(i)].text.rfind(text, 0) == 0) return i;
    }
    return -1;
}

// How late a stamp may come after its line was printed (the test starved on
// a loaded machine; longer by the sanitizers' slowdown), and how late after
// its start a sound may be heard (the device's update and the stream's first
// buffers).
const double kHeardLag = 1.0 * TestSlowdown();
constexpr double kHeardLatency = 0.6;
// A cue at 0.05 a side under a fight's mix preset reaches about 0.04.
constexpr double kHeardLoud = 0.02;
// Hz: tones closer than this leak into each other's 100 ms windows.
constexpr double kHeardApart = 30.0;

class PlayerHears : public GameFlowEntry {
protected:
    // Runs the game on the wave device with the script until `done` holds for
    // the lines so far and the file's length (or the time runs out), then
    // ends it with SIGTERM. False when `done` never held.
    bool Record(const PrivateXServer& server, const std::string& script, const std::vector<std::string>& extra,
                const std::function<bool(const std::vector<HeardLine>&, off_t)>& done, int msec) {
        // The warning is not listened to: shown on an earlier run.
        if (!MakeSampleData(m_state) || !MarkWarningShown(m_state)) return false;
        m_wav = m_state.File("game.wav");
        std::vector<std::string> env = UnshadedFlowEnvironment(server, m_state, script);
        std::erase_if(env, [](const std::string& e) {
            return e.rfind("ALSOFT_DRIVERS=", 0) == 0 || e.rfind("ALSOFT_CONF=", 0) == 0 ||
                   e.rfind("GAME_UNPACED_FRAMES=", 0) == 0;
        });
        env.push_back("ALSOFT_CONF=" + WriteWaveDeviceConf(m_wav));
        for (const std::string& e : extra) env.push_back(e);
        GameProcess process(game, {}, env, uid_t(-1), WorkingDir(m_state));
        if (!process.Started()) return false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(msec);
        size_t scanned = 0;
        bool held = false;
        while (!held && std::chrono::steady_clock::now() < end) {
            process.ReadUntil("\n", 100, process.Output().size());
            struct stat info {};
            const off_t bytes = stat(m_wav.c_str(), &info) == 0 ? info.st_size : 0;
            const std::string& out = process.Output();
            for (size_t nl = out.find('\n', scanned); nl != std::string::npos; nl = out.find('\n', scanned)) {
                m_lines.push_back({out.substr(scanned, nl - scanned), bytes});
                scanned = nl + 1;
            }
            held = done(m_lines, bytes);
        }
        m_output = process.Output();
        if (kill(process.Pid(), SIGTERM) != 0) return false;
        ExpectOrderlyEnd(process, "after SIGTERM");
        m_output = process.Output();
        return held;
    }

    // The versus match of the state's settings is won with that many battles.
    bool SetMatchCount(int count) {
        GameProcess tool(ToolPath("make_link_state"), {"standalone", std::to_string(count)},
                         Environment(false, m_state.Path()));
        int status = 0;
        const bool ok = tool.Wait(kWait, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        EXPECT_TRUE(ok) << tool.Output();
        return ok;
    }

    // The recording and the traced starts placed in it.
    bool ReadRecording() {
        if (!ReadWaveFile(m_wav, &m_wave)) return false;
        for (const HeardLine& line : m_lines) {
            char kind[16] = {};
            int n = 0;
            if (std::sscanf(line.text.c_str(), "sound: %15[a-z] %d", kind, &n) != 2) continue;
            m_starts.push_back({kind, n, Seconds(line.bytes)});
        }
        return true;
    }

    // Where a length of the file lies in the recording (mono 16-bit samples).
    double Seconds(off_t bytes) const {
        return double(std::max<off_t>(bytes - off_t(m_wave.dataOffset), 0)) / 2.0 / m_wave.rate;
    }
    // Where the stamped line lies in the recording.
    double At(int line) const { return Seconds(m_lines[size_t(line)].bytes); }

    // The first traced start after `from` (seconds) that `pick` takes, or null.
    const HeardStart* First(double from, const std::function<bool(const HeardStart&)>& pick) const {
        for (const HeardStart& s : m_starts) {
            if (s.at >= from && pick(s)) return &s;
        }
        return nullptr;
    }

    // The start is heard at its moment: its tone within the lag before and the
    // latency after its stamp, and since `quietFrom` until the first start of
    // a tone that 100 ms windows cannot tell from it at most a quarter as loud.
    void ExpectHeard(const char* what, const HeardStart* start, double quietFrom) const {
        ASSERT_NE(start, nullptr) << what << " never started\n" << m_output;
        const double frequency = HeardFrequency(*start);
        double first = start->at;
        for (const HeardStart& s : m_starts) {
            if (s.at >= quietFrom && s.at < first && std::abs(HeardFrequency(s) - frequency) < kHeardApart)
                first = s.at;
        }
        const double heard = LoudestTone(m_wave, frequency, start->at - kHeardLag, start->at + kHeardLatency);
        EXPECT_GT(heard, kHeardLoud) << what << " (" << start->kind << " " << start->n << ", " << frequency
                                     << " Hz) at " << start->at << " s";
        EXPECT_LT(LoudestTone(m_wave, frequency, quietFrom, first - kHeardLag), heard / 4.0)
            << what << " before its moment, " << first << " s";
    }

    TempDir m_state;
    std::string m_wav;
    std::string m_output;
    std::vector<HeardLine> m_lines;
    WaveSamples m_wave;
    std::vector<HeardStart> m_starts;
};

}  // namespace

// A player pays, chooses versus and a fighter and, aiming at the lower left
// of the screen, presses the trigger again and again; the fight is lost to
// the computer player and the continue counts down. Heard: the stage music
// from its start on, looping; a shot, a hit and a spoken line of the fight at
// their moments; the continue's number cue and its voices for 9, 8 and 7.
TEST_F(PlayerHears, AVersusMatchAndItsContinuePlayedByTheGame) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    ASSERT_TRUE(SetMatchCount(1));
    const std::string script = m_state.File("script");
    {
        // One coin pays the versus game and leaves none for the continue.
        std::ofstream out(script);
        out << "aim=300,630\n1 coin1\n";
        for (int i = 0; i < 3000; ++i) out << "10\n1 start\n10\n1 trigger\n";
    }
    constexpr int kContinueVoice = 1085;  // the voice of number n is 1085 - n
    // Recorded until the continue has counted down to 6 or below: from 6 on
    // the script's trigger hurries the count, which may pass over a number's voice.
    const auto counted = [](const std::vector<HeardLine>& lines, off_t) {
        const int from = FindLine(lines, "flow: main 17");
        for (int n = 6; from >= 0 && n >= 0; --n)
            if (FindLine(lines, "sound: line " + std::to_string(kContinueVoice - n), from) >= 0) return true;
        return false;
    };
    ASSERT_TRUE(Record(server, script, {"GAME_UNPACED_FRAMES=0"}, counted, kPowerOnWait)) << m_output;
    ASSERT_TRUE(ReadRecording());

    // Versus (the player's first game, its tutorial, skipped by START), one
    // battle lost, the continue.
    const int versus = FindLine(m_lines, "flow: game-main 0");
    ASSERT_GE(versus, 0) << m_output;
    const int round = FindLine(m_lines, "flow: main 12", versus);
    ASSERT_GE(round, 0) << m_output;
    const int lost = FindLine(m_lines, "flow: main 15", round);
    ASSERT_GE(lost, 0) << "the match was not lost\n" << m_output;
    const int offered = FindLine(m_lines, "flow: main 17", lost);
    ASSERT_GE(offered, 0) << m_output;
    const double play = At(round), end = At(lost), counting = At(offered);

    // The stage music, started before play, still heard a few seconds in and
    // past its one-second piece.
    const HeardStart* music = nullptr;
    for (const HeardStart& s : m_starts) {
        if (s.kind == "music" && s.at <= play + kHeardLag) music = &s;
    }
    ExpectHeard("the stage music", music, At(versus));
    if (music != nullptr) {
        for (double t = play + 1.0; t < play + 4.0; t += 0.5)
            EXPECT_GT(ToneAmplitude(m_wave, HeardFrequency(*music), t, 0.1), kHeardLoud) << "music at " << t << " s";
    }
    const auto cue = [](int32_t lowest, int32_t highest, int32_t rest) {
        return [=](const HeardStart& s) {
            return s.kind == "cue" && s.n >= lowest && s.n <= highest && s.n % 100 == rest;
        };
    };
    // A fighter's shot (20001 + 100 a fighter), the hit (10111) and a spoken
    // line during play.
    const HeardStart* shot = First(play, cue(20001, 20999, 1));
    ExpectHeard("a shot", shot, play);
    ASSERT_NE(shot, nullptr);
    EXPECT_LT(shot->at, end);
    const HeardStart* hit = First(play, cue(10111, 10111, 11));
    ExpectHeard("a hit", hit, play);
    const HeardStart* line = First(play, [](const HeardStart& s) { return s.kind == "line"; });
    ExpectHeard("a spoken line", line, play);
    if (line != nullptr) {
        EXPECT_LT(line->at, counting);
    }

    // The continue: its number cue and the voices of 9, 8 and 7, each at its
    // moment.
    ExpectHeard("the number cue", First(counting, cue(10123, 10123, 23)), counting);
    for (int n = 9; n >= 7; --n) {
        const int32_t voice = kContinueVoice - n;
        const HeardStart* count = First(counting, [voice](const HeardStart& s) {
            return s.kind == "line" && s.n == voice;
        });
        ExpectHeard(("the count " + std::to_string(n)).c_str(), count, counting);
    }
}

// Nobody at the cabinet: the attract cycle from power-on to the game
// explanation, whose game runs with two computer-driven fighters under the
// script's captions. Heard: the title's line, and every cue the explanation's
// game starts until two seconds after its first shot, each at its moment.
TEST_F(PlayerHears, TheGameExplanationSoundsWhatItsFightersPlay) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    constexpr off_t kAfterShot = 2 * 2 * 44100;  // bytes: two seconds
    const auto explained = [](const std::vector<HeardLine>& lines, off_t bytes) {
        const int began = FindLine(lines, "flow: explanation 1", FindLine(lines, "flow: game-main 1"));
        if (began < 0) return false;
        if (FindLine(lines, "flow: attract 4", began) >= 0) return true;  // the explanation is over
        for (int i = began; i < int(lines.size()); ++i) {
            int n = 0;
            if (std::sscanf(lines[size_t(i)].text.c_str(), "sound: cue %d", &n) == 1 && n / 1000 == 20 &&
                n % 100 == 1)
                return bytes - lines[size_t(i)].bytes > kAfterShot;
        }
        return false;
    };
    ASSERT_TRUE(Record(server, "", {"GAME_UNPACED_FRAMES=0"}, explained, kPowerOnWait)) << m_output;
    ASSERT_TRUE(ReadRecording());

    const int titleLine = FindLine(m_lines, "flow: attract 2");
    ASSERT_GE(titleLine, 0) << m_output;
    const double title = At(titleLine);
    ExpectHeard("the title's line", First(title, [](const HeardStart& s) { return s.kind == "line"; }), title);

    const int explanation = FindLine(m_lines, "flow: game-main 1");
    ASSERT_GE(explanation, 0) << m_output;
    const int released = FindLine(m_lines, "flow: main 12", explanation);
    ASSERT_GE(released, 0) << m_output;
    const double play = At(released);
    const double end = double(m_wave.samples.size()) / m_wave.rate - kHeardLatency;
    std::vector<int32_t> cues;
    for (const HeardStart& s : m_starts) {
        if (s.at < play || s.at > end || s.kind != "cue") continue;
        if (std::find(cues.begin(), cues.end(), s.n) != cues.end()) continue;
        cues.push_back(s.n);
        ExpectHeard(("cue " + std::to_string(s.n)).c_str(), &s, play);
    }
    // Its fighters shoot.
    EXPECT_NE(std::find_if(cues.begin(), cues.end(), [](int32_t n) { return n / 1000 == 20 && n % 100 == 1; }),
              cues.end())
        << m_output;
}
