// What a player hears, recorded from OpenAL Soft's wave device. Each case
// runs in a child process (OpenAL Soft reads its settings once); its frames
// are paced by the game's frame timer on the program's clock, as the game
// paces them, and its moments are read from that clock, so a loaded machine
// only moves them. The continue screen's countdown is played by the continue
// task itself: its opening line, then for each number the number cue and that
// number's line at the moment the screen shows the number, about a second
// apart. Opening and closing the device is silent, music stopped partway
// fades out, and a fight's loudest moment stays below full scale. (What a
// versus round sounds like as the game plays it is heard by the game-process
// tests, tests/e2e/player_hears_game_test.cpp.)
#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "framework/core/clock.h"
#include "framework/core/fake_clock.h"
#include "framework/core/frame_timer.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/flow/continue/game_continue.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "platform/sound_middleware/adx_stream_system.h"
#include "sound/manager/sound_manager.h"
#include "sound/system/sound_system.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tests/support/bank_services.h"
#include "tests/support/debug_capture.h"
#include "tests/support/object_manager_scope.h"
#include "tests/support/sound_test_manager.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wave_device.h"
#include "tools/formats/end_fight_banks.h"
#include "tools/formats/sample_cue_sheets.h"
#include "tools/formats/sample_data.h"

namespace {

constexpr int32_t kHearsCommonBank = 437;  // "se2_common", slot 0
constexpr int32_t kHearsZp01Bank = 448;    // "se2_zp01", slot 10
constexpr int32_t kHearsStageMusic = 3;
// zp01's shot (sound kind 2) and a voice (kind 4) cue, and the hit's cue.
constexpr uint32_t kHearsShotCue = uint32_t(ZpCueId(10, 20001 + 100));
constexpr uint32_t kHearsVoiceCue = uint32_t(ZpCueId(10, 20016 + 100));
constexpr uint32_t kHearsHitCue = uint32_t(ZpCueId(0, 10111));
constexpr int32_t kHearsLineId = 100001;  // voice file 0
// The continue is heard from its opening to the number 6 and a little after.
constexpr int32_t kHearsCountTo = 6;
constexpr int kHearsCounts = 9 - kHearsCountTo + 1;

// What the continue's child saw, in seconds since the sound system began to
// start (the device opened, and its file began, within `opening` of that):
// the moment the opening line was started, the moment the screen showed each
// number (9 first; its cue and line follow within a frame), and the end.
struct HearsContinueMoments {
    double opening = 0;
    double open = 0;
    int32_t openLine = 0;
    double shown[kHearsCounts] = {};
    double end = 0;
};

bool HearsWriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out.flush());
}

// The sound data of the sample set: the cue-sheet banks and the archives.
// The English archive (read only after a language switch) is a copy of the
// Japanese one.
bool HearsWriteArchives(const std::string& dir) {
    const std::string voices = SampleVoiceArchive(false);
    return HearsWriteBytes(dir + "/bgm.afs", SampleMusicArchive()) &&
           HearsWriteBytes(dir + "/voice_jp.afs", voices) && HearsWriteBytes(dir + "/voice_en.afs", voices);
}

bool HearsWriteSoundData(const std::string& dir) {
    return SampleCueSheetBanksWrite(dir) && HearsWriteArchives(dir);
}

bool HearsLoadBank(int32_t bank) {
    DebugCapture capture;
    DataBank_AddRef(bank);
    int step = 0;
    for (; step < 20000 && DataBank_RunJob(1, uint32_t(bank) | 0x40000000u) == 2; ++step) {
        PlFileServerExecute();
        PlAdxServerExecute();
    }
    if (SoundCueSheetIsLoaded(SoundCueSheetSlotOfBank(bank)) != 0) return true;
    std::fprintf(stderr, "bank %d: no cue sheet after %d steps\n%s\n", bank, step, capture.Text().c_str());
    return false;
}

// Seconds on the program's clock since `since` (microseconds).
double HearsSince(int64_t since) { return double(PlClockNowUsec() - since) / 1e6; }

// The game's frame timer at the game's rate, waiting on the clock as in the
// game (the test switch of unpaced frames off).
void HearsPaceFrames() {
    CFrameTimer::SetUnpaced(false);
    CFrameTimer::Resume();
    CFrameTimer::SetGameRate();
}

// One frame of the sound system, paced by the frame timer.
void HearsFrame() {
    SoundServer();
    SoundFrame();
    CFrameTimer::Tick();
}

void HearsFrames(int n) {
    for (int i = 0; i < n; ++i) HearsFrame();
}

// A music piece stopped partway through its tone, then a moment of nothing,
// heard on a loopback device that the child renders itself: after each frame
// the stream is served and a frame's samples are mixed, and the program's
// clock is a fake one stepped a frame at a time. A real-time device is not
// fed so on a loaded machine: OpenAL Soft's wave device mixes on the wall
// clock from a thread of default priority and, starved, catches up in one
// burst that empties the stream's queued buffers between two passes of the
// stream thread (a gap in the music, cut at both edges).
constexpr int kHearsRate = 44100;
constexpr int kHearsStopFrame = 45;
constexpr int kHearsFrames = kHearsStopFrame + 25;

ALCdevice* g_hearsLoopback = nullptr;
ALCdevice* HearsOpenLoopback() {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    g_hearsLoopback = open != nullptr ? open(nullptr) : nullptr;
    return g_hearsLoopback;
}
const ALCint kHearsLoopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                           ALC_FLOAT_SOFT, ALC_FREQUENCY, kHearsRate, 0};

// Child: writes the rendered samples (floats) to `out`.
int HearsStopPartway(const std::string& dir, const std::string& out) {
    const AdxStreamDevice loopback{HearsOpenLoopback, kHearsLoopbackAttributes};
    AdxStreamSystemSetDevice(&loopback);
    PlFakeClock clock;
    std::vector<float> samples;
    {
        SoundTestManager sound(dir);
        auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (g_hearsLoopback == nullptr || render == nullptr) return 3;
        CFrameTimer::SetUnpaced(true);
        SoundFrame();
        SoundBgmPlay(kHearsStageMusic);
        for (int frame = 0; frame < kHearsFrames; ++frame) {
            if (frame == kHearsStopFrame) SoundBgmStop();
            SoundServer();
            SoundFrame();
            CFrameTimer::Tick();
            AdxStreamServeAll();
            const size_t at = samples.size();
            samples.resize(at + size_t(kHearsRate * (frame + 1) / 60 - kHearsRate * frame / 60));
            render(g_hearsLoopback, samples.data() + at, ALCsizei(samples.size() - at));
            clock.Advance(1000000 / 60);
        }
    }
    AdxStreamSystemSetDevice(nullptr);
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
    return file.flush() ? 0 : 4;
}

// A fight's loudest moment: six cues at once over the stage music and a
// spoken line.
constexpr uint32_t kHearsVolley[] = {kHearsShotCue,          kHearsHitCue,
                                     kHearsVoiceCue,         TGameContinue::kNumberCue,
                                     uint32_t(ZpCueId(0, 10130)), uint32_t(ZpCueId(0, 10145))};

// Child: the volley started in one frame while music and a line play.
int HearsLoudestMoment(const std::string& dir) {
    SoundTestManager sound(dir, SoundTestManager::Thread::On);
    PlFileServerAssign("data+", PLFS_DEVICE_HOST, dir.c_str(), 1);
    ObjectManagerScope objects(8u << 20);
    DataBank_Create();
    if (!HearsLoadBank(kHearsCommonBank) || !HearsLoadBank(kHearsZp01Bank)) return 3;
    HearsPaceFrames();
    SoundFrame();
    SoundBgmPlay(kHearsStageMusic);
    HearsFrames(20);
    SoundPlayVoiceById(kHearsLineId);
    HearsFrames(3);
    for (uint32_t cue : kHearsVolley) SoundPlaySe(cue);
    HearsFrames(40);
    DataBank_RunJob(4, 0);
    DataBank_Destroy();
    return 0;
}

// Child: the sound system started, a third of a second of nothing, stopped.
int HearsOpenAndClose(const std::string& dir) {
    SoundTestManager sound(dir, SoundTestManager::Thread::On);
    HearsPaceFrames();
    SoundFrame();
    HearsFrames(20);
    return 0;
}

// Heard: the tone is there within 0.6 s of its moment (output latency).
constexpr double kHearsHeard = 0.04;
constexpr double kHearsLatency = 0.6;

class PlayerHears : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    // Runs the child on the wave device with the music and voice archives and
    // reads what it played.
    void RecordChild(const char* name, int (*child)(const std::string&), WaveSamples* w,
                     bool banks = false) {
        ASSERT_TRUE(banks ? HearsWriteSoundData(m_dir.Path()) : HearsWriteArchives(m_dir.Path()));
        const std::string wav = SharedTestPath(name);
        const std::string dir = m_dir.Path();
        EXPECT_EXIT(
            {
                UseWaveDevice(wav);
                std::exit(child(dir));
            },
            ::testing::ExitedWithCode(0), "");
        ASSERT_TRUE(ReadWaveFile(wav, w));
        std::remove(wav.c_str());
    }
    TempDir m_dir;
};

// The continue screen's countdown as its task plays it (bank 165 of the
// sample set, each number shown for its 60-frame animation), with the
// sample cue sheets and voice archive.
class PlayerHearsContinue : public HudTaskTest {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(EndFightBanksWrite(m_dir.Path()));
        ASSERT_TRUE(HearsWriteSoundData(m_dir.Path()));
    }

    // Child: the continue from its creation until the screen has shown
    // kHearsCountTo for half a second, on the program's clock.
    int PlayContinue(const std::string& moments) {
        PlClockResetSource();
        const int64_t start = PlClockNowUsec();
        HearsContinueMoments m;
        SoundTestManager sound(m_dir.Path(), SoundTestManager::Thread::On);
        m.opening = HearsSince(start);
        if (!BankServices::Load(kHearsCommonBank)) return 3;
        HearsPaceFrames();
        TGameContinue* screen = TGameContinue::Create(m_root);
        if (screen == nullptr) return 4;
        int shown = 0;
        double last = 0;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            Frame();
            HyTexSysService();
            HearsFrame();
            const double now = HearsSince(start);
            if (m.openLine == 0 && screen->GetLastVoice() != 0) {
                m.openLine = screen->GetLastVoice();
                m.open = now;
            }
            // The number shows from the first frame of the countdown (state 2).
            if (screen->GetState() == 2 && shown < kHearsCounts && screen->GetCount() == 9 - shown) {
                m.shown[shown] = now;
                last = now;
                ++shown;
            }
            if (shown == kHearsCounts && now > last + 0.5) break;
        }
        m.end = HearsSince(start);
        // The screen goes before the child exits: its sprite data lives in the
        // effect runtime's area, which the leak check does not search, so the
        // arrays that data holds would read as leaked.
        m_root->DeleteChildren();
        std::ofstream out(moments, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&m), sizeof(m));
        return shown == kHearsCounts && out.flush() ? 0 : 5;
    }
};

}  // namespace

TEST_F(PlayerHearsContinue, EachNumberSoundsItsCueAndLineWhenTheScreenShowsIt) {
    const std::string wav = SharedTestPath("player_hears_continue.wav");
    // The child runs the test anew (threadsafe death test): a shared path.
    const std::string moments = SharedTestPath("player_hears_continue.moments");
    EXPECT_EXIT(
        {
            UseWaveDevice(wav);
            std::exit(PlayContinue(moments));
        },
        ::testing::ExitedWithCode(0), "");
    HearsContinueMoments m;
    {
        std::ifstream in(moments, std::ios::binary);
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(&m), sizeof(m)));
    }
    WaveSamples w;
    ASSERT_TRUE(ReadWaveFile(wav, &w));
    ASSERT_GE(double(w.samples.size()) / w.rate, m.end - 0.3);

    // A moment lies in the file between `at - opening` and `at`.
    const auto before = [&](double frequency, double at) { return LoudestTone(w, frequency, 0.0, at - m.opening); };
    const auto after = [&](double frequency, double at) {
        return LoudestTone(w, frequency, at - m.opening, at + kHearsLatency);
    };
    // Heard at its moment, and before it at most a quarter as loud (what a
    // neighbour's tone and the edges of other sounds leak in).
    const auto expectAt = [&](const std::string& what, double frequency, double at) {
        const double heard = after(frequency, at);
        EXPECT_GT(heard, kHearsHeard) << what;
        EXPECT_LT(before(frequency, at), heard / 4.0) << what << " before its moment";
    };

    EXPECT_EQ(m.openLine, TGameContinue::kOpenVoice);
    expectAt("the opening line", SampleVoiceFrequency(m.openLine), m.open);
    const double number = SampleCueFrequency(TGameContinue::kNumberCue & 0xFFFFu);
    expectAt("the number cue", number, m.shown[0]);
    for (int i = 0; i < kHearsCounts; ++i) {
        const int n = 9 - i;
        const std::string what = "the number " + std::to_string(n);
        // Each number its own line, heard when the screen shows the number.
        expectAt(what + "'s line", SampleVoiceFrequency(TGameContinue::kLastVoice - n), m.shown[i]);
        EXPECT_GT(after(number, m.shown[i]), kHearsHeard) << what << "'s cue";
        // A number each second of the clock (a count paced by frames rather
        // than by the frame timer's time runs away or lags on a loaded machine).
        if (i > 0) {
            EXPECT_GT(m.shown[i] - m.shown[i - 1], 0.7) << what;
            EXPECT_LT(m.shown[i] - m.shown[i - 1], 2.0) << what;
        }
    }
    std::remove(wav.c_str());
    std::remove(moments.c_str());
}

TEST_F(PlayerHears, OpeningAndClosingTheDeviceIsSilent) {
    WaveSamples w;
    ASSERT_NO_FATAL_FAILURE(RecordChild("player_hears_open_close.wav", HearsOpenAndClose, &w));
    const size_t edge = size_t(0.1 * w.rate);
    ASSERT_GE(w.samples.size(), 2 * edge);
    float first = 0.0f, last = 0.0f;
    for (size_t i = 0; i < edge; ++i) {
        first = std::max(first, std::fabs(w.samples[i]));
        last = std::max(last, std::fabs(w.samples[w.samples.size() - 1 - i]));
    }
    EXPECT_LE(first, 0.01f) << "first 100 ms";
    EXPECT_LE(last, 0.01f) << "last 100 ms";
}

// Music stopped in the middle of its tone fades out, and it plays without a
// dropout up to the stop: no sample of the whole mix steps further than the
// tone's own steepest slope allows (a cut from its crest would step by its
// whole amplitude, a gap within the tone at both its edges), no silent gap
// lies within the sound, and the sound ends within the fade's 1/20 s (and a
// mix update) of the stop.
TEST_F(PlayerHears, AStreamStoppedPartwayDoesNotClick) {
    ASSERT_TRUE(HearsWriteArchives(m_dir.Path()));
    const std::string out = SharedTestPath("player_hears_stop.f32");
    const std::string dir = m_dir.Path();
    EXPECT_EXIT(std::exit(HearsStopPartway(dir, out)), ::testing::ExitedWithCode(0), "");
    WaveSamples w;
    w.rate = kHearsRate;
    {
        std::ifstream in(out, std::ios::binary);
        float x = 0.0f;
        while (in.read(reinterpret_cast<char*>(&x), sizeof x)) w.samples.push_back(x);
    }
    std::remove(out.c_str());
    ASSERT_EQ(w.samples.size(), size_t(kHearsRate * kHearsFrames / 60));
    const WaveShape shape = WaveShapeOf(w);
    const float crest = shape.peak;
    ASSERT_GT(crest, 0.05f) << "the music was not heard";
    const double slope = 2.0 * M_PI * SampleMusicFrequency(kHearsStageMusic) * crest / w.rate;
    const double stop = kHearsStopFrame / 60.0, end = double(shape.last) / w.rate;
    EXPECT_GT(end, stop - 0.01) << "the music sounded up to the stop";
    EXPECT_LT(end, stop + 0.05 + 0.03) << "and ended with its fade";
    EXPECT_EQ(shape.dropouts, 0) << "gaps within the music, stepping up to " << shape.dropoutStep;
    EXPECT_LE(shape.step, 2.0 * slope) << "crest " << crest;
    EXPECT_LE(shape.endStep, 2.0 * slope) << "crest " << crest << " at the stop";
}

// The stop check's reading of a recording: a 440 Hz tone at 0.15 for half a
// second, then silence. A silent gap within the tone is a dropout, its edges
// apart from the steps; a cut at the tone's end is a step at its end all the
// same.
TEST(PlayerHearsWave, AGapWithinTheToneIsADropoutACutAtItsEndIsAStep) {
    constexpr double kRate = 44100.0, kCrest = 0.15;
    struct Case {
        const char* name;
        double gapAt;  // seconds; 0 for none
        bool fadeOut;  // else cut at the crest
        int dropouts;
        bool click;
    };
    const Case cases[] = {
        {"faded", 0.0, true, 0, false},
        {"faded after a gap", 0.2, true, 1, false},
        {"cut", 0.0, false, 0, true},
        {"cut after a gap", 0.2, false, 1, true},
    };
    const double slope = 2.0 * M_PI * 440.0 * kCrest / kRate;
    for (const Case& c : cases) {
        WaveSamples w;
        w.rate = kRate;
        const size_t tone = size_t(0.5 * kRate), fade = 441;
        // Cut at a crest: the tone's last sample is its top.
        const double phase = M_PI / 2.0 - 2.0 * M_PI * 440.0 * double(tone - 1) / kRate;
        for (size_t i = 0; i < tone; ++i) {
            double gain = 1.0;
            if (c.fadeOut && i + fade >= tone) gain = double(tone - 1 - i) / double(fade);
            w.samples.push_back(float(gain * kCrest * std::sin(2.0 * M_PI * 440.0 * double(i) / kRate + phase)));
        }
        const size_t gap = size_t(c.gapAt * kRate);
        if (gap != 0) std::fill(w.samples.begin() + long(gap), w.samples.begin() + long(gap + 300), 0.0f);
        w.samples.resize(tone + size_t(0.3 * kRate), 0.0f);
        const WaveShape shape = WaveShapeOf(w);
        EXPECT_EQ(shape.dropouts, c.dropouts) << c.name;
        EXPECT_EQ(shape.step > 2.0 * slope, c.click) << c.name << ": step " << shape.step;
        EXPECT_EQ(shape.endStep > 2.0 * slope, c.click) << c.name << ": step at the end " << shape.endStep;
        if (c.dropouts > 0) {
            EXPECT_GT(shape.dropoutStep, 0.5 * kCrest) << c.name;
        }
        EXPECT_LT(shape.last, tone) << c.name;
        EXPECT_GT(shape.last + fade, tone) << c.name;
    }
}

// At the default mix levels a fight's loudest moment, every cue of the volley
// heard over the music and a line, stays below 0.9 of full scale on the mono
// capture device (which adds the effect output's left and right).
TEST_F(PlayerHears, AFightsLoudestMomentStaysBelowFullScale) {
    WaveSamples w;
    ASSERT_NO_FATAL_FAILURE(RecordChild("player_hears_loudest.wav", HearsLoudestMoment, &w, true));
    const double end = double(w.samples.size()) / w.rate;
    EXPECT_GT(LoudestTone(w, SampleMusicFrequency(kHearsStageMusic), 0.0, end), kHearsHeard);
    EXPECT_GT(LoudestTone(w, SampleVoiceFrequency(0), 0.0, end), kHearsHeard);
    for (uint32_t cue : kHearsVolley)
        EXPECT_GT(LoudestTone(w, SampleCueFrequency(cue & 0xFFFFu), 0.0, end), kHearsHeard) << std::hex << cue;
    EXPECT_LT(WaveShapeOf(w).peak, 0.9f);
}
