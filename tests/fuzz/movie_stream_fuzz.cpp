// Plays arbitrary bytes as a movie held in memory, to its end or an error,
// with the fake clock stepping a picture's time between calls: every picture
// handed out lies inside the handle's picture buffer, which is exactly the
// size the middleware asked for.
//
// First byte, bit 0: the rest becomes the video of a well-formed 64x48 movie
// (our writer's header and packets), so mutations reach the decoder; bit 1:
// its sound too.
#include <cstdint>
#include <vector>

#include "framework/core/debug.h"
#include "framework/core/fake_clock.h"
#include "platform/movie_middleware/mw_sfd.h"
#include "tools/formats/movie_writer.h"

namespace {

struct MovieFuzzSystem {
    MovieFuzzSystem() {
        MlSfdInitParam init = {60.0f, 1, 2, 1, {}};
        mwPlySfdInit(&init);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    static MovieFuzzSystem system;
    if (size == 0) return 0;
    std::vector<uint8_t> movie;
    const std::vector<uint8_t> rest(data + 1, data + size);
    if ((data[0] & 1) != 0) {
        MovieHeader h;
        h.fileType = (data[0] & 2) != 0 ? 1 : 3;
        h.width = 64;
        h.height = 48;
        h.frameCount = 30;
        h.audioFrequency = (data[0] & 2) != 0 ? 48000 : 0;
        h.audioChannels = (data[0] & 2) != 0 ? 1 : 0;
        movie = MovieMux(h, rest, (data[0] & 2) != 0 ? rest : std::vector<uint8_t>());
    } else {
        movie = rest;
    }

    MlSfdHandleParam p = {};
    p.maxWidth = 64;
    p.maxHeight = 48;
    p.bufferFormat = 3;
    const int32_t need = mwPlyCalcWorkCprmSfd(&p);
    std::vector<uint8_t> work(static_cast<size_t>(need));
    p.work = work.data();
    p.workSize = need;
    MWPLY ply = mwPlyCreateSofdec(&p);
    if (ply == nullptr) __builtin_trap();

    PlFakeClock clock(1000000000);
    mwPlyStartMem(ply, movie.data(), int32_t(movie.size()));
    const uint8_t* end = work.data() + work.size();
    for (int step = 0; step < 2000; ++step) {
        const int32_t status = mwPlyGetStat(ply);
        if (status != MWSFD_STAT_PREP && status != MWSFD_STAT_PLAYING) break;
        MlSfdFrameInfo frame;
        mwPlyGetCurFrm(ply, &frame);
        if (frame.buffer != nullptr) {
            MlSfdPlaneLayout l;
            mwPlyCalcYccPlane(frame.buffer, frame.width, frame.height, &l);
            if (frame.width > 64 || frame.height > 48 || frame.buffer < work.data()) __builtin_trap();
            if (l.cr + size_t(l.crWidth) * size_t(frame.height / 2) > end) __builtin_trap();
            mwPlyRelCurFrm(ply);
        }
        clock.Advance(33334);
    }
    mwPlyDestroy(ply);
    return 0;
}
