// The movie task over the movie stand-in and the program's clock set by the
// test: a GL window (the players' plane textures), a file server whose
// "fsys+" assign holds the nine movies in "sofdec/" (small writer-made
// movies, or others the test writes), the sound kit's file reader, the
// movie layer's system and a task tree with the movie task under its root.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/app/screen_mode.h"
#include "framework/core/fake_clock.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "framework/task/task.h"
#include "sound/movie/ml_sfd_system.h"
#include "sound/movie/player/ml_sfd_player.h"
#include "sound/movie/task/movie_task.h"
#include "tests/sound/movie/player/movie_padding.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/movie_files.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/movie_writer.h"

// A 64 x 48 movie of colour bars; its header may claim another frame count.
inline std::vector<uint8_t> MovieTaskTestMovie(int32_t frames, int32_t headerFrames = 0) {
    if (headerFrames == 0) return MoviePadded(MovieTestBars(frames, 64, 48, 0.0));
    MovieTestOptions o;
    o.width = 64;
    o.height = 48;
    o.frames = frames;
    o.toneHz = 0.0;
    MovieHeader header = MovieTestHeader(o);
    header.frameCount = headerFrames;
    std::vector<uint8_t> video;
    const bool encoded = MovieEncodeVideo(
        64, 48, o.frameRate1000, frames,
        [](int32_t n, uint8_t* y, uint8_t* cb, uint8_t* cr) {
            std::memset(y, 100 + n, 64 * 48);
            std::memset(cb, 128, 32 * 24);
            std::memset(cr, 128, 32 * 24);
        },
        &video);
    EXPECT_TRUE(encoded);
    return MoviePadded(MovieMux(header, video, {}));
}

class MovieTaskTest : public ::testing::Test {
protected:
    static constexpr int32_t kFrames = 6;

    void SetUp() override {
        REQUIRE_GL_GRAPHICS(m_gl);
        std::filesystem::create_directories(m_dir.File("sofdec"));
        for (const char* name : MovieFileTable) WriteMovie(name, MovieTaskTestMovie(kFrames));
        ASSERT_EQ(PlFileServerCreate(), 1);
        ASSERT_EQ(PlFileServerAssign("fsys+", PLFS_DEVICE_HOST, m_dir.Path().c_str(), 1), 1);
        PlAdxSystemConfig config{};
        config.maxHandles = 8;
        ASSERT_EQ(PlAdxSystemInit(&config, 1), 1);
        ASSERT_EQ(MlSfdSystemCreate(60.0f, 1), 1);
        m_ready = true;
        ScreenModeInit(0, nullptr, 1, 640);
        MovieSetVolumeLevel(0);
        m_root = new MlTask(&m_tasks);
        TMovieTask::Create(m_root);
        ASSERT_NE(MovieTaskGet(), nullptr);
    }
    void TearDown() override {
        if (!m_ready) return;
        m_tasks.KillAll();
        m_tasks.DeleteKilled();
        EXPECT_EQ(MovieTaskGet(), nullptr);
        MlSfdSystemServer();
        EXPECT_EQ(MlSfdSystemGet()->HasObjects(), 0);
        MlSfdSystemDestroy();
        TMovieTask::ReleaseProgram();
        PlAdxSystemFinish();
        PlFileServerDestroy();
        MovieSetVolumeLevel(0);
    }

    void WriteMovie(const std::string& name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(MovieTestWrite(m_dir.File("sofdec/" + name), bytes));
    }
    // A new task after a change of screen mode (the old one deleted).
    void NewTask() {
        m_tasks.KillAll();
        m_tasks.DeleteKilled();
        MlSfdSystemServer();
        m_root = new MlTask(&m_tasks);
        TMovieTask::Create(m_root);
    }
    static MovieRow& Row(int32_t row) { return *MovieTaskGet()->GetRow(row); }

    // One frame: the file kit, the task's Main pass, the layer's server.
    void Frame() {
        PlFileServerExecute();
        PlAdxServerExecute();
        m_tasks.RunMain();
        MlSfdSystemServer();
    }
    // Frames until the condition holds (at most ten seconds of real time).
    bool FramesUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            Frame();
        }
        return true;
    }
    // The row prepared and through its analysis (state 2).
    void Ready(int32_t row, int32_t index, int32_t loop = 0) {
        MoviePrepare(row, index, loop, 0);
        ASSERT_EQ(Row(row).state, MOVIE_ROW_PREPARE);
        ASSERT_TRUE(FramesUntil([&] { return Row(row).state != MOVIE_ROW_PREPARE; }));
        ASSERT_EQ(Row(row).state, MOVIE_ROW_READY);
    }
    // Started at the clock's time t0: frames until picture n is shown.
    void PlayTo(int32_t row, int64_t n) {
        m_clock.Set(m_t0 + (n * 1000000 + 29) / 30);
        Frame();
        Frame();
        EXPECT_EQ(Row(row).player->GetFrameInfo()->frameNumber, uint32_t(n));
    }
    void Start(int32_t row) {
        MovieStart(row);
        m_t0 = m_clock.Peek();
        Frame();
        ASSERT_EQ(Row(row).state, MOVIE_ROW_PLAYING);
    }

    PlFakeClock m_clock{1000000000};
    GlGraphics m_gl{64, 64};
    TempDir m_dir;
    MlTaskSystem m_tasks;
    MlTask* m_root = nullptr;
    int64_t m_t0 = 0;
    bool m_ready = false;
};
