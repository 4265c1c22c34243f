// The drum's burst cue heard: the sample data's warehouse cue sheet (bank
// 446, slot 2) loads as the game loads it and the burst cue comes out of
// OpenAL Soft's wave device at its tone's frequency. Runs in a child
// process (OpenAL Soft reads its settings once) for about two thirds of a
// second.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <string>

#include "engine/data_bank/data_bank.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "game/gimmick/drum/gim_drum.h"
#include "sound/manager/sound_manager.h"
#include "sound/system/sound_system.h"
#include "tests/support/object_manager_scope.h"
#include "tests/support/sample_data_copy.h"
#include "tests/support/sound_test_manager.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wave_device.h"
#include "tools/formats/sample_data.h"
#include "tools/formats/sample_cue_sheets.h"

namespace {

// Child: the sample data's bank 446 loaded through the data banks, the cue
// played, 40 frames of 1/60 s.
int BurstAndListen(const std::string& top) {
    SoundTestManager sound(top + "/bgm", SoundTestManager::Thread::On);
    PlFileServerAssign("data+", PLFS_DEVICE_HOST, (top + "/test").c_str(), 1);
    ObjectManagerScope objects;
    DataBank_Create();
    DataBank_AddRef(SAMPLE_SOUKO_CUE_BANK);
    for (int step = 0; step < 200 && DataBank_RunJob(1, uint32_t(SAMPLE_SOUKO_CUE_BANK) | 0x40000000u) == 2;
         ++step) {
        PlFileServerExecute();
        PlAdxServerExecute();
    }
    if (SoundCueSheetIsLoaded(SoundCueSheetSlotOfBank(SAMPLE_SOUKO_CUE_BANK)) == 0) return 3;
    SoundFrame();
    SoundPlaySe(CGimDrum::kCueBurst);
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

TEST(DrumCueHeard, TheBurstCueOfTheSampleWarehouseSheetIsHeardAtItsTone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    ASSERT_TRUE(SampleDataCopy(dir.File("fs")));
    const std::string wav = SharedTestPath("drum_burst.wav");
    const std::string top = dir.File("fs");
    EXPECT_EXIT(
        {
            UseWaveDevice(wav);
            std::exit(BurstAndListen(top));
        },
        ::testing::ExitedWithCode(0), "");
    double burst = 0.0;
    for (const SampleSoukoCue& c : SAMPLE_SOUKO_CUES)
        if (c.number == (CGimDrum::kCueBurst & 0xFFFFu)) burst = c.frequency;
    ASSERT_GT(burst, 0.0);
    SoxStat stat;
    ASSERT_TRUE(ReadSoxStat(wav, &stat));
    EXPECT_NEAR(stat.frequency, burst, 40.0);
    EXPECT_GT(stat.amplitude, 0.05);
}

}  // namespace
