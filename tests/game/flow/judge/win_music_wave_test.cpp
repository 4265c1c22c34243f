// The match-won music heard: a win task of a decided match reaches state 3
// and music 28 of the sample music archive comes out of OpenAL Soft's wave
// device at its frequency. Runs in a child process (OpenAL Soft reads its
// settings once) for about two thirds of a second.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/frame_timer.h"
#include "framework/task/task.h"
#include "game/flow/judge/game_win.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "sound/manager/sound_manager.h"
#include "sound/system/sound_system.h"
#include "tests/support/sound_test_manager.h"
#include "tests/support/task_frame.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wave_device.h"
#include "tools/formats/afs_writer.h"
#include "tools/formats/sample_data.h"

namespace {

bool WriteArchives(const std::string& dir) {
    const std::string music = SampleMusicArchive();
    FILE* f = std::fopen((dir + "/bgm.afs").c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(music.data(), 1, music.size(), f) == music.size();
    std::fclose(f);
    AfsWriter jp, en;
    jp.AddFile(SoundTestTone(660.0, 4800));
    en.AddFile(SoundTestTone(880.0, 4800));
    return written && jp.WriteFile(dir + "/voice_jp.afs") && en.WriteFile(dir + "/voice_en.afs");
}

void FinishMark(TGameWin* win) {
    if (MlTask* mark = win->GetMark()) mark->SetStatusWord(mark->GetStatusWord() | ML_TASK_STATUS_FINISHED);
}

// Child: a decided match without a winner on time (the result value is
// forced), its marks finished as they appear, until state 3; then 40 frames
// of 1/60 s with the sound thread rendering.
int WinAndListen(const std::string& dir) {
    SoundTestManager sound(dir, SoundTestManager::Thread::On);
    SoundFrame();
    CFrameTimer::SetGameRate();
    CFrameTimer::Pause();
    CFrameTimer::SetPausedStep(1.0f);
    MlTaskSystem system;
    MlTask* root = new MlTask(&system);
    const int32_t record[JUDGE_WORDS] = {1, 0, 0, 1, 1, 0, 0};
    TGameWin* win = TGameWin::Create(root, record);
    if (win == nullptr) return 2;
    for (int frame = 0; frame < 400 && win->GetState() != 3; ++frame) {
        TaskSystemFrame(system);
        FinishMark(win);
    }
    if (win->GetState() != 3) return 3;
    int32_t music = -1;
    if (SoundGetCurrentBgm(&music) == 0 || music != TGameWin::kMatchMusic) return 4;
    for (int frame = 0; frame < 40; ++frame) {
        const timespec pause{0, 16666666};
        nanosleep(&pause, nullptr);
        TaskSystemFrame(system);
        SoundServer();
        SoundFrame();
    }
    system.KillAll();
    system.DeleteKilled();
    CFrameTimer::Destroy();
    return 0;
}

TEST(WinMusicHeard, TheMatchWonMusicPlaysFromStateThree) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    ASSERT_TRUE(WriteArchives(dir.Path()));
    const std::string wav = SharedTestPath("win_music.wav");
    const std::string path = dir.Path();
    EXPECT_EXIT(
        {
            UseWaveDevice(wav);
            std::exit(WinAndListen(path));
        },
        ::testing::ExitedWithCode(0), "");
    SoxStat stat;
    ASSERT_TRUE(ReadSoxStat(wav, &stat));
    EXPECT_NEAR(stat.frequency, SampleMusicFrequency(TGameWin::kMatchMusic), 30.0);
    EXPECT_GT(stat.amplitude, 0.05);
}

}  // namespace
