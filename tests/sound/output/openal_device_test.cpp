// The output and the stream players on OpenAL Soft: the null device, the
// wave-file device read back with sox, and no device at all. Each case runs
// in a fresh child process, since OpenAL Soft reads its settings once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/file/afs_reader.h"
#include "platform/sound_middleware/adx_stream_player.h"
#include "platform/sound_middleware/adx_stream_system.h"
#include "platform/sound_middleware/cri_au_obj.h"
#include "platform/sound_middleware/cri_cue_sheet.h"
#include "platform/sound_middleware/cri_heap.h"
#include "platform/sound_middleware/cri_renderer.h"
#include "sound/output/smp_sound_output_openal.h"
#include "tests/support/debug_capture.h"
#include "tests/support/wave_device.h"
#include "tools/formats/adx_encoder.h"
#include "tools/formats/afs_writer.h"
#include "tools/formats/utf_writer.h"

namespace {

void Sleep(long ms) {
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

std::vector<uint8_t> Tone(double frequency, double amplitude, size_t frames, uint8_t channels) {
    const std::vector<int16_t> pcm = AdxTestSine(frequency, amplitude, 48000, frames, channels);
    AdxEncodeOptions o;
    o.channels = channels;
    return AdxEncode(pcm.data(), frames, o);
}

struct CueRig {
    std::unique_ptr<uint8_t[]> area{new uint8_t[8 << 20]};
    CriHeap heap = criHeap_Create(area.get(), 8 << 20);
    CriSoundRendererBasic* renderer = CriSoundRendererBasic::Create(heap, 48000.0f, 128);
    CriAuObj* object = CriAuObj::Create(heap, renderer, "Tutorial", 20);
    CriAuPlayer* player = CriAuPlayer::Create(object);
    CriAuCueSheet* sheet = CriAuCueSheet::Create(heap);

    static int32_t Render(void* argument, int32_t channels, float** buffers, int32_t frames) {
        int32_t err = 0;
        static_cast<CriSoundRendererBasic*>(argument)->Render(channels, frames, buffers, &err);
        return frames;
    }
};

// Runs the output for about `ms` milliseconds of updates.
void RunOutput(SmpSoundOutputOpenAL* out, long ms) {
    for (long t = 0; t < ms; t += 5) {
        out->Update();
        Sleep(5);
    }
}

// Child: plays a 1 kHz cue through the output; exit code 0 when all went well.
int PlayCue() {
    CueRig rig;
    CueSheetBuilder b;
    b.AddCue(3, "beep", "s");
    b.AddSynth("s", "w");
    b.AddElement("w", Tone(1000.0, 8192.0, 19200, 1));  // 0.4 s
    const std::vector<uint8_t> bytes = b.Build();
    if (!rig.sheet->LoadFromMemory("data", bytes.data(), uint32_t(bytes.size()))) return 2;
    rig.object->AttachCueSheet(rig.sheet);
    SmpSoundOutputOpenAL* out = SmpSoundOutputOpenAL::GetInstance();
    if (out == nullptr) return 3;
    out->SetCallback(CueRig::Render, rig.renderer);
    if (out->Start() != 0) return 4;
    rig.player->SetCueId(3);
    if (!rig.player->Start()) return 5;
    RunOutput(out, 600);
    out->Stop();
    out->Update();
    out->Finalize();
    return 0;
}

// Child: plays file 1 of a generated archive on a stream player.
int PlayStream(const std::string& archive) {
    AdxStreamSystemInit();
    std::vector<uint8_t> info;
    if (!LoadTestPartition(0, archive, 2, &info)) return 2;
    std::vector<uint8_t> work(512 * 1024);
    ADXT player = adxt_Create(2, work.data(), int32_t(work.size()));
    if (player == nullptr) return 3;
    adxt_SetOutVol(player, -200);  // -20 dB
    adxt_StartAfs(player, 0, 1);
    // 0.4 s on a quiet machine; up to 20 s on a loaded one.
    for (int i = 0; i < 4000 && adxt_GetStat(player) != ADXT_STAT_PLAYEND; ++i) Sleep(5);
    const int32_t stat = adxt_GetStat(player);
    adxt_Destroy(player);
    AdxStreamSystemFinish();
    return stat == ADXT_STAT_PLAYEND ? 0 : 10 + stat;
}

class OpenAlDevice : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

}  // namespace

TEST_F(OpenAlDevice, OutputStartsAndRunsOnTheNullDevice) {
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "null", 1);
            CueRig rig;
            SmpSoundOutputOpenAL* out = SmpSoundOutputOpenAL::GetInstance();
            if (out == nullptr) std::exit(2);
            out->SetCallback(CueRig::Render, rig.renderer);
            if (out->Start() != 0) std::exit(3);
            RunOutput(out, 100);
            if (!out->IsPlaying() || !AdxStreamSystemHasDevice()) std::exit(4);
            out->Finalize();
            std::exit(AdxStreamSystemInitCount() == 0 ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(OpenAlDevice, GeneratedCueIsHeardAtItsFrequencyAndLevel) {
    const std::string wav = SharedTestPath("cue.wav");
    EXPECT_EXIT(
        {
            UseWaveDevice(wav);
            std::exit(PlayCue());
        },
        ::testing::ExitedWithCode(0), "");
    SoxStat stat;
    ASSERT_TRUE(ReadSoxStat(wav, &stat));
    EXPECT_NEAR(stat.frequency, 1000.0, 30.0);
    // Both sources carry the 0.25 cue; the mono device adds them up.
    EXPECT_NEAR(stat.amplitude, 0.5, 0.05);
    std::printf("cue: %.1f Hz, amplitude %.3f, %.2f s\n", stat.frequency, stat.amplitude, stat.seconds);
}

TEST_F(OpenAlDevice, StreamFromAGeneratedArchiveIsHeard) {
    const std::string wav = SharedTestPath("stream.wav");
    // Each process (the child runs the test again) writes its own archive.
    const std::string archive = SharedTestPath("bgm." + std::to_string(getpid()) + ".afs");
    AfsWriter w;
    w.AddFile(Tone(300.0, 4000.0, 4800, 1));
    w.AddFile(Tone(440.0, 16384.0, 19200, 2));  // 0.4 s, 0.5 in each channel
    ASSERT_TRUE(w.WriteFile(archive));
    EXPECT_EXIT(
        {
            UseWaveDevice(wav);
            std::exit(PlayStream(archive));
        },
        ::testing::ExitedWithCode(0), "");
    SoxStat stat;
    ASSERT_TRUE(ReadSoxStat(wav, &stat));
    EXPECT_NEAR(stat.frequency, 440.0, 20.0);
    // 0.5 in both channels at -20 dB: 0.05 a channel, 0.1 added up on the mono device.
    EXPECT_NEAR(stat.amplitude, 0.1, 0.02);
    std::printf("stream: %.1f Hz, amplitude %.3f, %.2f s\n", stat.frequency, stat.amplitude,
                stat.seconds);
}

TEST_F(OpenAlDevice, WithoutADeviceOneWarningAndSilence) {
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            DebugCapture capture;
            AdxStreamSystemInit();
            AdxStreamSystemFinish();
            AdxStreamSystemInit();
            if (AdxStreamSystemHasDevice()) std::exit(2);
            size_t warnings = 0;
            for (const std::string& piece : capture.Pieces())
                warnings += piece.find("no sound device") != std::string::npos ? 1 : 0;
            if (warnings != 1) std::exit(3);
            // Players still take calls and run through their streams.
            const std::vector<uint8_t> adx = Tone(440.0, 8000.0, 4800, 1);
            std::vector<uint8_t> work(256 * 1024);
            ADXT player = adxt_Create(1, work.data(), int32_t(work.size()));
            if (player == nullptr) std::exit(4);
            adxt_SetOutVol(player, -100);
            adxt_StartMem(player, adx.data());
            for (int i = 0; i < 4000 && adxt_GetStat(player) != ADXT_STAT_PLAYEND; ++i) Sleep(5);
            if (adxt_GetStat(player) != ADXT_STAT_PLAYEND) std::exit(5);
            adxt_Destroy(player);
            // The output cannot start; the game goes on silently.
            if (SmpSoundOutputOpenAL::GetInstance() != nullptr) std::exit(6);
            AdxStreamSystemFinish();
            std::exit(AdxStreamSystemInitCount() == 0 ? 0 : 7);
        },
        ::testing::ExitedWithCode(0), "");
}
