// What a player hears, recorded from OpenAL Soft's wave device: the sample
// data set's cue-sheet banks loaded as the game loads them and its music and
// voice archives, played in a versus round's order (the stage music, a
// shot, a hit, the fighter's voice cue and a spoken line, then a continue's
// countdown with its number cue and voices); each is found at its moment by
// its own tone. Opening and closing the device is silent, music stopped
// partway fades out, and a fight's loudest moment stays below full scale.
// Each case runs in a child process (OpenAL Soft reads its settings once) for
// a few seconds of real time; the moments are measured, not assumed, so a
// loaded machine only moves them.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/flow/continue/game_continue.h"
#include "sound/manager/sound_manager.h"
#include "sound/system/sound_system.h"
#include "tests/support/debug_capture.h"
#include "tests/support/object_manager_scope.h"
#include "tests/support/sound_test_manager.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wave_device.h"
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
constexpr int32_t kHearsCountFrom = 9;

// What the child played, in seconds since the sound system began to start;
// the device opened (and its file began) within `opening` of that.
struct HearsMoments {
    double opening = 0;
    double music = 0, shot = 0, hit = 0, voiceCue = 0, line = 0;
    double count[3] = {};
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

using HearsClock = std::chrono::steady_clock;

double HearsSince(HearsClock::time_point open) {
    return std::chrono::duration<double>(HearsClock::now() - open).count();
}

// One frame of 1/60 s of the sound system.
void HearsFrame() {
    const timespec pause{0, 16666666};
    nanosleep(&pause, nullptr);
    SoundServer();
    SoundFrame();
}

void HearsFrames(int n) {
    for (int i = 0; i < n; ++i) HearsFrame();
}

// Child: the round's sounds in order; the moments go to `moments`.
int HearsPlayRound(const std::string& dir, const std::string& moments) {
    const HearsClock::time_point open = HearsClock::now();
    HearsMoments m;
    {
        SoundTestManager sound(dir, SoundTestManager::Thread::On);
        m.opening = HearsSince(open);
        PlFileServerAssign("data+", PLFS_DEVICE_HOST, dir.c_str(), 1);
        ObjectManagerScope objects(8u << 20);  // room for the sound items
        DataBank_Create();
        if (!HearsLoadBank(kHearsCommonBank) || !HearsLoadBank(kHearsZp01Bank)) return 3;
        const int32_t fighter = SoundVoiceAlloc(5);
        if (fighter < 0) return 4;
        SoundFrame();
        m.music = HearsSince(open);
        SoundBgmPlay(kHearsStageMusic);
        HearsFrames(30);
        m.shot = HearsSince(open);
        SoundPlaySe(kHearsShotCue);
        HearsFrames(25);
        m.hit = HearsSince(open);
        SoundPlaySe(kHearsHitCue);
        HearsFrames(25);
        m.voiceCue = HearsSince(open);
        SoundPlayCueOn(fighter, kHearsVoiceCue, 1.0f);
        HearsFrames(25);
        m.line = HearsSince(open);
        SoundPlayVoiceById(kHearsLineId);
        HearsFrames(35);
        // The continue: the music stops, each number its cue and voice.
        SoundBgmStop();
        for (int i = 0; i < 3; ++i) {
            m.count[i] = HearsSince(open);
            SoundPlaySe(TGameContinue::kNumberCue);
            SoundVoiceStreamPlay(TGameContinue::kLastVoice - (kHearsCountFrom - i));
            HearsFrames(30);
        }
        HearsFrames(20);
        m.end = HearsSince(open);
        SoundVoiceRelease(fighter);
        DataBank_RunJob(4, 0);
        DataBank_Destroy();
    }
    std::ofstream out(moments, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&m), sizeof(m));
    return out.flush() ? 0 : 5;
}

// Child: a music piece stopped partway through its tone, then a moment of
// nothing.
int HearsStopPartway(const std::string& dir) {
    SoundTestManager sound(dir, SoundTestManager::Thread::On);
    SoundFrame();
    SoundBgmPlay(kHearsStageMusic);
    HearsFrames(45);
    SoundBgmStop();
    HearsFrames(25);
    return 0;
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
    SoundFrame();
    HearsFrames(20);
    return 0;
}

// Heard: the tone is there within 0.6 s of its moment (output latency).
// Absent: the music's tone, where nothing near it plays.
constexpr double kHearsHeard = 0.04;
constexpr double kHearsAbsent = 0.015;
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

}  // namespace

TEST_F(PlayerHears, ARoundsMusicShotHitAndVoicesAndTheCountdownsVoicesAtTheirMoments) {
    ASSERT_TRUE(HearsWriteSoundData(m_dir.Path()));
    const std::string wav = SharedTestPath("player_hears_round.wav");
    const std::string dir = m_dir.Path();
    // The child runs the test anew (threadsafe death test): a shared path.
    const std::string moments = SharedTestPath("player_hears_round.moments");
    EXPECT_EXIT(
        {
            UseWaveDevice(wav);
            std::exit(HearsPlayRound(dir, moments));
        },
        ::testing::ExitedWithCode(0), "");
    HearsMoments m;
    {
        std::ifstream in(moments, std::ios::binary);
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(&m), sizeof(m)));
    }
    WaveSamples w;
    ASSERT_TRUE(ReadWaveFile(wav, &w));
    ASSERT_GE(double(w.samples.size()) / w.rate, m.end - 0.3);

    const double music = SampleMusicFrequency(kHearsStageMusic);
    const double shot = SampleCueFrequency(kHearsShotCue & 0xFFFFu);
    const double hit = SampleCueFrequency(kHearsHitCue & 0xFFFFu);
    const double voiceCue = SampleCueFrequency(kHearsVoiceCue & 0xFFFFu);
    const double line = SampleVoiceFrequency(0);
    const double number = SampleCueFrequency(TGameContinue::kNumberCue & 0xFFFFu);

    // A moment lies in the file between `at - opening` and `at`.
    const auto before = [&](double frequency, double at) { return LoudestTone(w, frequency, 0.0, at - m.opening); };
    const auto after = [&](double frequency, double at) {
        return LoudestTone(w, frequency, at - m.opening, at + kHearsLatency);
    };
    // The stage music plays from its start until the continue stops it,
    // looping past its one-second piece.
    EXPECT_LT(before(music, m.music), kHearsAbsent);
    for (double t = m.music + kHearsLatency; t + 0.1 < m.count[0] - m.opening; t += 0.5)
        EXPECT_GT(ToneAmplitude(w, music, t, 0.1), kHearsHeard) << "music at " << t << " s";
    EXPECT_LT(LoudestTone(w, music, m.count[0] + kHearsLatency, m.end - m.opening), kHearsAbsent);

    // Each cue and line at its moment, and not before.
    struct Event {
        const char* what;
        double frequency, at;
    };
    const Event events[] = {{"shot", shot, m.shot},         {"hit", hit, m.hit},
                            {"voice cue", voiceCue, m.voiceCue}, {"line", line, m.line},
                            {"number cue", number, m.count[0]}};
    // Heard at its moment, and before it at most a quarter as loud (what a
    // neighbour's tone and the edges of other sounds leak in).
    const auto expectAt = [&](const char* what, double frequency, double at) {
        const double heard = after(frequency, at);
        EXPECT_GT(heard, kHearsHeard) << what;
        EXPECT_LT(before(frequency, at), heard / 4.0) << what << " before its moment";
    };
    for (const Event& e : events) expectAt(e.what, e.frequency, e.at);
    // The countdown's voices, one a number, each its own line.
    const char* const counts[] = {"count 9", "count 8", "count 7"};
    for (int i = 0; i < 3; ++i)
        expectAt(counts[i], SampleVoiceFrequency(TGameContinue::kLastVoice - (kHearsCountFrom - i)), m.count[i]);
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

// Music stopped in the middle of its tone fades out: no sample steps further
// than the tone's own steepest slope allows (a cut from its crest would step
// by its whole amplitude).
TEST_F(PlayerHears, AStreamStoppedPartwayDoesNotClick) {
    WaveSamples w;
    ASSERT_NO_FATAL_FAILURE(RecordChild("player_hears_stop.wav", HearsStopPartway, &w));
    const WaveShape shape = WaveShapeOf(w);
    const float crest = shape.peak, step = shape.step;
    ASSERT_GT(crest, 0.05f) << "the music was not heard";
    // It stopped before the recording's end.
    EXPECT_LT(double(shape.last) / w.rate, double(w.samples.size()) / w.rate - 0.2);
    const double slope = 2.0 * M_PI * SampleMusicFrequency(kHearsStageMusic) * crest / w.rate;
    EXPECT_LE(step, 2.0 * slope) << "crest " << crest;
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
