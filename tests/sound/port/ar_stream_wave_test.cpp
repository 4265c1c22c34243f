// Streams on the layer's ADX handles heard through OpenAL Soft's wave-file
// device and read back with sox. Each case runs in a child process (OpenAL
// Soft reads its settings once) and lasts well under a second on a quiet
// machine. Each process plays an archive of its own: the cases run side by
// side, and a shared archive rewritten by one while another streams it reads
// short.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/file/adx_system.h"
#include "framework/file/afs_reader.h"
#include "platform/sound_middleware/adx_stream_player.h"
#include "platform/sound_middleware/adx_stream_system.h"
#include "sound/port/ar_adx.h"
#include "sound/port/ar_system.h"
#include "tests/support/wave_device.h"
#include "tools/formats/adx_encoder.h"
#include "tools/formats/afs_writer.h"

namespace {

std::vector<uint8_t> Tone(double frequency, size_t frames) {
    const std::vector<int16_t> pcm = AdxTestSine(frequency, 8000.0, 48000, frames, 2);
    AdxEncodeOptions o;
    o.channels = 2;
    return AdxEncode(pcm.data(), frames, o);
}

// File 0: 0.1 s at 660 Hz; file 1: 0.6 s at 440 Hz.
std::string WriteArchive() {
    const std::string archive = SharedTestPath("ar_streams." + std::to_string(getpid()) + ".afs");
    AfsWriter w;
    w.AddFile(Tone(660.0, 4800));
    w.AddFile(Tone(440.0, 28800));
    return w.WriteFile(archive) ? archive : std::string();
}

// Runs the layer's server every 5 ms for about `ms` milliseconds.
void Serve(long ms) {
    for (long t = 0; t < ms; t += 5) {
        timespec pause{0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        ArServer();
    }
}

enum class Play { ToTheEnd, FadeOut, Looping };

// Passes of at least 5 ms that a stream may take to end: 20 s.
constexpr int kEndPasses = 4000;

// Child: the game's start-up, archive partition 0 and handle 0; exit code 0
// when every step went well.
int PlayOnHandle(const std::string& archive, Play play) {
    const ArInitSettings settings{0, 0};
    if (ArInit(&settings) != 1) return 2;
    PlAdxSystemConfig config{};
    config.maxHandles = 16;
    if (PlAdxSystemInit(&config, 0) != 1) return 3;
    AdxStreamSystemInit();
    const ArSetupConfig setup{0, 16};
    if (ArSystemSetup(&setup) != 0) return 4;
    std::vector<uint8_t> info;
    if (!LoadTestPartition(0, archive, 2, &info)) return 5;
    if (ArAdxCreate(0, 2, 48000, 16, nullptr, 0) != 0) return 6;
    switch (play) {
    case Play::ToTheEnd:
        if (ArAdxStartAfs(0, 0, 1, 0) != 1) return 7;
        // Ends after 0.6 s on a quiet machine; the wait allows for a loaded one.
        for (int i = 0; i < kEndPasses && ArAdxGetStatus(0) != 5; ++i) Serve(5);
        if (ArAdxGetStatus(0) != 5) return 8;
        break;
    case Play::FadeOut:
        if (ArAdxStartAfs(0, 0, 1, 0) != 1) return 7;
        // Heard for 150 ms once it plays; its start allows for a loaded machine.
        for (int i = 0; i < kEndPasses && ArAdxGetStatus(0) < ADXT_STAT_PLAYING; ++i) Serve(5);
        Serve(150);
        ArAdxFade(0, 30, 0, 0.0f);
        Serve(150);
        if (ArAdxIsFading(0) != 0 || ArAdxGetRawVolume(0) != -960) return 9;
        Serve(200);
        break;
    case Play::Looping:
        if (ArAdxStartAfs(0, 0, 0, 1) != 1) return 7;
        Serve(400);  // four times the file's length
        if (ArAdxGetStatus(0) == 5 || ArAdxGetLastError(0) != 0) return 10;
        break;
    }
    ArFinish();
    PlAdxSystemFinish();
    ArRelease();
    AdxStreamSystemFinish();
    return 0;
}

class ArStreamsHeard : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        archive = WriteArchive();  // the child, running the test again, writes its own
        ASSERT_FALSE(archive.empty());
    }
    // Plays in a child on the wave device; the whole file's statistics.
    SoxStat Run(const char* name, Play play) {
        wav = SharedTestPath(name);
        EXPECT_EXIT(
            {
                UseWaveDevice(wav);
                std::exit(PlayOnHandle(archive, play));
            },
            ::testing::ExitedWithCode(0), "");
        SoxStat stat;
        EXPECT_TRUE(ReadSoxStat(wav, &stat));
        return stat;
    }
    // Statistics of the last `seconds` of the file.
    SoxStat Tail(const SoxStat& whole, double seconds) {
        SoxStat stat;
        EXPECT_TRUE(ReadSoxStat(wav, &stat, whole.seconds - seconds));
        return stat;
    }
    std::string archive;
    std::string wav;
};

}  // namespace

TEST_F(ArStreamsHeard, ArchiveFileIsHeardAtItsFrequency) {
    const SoxStat stat = Run("ar_plain.wav", Play::ToTheEnd);
    EXPECT_NEAR(stat.frequency, 440.0, 20.0);
    EXPECT_NEAR(stat.amplitude, 0.49, 0.06);  // both channels added on the mono device
}

TEST_F(ArStreamsHeard, FadeToZeroEndsInSilence) {
    const SoxStat stat = Run("ar_fade.wav", Play::FadeOut);
    EXPECT_NEAR(stat.amplitude, 0.49, 0.06);
    EXPECT_LT(Tail(stat, 0.15).amplitude, 0.002);
}

TEST_F(ArStreamsHeard, LoopingStartPlaysPastTheFilesEnd) {
    const SoxStat stat = Run("ar_loop.wav", Play::Looping);
    const SoxStat tail = Tail(stat, 0.1);
    EXPECT_NEAR(tail.amplitude, 0.49, 0.06);
    EXPECT_NEAR(tail.frequency, 660.0, 30.0);
}
