// An effect from a cue-sheet bank, a piece of music and a spoken line heard through OpenAL Soft's
// wave-file device, read back with sox. Each case runs in a child process
// (OpenAL Soft reads its settings once) and lasts about half a second.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <string>

#include "engine/data_bank/data_bank.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "sound/manager/sound_manager.h"
#include "sound/system/sound_system.h"
#include "tests/support/object_manager_scope.h"
#include "tests/support/sound_test_manager.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wave_device.h"
#include "tools/formats/afs_writer.h"
#include "tools/formats/bank_writer.h"

namespace {

enum class WavePlay { Effect, Music, Line };

// The archives under "bgm+" and the common effect bank (437) under "data+",
// both in one directory.
bool WriteArchives(const std::string& dir) {
    BankWriter bank;
    bank.AddRaw(0, "HSND", SoundTestCueSheet({{10105, 1200.0}}, 24000));
    if (!bank.WriteFile(dir + "/" + DataBank_GetName(437) + ".bnk")) return false;
    AfsWriter bgm, jp, en;
    bgm.AddFile(SoundTestTone(440.0, 24000));
    jp.AddFile(SoundTestTone(660.0, 24000));
    en.AddFile(SoundTestTone(880.0, 24000));
    return bgm.WriteFile(dir + "/bgm.afs") && jp.WriteFile(dir + "/voice_jp.afs") &&
           en.WriteFile(dir + "/voice_en.afs");
}

// Child: the sound system as the game runs it, 40 frames of 1/60 s.
int PlayAndListen(const std::string& dir, WavePlay play) {
    SoundTestManager sound(dir, SoundTestManager::Thread::On);
    // The effect bank loads as the game loads it: its sound item hands the
    // cue sheet to the sound manager.
    PlFileServerAssign("data+", PLFS_DEVICE_HOST, dir.c_str(), 1);
    ObjectManagerScope objects;  // bank items are resources
    DataBank_Create();
    DataBank_AddRef(437);
    for (int step = 0; step < 200 && DataBank_RunJob(1, 437u | 0x40000000u) == 2; ++step) {
        PlFileServerExecute();
        PlAdxServerExecute();
    }
    if (SoundCueSheetIsLoaded(0) == 0) return 3;
    SoundFrame();  // applies the mix levels
    switch (play) {
    case WavePlay::Effect:
        SoundPlaySeById(10105, 1.0f);
        break;
    case WavePlay::Music:
        SoundBgmPlay(0);
        break;
    case WavePlay::Line:
        SoundPlayVoiceById(100001);  // file 0 of the Japanese archive
        break;
    }
    for (int frame = 0; frame < 40; ++frame) {
        const timespec pause{0, 16666666};
        nanosleep(&pause, nullptr);
        SoundServer();
        SoundFrame();
    }
    DataBank_RunJob(4, 0);
    DataBank_Destroy();
    return 0;
}

class SoundHeard : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    SoxStat Run(const char* name, WavePlay play) {
        EXPECT_TRUE(WriteArchives(m_dir.Path()));
        const std::string wav = SharedTestPath(name);
        const std::string dir = m_dir.Path();
        EXPECT_EXIT(
            {
                UseWaveDevice(wav);
                std::exit(PlayAndListen(dir, play));
            },
            ::testing::ExitedWithCode(0), "");
        SoxStat stat;
        EXPECT_TRUE(ReadSoxStat(wav, &stat));
        return stat;
    }
    TempDir m_dir;
};

}  // namespace

TEST_F(SoundHeard, AnEffectFromACueSheetBankIsHeardAtItsFrequency) {
    const SoxStat stat = Run("sound_effect.wav", WavePlay::Effect);
    EXPECT_NEAR(stat.frequency, 1200.0, 60.0);
    EXPECT_GT(stat.amplitude, 0.05);  // a cue at 0.05 a side, both sides on the mono device
}

TEST_F(SoundHeard, MusicFromTheBgmArchiveIsHeardAtItsFrequency) {
    const SoxStat stat = Run("sound_music.wav", WavePlay::Music);
    EXPECT_NEAR(stat.frequency, 440.0, 25.0);
    EXPECT_GT(stat.amplitude, 0.1);
}

TEST_F(SoundHeard, ALineFromTheVoiceArchiveIsHeardAtItsFrequency) {
    const SoxStat stat = Run("sound_line.wav", WavePlay::Line);
    EXPECT_NEAR(stat.frequency, 660.0, 30.0);
    EXPECT_GT(stat.amplitude, 0.1);
}
