// A movie's sound heard through OpenAL Soft's wave-file device, read back
// with sox. Each case runs in a child process (OpenAL Soft reads its settings
// once) and lasts about eight tenths of a second.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <string>

#include "platform/movie_middleware/mw_sfd.h"
#include "tests/support/movie_files.h"
#include "tests/support/wave_device.h"

namespace {

// Child: a 24-picture movie with its tone, played in real time.
int PlayMovie(int32_t volume) {
    const std::vector<uint8_t>& movie = MovieTestBars(24, 64, 48, 880.0);
    MlSfdInitParam init = {60.0f, 1, 2, 1, {}};
    mwPlySfdInit(&init);
    MlSfdHandleParam p = {};
    p.maxWidth = 64;
    p.maxHeight = 48;
    p.bufferFormat = 3;
    MWPLY ply = mwPlyCreateSofdec(&p);
    if (ply == nullptr) return 2;
    mwPlySetOutVol(ply, volume);
    mwPlyStartMem(ply, movie.data(), int32_t(movie.size()));
    int pictures = 0;
    for (int frame = 0; frame < 48; ++frame) {
        MlSfdFrameInfo info;
        mwPlyGetCurFrm(ply, &info);
        if (info.buffer != nullptr) ++pictures;
        mwPlyRelCurFrm(ply);
        const timespec pause{0, 16666666};
        nanosleep(&pause, nullptr);
    }
    const int32_t status = mwPlyGetStat(ply);
    mwPlyDestroy(ply);
    mwPlySfdFinish();
    if (status != MWSFD_STAT_PLAYEND) return 3;
    return pictures > 0 ? 0 : 4;
}

class MovieSoundHeard : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    SoxStat Run(const char* name, int32_t volume) {
        const std::string wav = SharedTestPath(name);
        EXPECT_EXIT(
            {
                UseWaveDevice(wav);
                std::exit(PlayMovie(volume));
            },
            ::testing::ExitedWithCode(0), "");
        SoxStat stat;
        EXPECT_TRUE(ReadSoxStat(wav, &stat));
        return stat;
    }
};

}  // namespace

TEST_F(MovieSoundHeard, AMoviesToneIsHeardAtItsFrequency) {
    const SoxStat stat = Run("movie_tone.wav", 0);
    EXPECT_NEAR(stat.frequency, 880.0, 45.0);
    EXPECT_GT(stat.amplitude, 0.1);
}

TEST_F(MovieSoundHeard, VolumeMinus960IsSilent) {
    const SoxStat stat = Run("movie_silent.wav", -960);
    EXPECT_LT(stat.amplitude, 0.001);
}
