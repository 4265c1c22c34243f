// The movie player's share of the 16.683 ms frame, at 640 x 480 and
// 800 x 480 (llvmpipe, glFinish included): one server pass of the movie
// layer that hands out a new picture (the stand-in decodes it) and uploads
// its three planes into the plane textures, and the upload alone. No anchor
// library: the decoding alone has its own benchmark beside libavcodec.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "bench/bench_graphics.h"
#include "bench/frame_share.h"
#include "framework/core/fake_clock.h"
#include "sound/movie/ml_sfd_system.h"
#include "sound/movie/player/ml_sfd_player.h"
#include "tests/sound/movie/player/movie_padding.h"
#include "tools/formats/movie_writer.h"

namespace {

constexpr int32_t kPictures = 30;

// Moving colour bars, video only, at least the analysed header size.
const std::vector<uint8_t>& Movie(int32_t width) {
    static std::map<int32_t, std::vector<uint8_t>> made;
    std::vector<uint8_t>& movie = made[width];
    if (movie.empty()) {
        MovieTestOptions o;
        o.width = width;
        o.height = 480;
        o.frames = kPictures;
        o.toneHz = 0.0;
        movie = MoviePadded(MovieMakeTest(o));
    }
    return movie;
}

int64_t PictureUsec(int64_t n) { return (n * 1000000 + 29) / 30; }

// A player that counts the frames it uploads.
class CountingPlayer : public MlSfdPlayer {
public:
    using MlSfdPlayer::MlSfdPlayer;
    void UploadFrame(MWPLY handle, const MlSfdFrameInfo* frame) override {
        ++uploads;
        MlSfdPlayer::UploadFrame(handle, frame);
    }
    int64_t uploads = 0;
};

constexpr MlSfdPlayParam kPlay = {0x1E00000, 5, 1, 17, 3, 0, 0, 1, 0, 0};

// A looping player of the movie, started and past its first picture.
class Playback {
public:
    explicit Playback(const std::vector<uint8_t>& movie) {
        MlSfdSystemCreate(60.0f, 1);
        m_player = new CountingPlayer(const_cast<uint8_t*>(movie.data()), uint32_t(movie.size()));
        m_player->SetPlaneTextures(1);
        m_player->PrepareSystem();
        MlSfdSystemServer();
        m_ok = Restart();
    }
    ~Playback() {
        m_player->Release();
        MlSfdSystemServer();
        MlSfdSystemDestroy();
    }
    bool Ok() const { return m_ok; }
    CountingPlayer* Player() const { return m_player; }
    // Moves the clock to the next picture's time; a movie at its end (a
    // memory movie does not loop) starts again.
    void Advance() {
        if ((m_player->GetFlags() & MLSFD_CONTROL_ENDED) != 0 || m_picture + 1 >= kPictures) Restart();
        m_clock.Set(m_start + PictureUsec(++m_picture));
    }
    // From the start, past the first picture.
    bool Restart() {
        m_player->Stop();
        m_start = m_clock.Peek();
        m_picture = 0;
        if (m_player->Start(&kPlay, 0) != 1) return false;
        const int64_t before = m_player->uploads;
        for (int pass = 0; pass < 100 && m_player->uploads == before; ++pass) MlSfdSystemServer();
        return m_player->uploads > before;
    }

private:
    PlFakeClock m_clock{1000000000};
    CountingPlayer* m_player = nullptr;
    int64_t m_start = 0;
    int64_t m_picture = 0;
    bool m_ok = false;
};

void BM_ServerPassWithUpload(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    Playback playback(Movie(int32_t(state.range(0))));
    if (!playback.Ok()) {
        state.SkipWithError("the movie does not play");
        return;
    }
    int64_t shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        playback.Advance();
        glFinish();
        const int64_t before = playback.Player()->uploads;
        state.ResumeTiming();
        MlSfdSystemServer();
        glFinish();
        state.PauseTiming();
        shown += playback.Player()->uploads - before;
        state.ResumeTiming();
    }
    state.counters["pictures_per_pass"] = double(shown) / double(state.iterations());
    FrameShare(state);
}
BENCHMARK(BM_ServerPassWithUpload)->Arg(640)->Arg(800)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UploadFrame(benchmark::State& state) {
    if (BenchGraphics(state) == nullptr) return;
    Playback playback(Movie(int32_t(state.range(0))));
    if (!playback.Ok()) {
        state.SkipWithError("the movie does not play");
        return;
    }
    CountingPlayer* player = playback.Player();
    const MlSfdFrameInfo frame = *player->GetFrameInfo();
    for (auto _ : state) {
        player->UploadFrame(player->GetHandle(), &frame);
        glFinish();
    }
    FrameShare(state);
}
BENCHMARK(BM_UploadFrame)->Arg(640)->Arg(800)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
