// One frame of the movie task playing an 800 x 480 movie, against the
// 16.683 ms frame (llvmpipe, glFinish included): the task's Main and Draw
// passes, the movie layer's server pass (a new picture decoded by the
// stand-in and its three planes uploaded) and the sprite pass rendered (the
// black backdrop and the frame composed by "YUVCompose"); argument 0 leaves
// the render out. The game is set up on the sample data set, "demo1.sfd"
// replaced by a 90-picture 800 x 480 movie of colour bars with a tone; the
// clock moves 1/60 s a frame, so a new picture comes every other frame.
// No anchor library: the decoding and the upload have their own benchmarks.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/bench_graphics.h"
#include "bench/frame_share.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "framework/core/fake_clock.h"
#include "framework/file/file_server.h"
#include "framework/task/task.h"
#include "game/flow/app/app_main.h"
#include "graphics/objects/system/hy_system.h"
#include "sound/movie/ml_sfd_system.h"
#include "sound/movie/player/ml_sfd_player.h"
#include "sound/movie/task/movie_task.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/sample_data.h"
#include "tests/support/movie_files.h"
#include "tools/formats/movie_writer.h"

namespace {

constexpr int32_t kPictures = 90;

// The game set up once for every run of the benchmark (the game's start-up
// runs once a process), the movie task's row 0 playing the movie in a loop.
class MovieGame {
public:
    MovieGame() {
        MovieTestOptions o;
        o.width = 800;
        o.height = 480;
        o.frames = kPictures;
        if (!SampleDataWrite(m_top.File("fs")) ||
            !MovieTestWrite(m_top.File("fs/sofdec/demo1.sfd"), MovieMakeTest(o))) {
            return;
        }
        std::filesystem::create_directories(m_top.File("run"));
        std::filesystem::current_path(m_top.File("run"));
        ScreenModeInit(0, nullptr, 1, 640);
        PlFileServerCreate();
        AppSetExtraServiceCount(0);
        InitDeviceObjects(0);
        MlSfdSystemCreate(60.0f, 1);
        TMovieTask::Create(new MlTask(&m_tasks));
        MoviePrepare(0, 2, 1, 0);
        MovieStart(0);
        const MovieRow& row = Row();
        for (int i = 0; i < 5000 && (row.state != MOVIE_ROW_PLAYING || !Shown()); ++i) Frame();
        // The program's first draws (llvmpipe generates its code then).
        for (int i = 0; i < 60; ++i) Frame();
        m_ok = Shown() && MovieTaskGet()->GetShaderParams().program > 0;
        // From here the clock moves only by the frames run.
        m_clock = std::make_unique<PlFakeClock>(PlClockNowUsec());
        m_start = m_clock->Peek();
    }
    // The clock at the next frame's time (1/60 s a frame).
    void NextFrameTime() { m_clock->Set(m_start + (++m_frames * 1000000 + 59) / 60); }
    bool Ok() const { return m_ok; }
    static const MovieRow& Row() { return *MovieTaskGet()->GetRow(0); }
    static bool Shown() {
        return Row().player != nullptr && (Row().player->GetFlags() & MLSFD_CONTROL_SHOWN) != 0;
    }
    // The measured part of a frame; without the render the sprite pass's
    // lists stay queued until the frame's end.
    void MovieFrame(bool render = true) {
        m_tasks.RunMain();
        m_tasks.RunDraw();
        MlSfdSystemServer();
        if (render) RenderPassMgr_Render(RENDER_PASS_SPRITE);
        glFinish();
    }

    void Frame() {
        MovieFrame();
        for (int i = 0; i < 6; ++i) AppServiceOnce();
        HyFrameEnd();
    }

    TempDir m_top;
    MlTaskSystem m_tasks;
    std::unique_ptr<PlFakeClock> m_clock;
    int64_t m_start = 0;
    int64_t m_frames = 0;
    bool m_ok = false;
};

void BM_MovieTaskFrame(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    static MovieGame* game = new MovieGame();
    if (!game->Ok()) {
        state.SkipWithError("the movie does not play");
        return;
    }
    const MovieRow& row = MovieGame::Row();
    int64_t newPictures = 0;
    uint32_t last = row.player->GetFrameInfo()->frameNumber;
    for (auto _ : state) {
        state.PauseTiming();
        game->NextFrameTime();
        state.ResumeTiming();
        game->MovieFrame(state.range(0) != 0);
        state.PauseTiming();
        const uint32_t now = row.player->GetFrameInfo()->frameNumber;
        newPictures += now != last ? 1 : 0;
        last = now;
        // The frame's service cycles: the file reads of the next pictures.
        for (int i = 0; i < 6; ++i) AppServiceOnce();
        HyFrameEnd();
        state.ResumeTiming();
    }
    state.counters["new_pictures_per_frame"] = double(newPictures) / double(state.iterations());
    FrameShare(state);
}
BENCHMARK(BM_MovieTaskFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
