// The rival appearance's music heard: on the sample banks, with the sample
// data's music archive under "bgm+" and the sound system running as the game
// runs it, the entry's time line starts music 16, and OpenAL Soft's wave
// device records that piece's tone. The appearance runs in a child process
// (OpenAL Soft reads its settings once) at frames of 1/60 s on the real clock.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "framework/core/clock.h"
#include "game/flow/rival_appear/rival_appear.h"
#include "sound/manager/sound_manager.h"
#include "sound/system/sound_system.h"
#include "tests/game/flow/rival_appear/scripted_screen_fixture.h"
#include "tests/support/sound_test_manager.h"
#include "tests/support/wave_device.h"
#include "tools/formats/afs_writer.h"
#include "tools/formats/sample_data.h"

namespace {

using RivalAppear::TRoot;

constexpr int32_t kEntryMusic = 16;

class RivalAppearMusicTest : public ScriptedScreenTest {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ScriptedScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SetStatus(GAME_STATUS_VERSUS, 1, 0);
        SetStatus(GAME_STATUS_VERSUS, 1, 1);
        SetStatus(GAME_STATUS_CHARACTER, 2, 0);
        SetStatus(GAME_STATUS_CHARACTER, 5, 1);
        LoadResident(354);
        // The music archive of the sample data; voice archives of one line.
        const std::string music = SampleMusicArchive();
        std::ofstream(m_dir.File("bgm.afs"), std::ios::binary).write(music.data(), std::streamsize(music.size()));
        for (const char* name : {"voice_jp.afs", "voice_en.afs"}) {
            AfsWriter voices;
            voices.AddFile(SoundTestTone(660.0, 2400));
            ASSERT_TRUE(voices.WriteFile(m_dir.File(name)));
        }
    }

    // Child: the appearance under way for `frames` frames of 1/60 s with the
    // sound system's thread, then ended; 0 when its time line played music 16.
    int PlayAndListen(int frames) {
        PlClockResetSource();  // the sound thread and OpenAL keep real time
        SoundTestManager sound(m_dir.Path(), SoundTestManager::Thread::On);
        SoundFrame();
        TRoot* r = TRoot::Create(m_root);
        if (r == nullptr) return 2;
        for (int frame = 0; frame < frames; ++frame) {
            Frame();
            SoundServer();
            SoundFrame();
            const timespec pause{0, 16666666};
            nanosleep(&pause, nullptr);
        }
        int result = 3;
        for (int32_t i = 0; i < r->GetPlayedCount(); ++i) {
            if (r->GetPlayed(i) == kEntryMusic) result = 0;
        }
        // The child exits without the fixture's teardown: the appearance ends here.
        m_root->KillDescendants();
        Frame();
        return result;
    }
};

}  // namespace

TEST_F(RivalAppearMusicTest, TheEntrysMusicSixteenIsHeardOnTheWaveOutput) {
    const std::string wav = SharedTestPath("rival_appear_music.wav");
    // The music starts at frame 120 of the entry; a second of it follows.
    EXPECT_EXIT(
        {
            UseWaveDevice(wav);
            std::exit(PlayAndListen(180));
        },
        ::testing::ExitedWithCode(0), "");
    SoxStat whole;
    ASSERT_TRUE(ReadSoxStat(wav, &whole));
    // A quarter second somewhere holds music 16's tone, well apart from
    // its neighbours 15 and 17 in the archive.
    const double tone = SampleMusicFrequency(kEntryMusic);
    const double apart = std::min(tone - SampleMusicFrequency(kEntryMusic - 1),
                                  SampleMusicFrequency(kEntryMusic + 1) - tone) / 2.0;
    double nearest = 0.0;
    for (double t = 0.0; t + 0.25 <= whole.seconds; t += 0.125) {
        SoxStat part;
        if (!ReadSoxStat(wav, &part, t, 0.25) || part.amplitude < 0.1) continue;
        if (std::abs(part.frequency - tone) < std::abs(nearest - tone)) nearest = part.frequency;
    }
    EXPECT_NEAR(nearest, tone, apart) << "in " << whole.seconds << " s of sound";
    std::remove(wav.c_str());
}
