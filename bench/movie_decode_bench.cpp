// Movie decoding per picture as a share of the 16.683 ms frame: the movie
// middleware stand-in handing out each picture of a 640x480 and an 800x480
// movie (demultiplexing, decoding, the copy into the picture buffer), against
// libavcodec decoding the same video stream alone (anchor).
#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "bench/frame_share.h"
#include "framework/core/fake_clock.h"
#include "platform/movie_middleware/movie_file_form.h"
#include "platform/movie_middleware/mw_sfd.h"
#include "tools/formats/movie_writer.h"

namespace {

// At the fake clock's step of 33334 microseconds a picture, 60 pictures give about two seconds of
// movie before the middleware benchmark has to start it again.
constexpr int32_t kPictures = 60;

MovieTestOptions BenchMovie(int64_t width) {
    MovieTestOptions o;
    o.width = int32_t(width);
    o.height = 480;
    o.frames = kPictures;
    // No tone: the libavcodec side decodes only video, so sound would weigh on one side of the
    // comparison.
    o.toneHz = 0;
    return o;
}

void BM_MovieMiddlewarePicture(benchmark::State& state) {
    const std::vector<uint8_t> movie = MovieMakeTest(BenchMovie(state.range(0)));
    MlSfdInitParam init = {60.0f, 1, 2, 1, {}};
    mwPlySfdInit(&init);
    MlSfdHandleParam p = {};
    p.maxWidth = int32_t(state.range(0));
    p.maxHeight = 480;
    p.bufferFormat = 3;
    MWPLY ply = mwPlyCreateSofdec(&p);
    PlFakeClock clock(1000000000);
    mwPlyStartMem(ply, movie.data(), int32_t(movie.size()));
    for (auto _ : state) {
        MlSfdFrameInfo frame;
        mwPlyGetCurFrm(ply, &frame);
        // No buffer means the movie has run out. The restart is kept out of the timing, and the
        // clock goes back to its first value before the start so that each pass over the movie
        // runs at the same times. The get is then repeated with the timing on, so this iteration
        // still measures a picture.
        if (frame.buffer == nullptr) {
            state.PauseTiming();
            clock.Set(1000000000);
            mwPlyStartMem(ply, movie.data(), int32_t(movie.size()));
            state.ResumeTiming();
            mwPlyGetCurFrm(ply, &frame);
        }
        benchmark::DoNotOptimize(frame.buffer);
        mwPlyRelCurFrm(ply);
        // The next picture has to be due by the next get. At 30 a second a picture lasts 33333.3
        // microseconds; rounding up puts the clock 40 microseconds ahead after 60 pictures, while
        // 33333 would let it fall behind.
        clock.Advance(33334);
    }
    mwPlyDestroy(ply);
    mwPlySfdFinish();
    FrameShare(state);
}
BENCHMARK(BM_MovieMiddlewarePicture)->Arg(640)->Arg(800)->Unit(benchmark::kMicrosecond);

// The video stream cut into pictures by libavcodec's parser beforehand.
// Each packet is followed by libavcodec's zero padding.
std::deque<std::vector<uint8_t>> BenchPackets(std::vector<uint8_t> video) {
    std::deque<std::vector<uint8_t>> packets;
    // The true length is kept before the padding is added, so that the parser is never given the
    // padding as video.
    const size_t videoSize = video.size();
    video.resize(videoSize + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    AVCodecParserContext* parser = av_parser_init(AV_CODEC_ID_MPEG1VIDEO);
    AVCodecContext* context = avcodec_alloc_context3(avcodec_find_decoder(AV_CODEC_ID_MPEG1VIDEO));
    const uint8_t* data = video.data();
    size_t size = videoSize;
    for (bool flushed = false; !flushed;) {
        uint8_t* out = nullptr;
        int outSize = 0;
        // The parser holds a picture back until it sees where the next one begins. Once the input
        // is used up, one more call with no data makes it give out the last picture, and the loop
        // ends after that call.
        flushed = size == 0;
        const int used = av_parser_parse2(parser, context, &out, &outSize, flushed ? nullptr : data, int(size),
                                          AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (outSize > 0) {
            // The bytes are copied because the parser's output is only good until its next call.
            // The stored size includes the padding, which the decode loop takes off again.
            packets.emplace_back(out, out + outSize);
            packets.back().resize(size_t(outSize) + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        }
        data += used;
        size -= size_t(used);
    }
    av_parser_close(parser);
    avcodec_free_context(&context);
    return packets;
}

void BM_LibavcodecPicture(benchmark::State& state) {
    // The video stream of the same movie, taken out of its packets.
    const std::vector<uint8_t> movie = MovieMakeTest(BenchMovie(state.range(0)));
    std::vector<uint8_t> video;
    size_t position = 0;
    MovieDemuxer::Packet p;
    while (MovieDemuxer::Next(movie.data(), movie.size(), &position, true, &p) == MovieDemuxer::kPacket)
        if (p.streamId == MOVIE_STREAM_VIDEO) video.insert(video.end(), p.data, p.data + p.size);
    const std::deque<std::vector<uint8_t>> packets = BenchPackets(video);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG1VIDEO);
    AVCodecContext* context = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    size_t next = 0;
    // Starts a fresh decoder at the first packet. It serves the first open too, since freeing a
    // null context does nothing. One thread keeps the decoding on the measured thread.
    auto open = [&] {
        avcodec_free_context(&context);
        context = avcodec_alloc_context3(codec);
        context->thread_count = 1;
        avcodec_open2(context, codec, nullptr);
        next = 0;
    };
    open();
    for (auto _ : state) {
        // A non-zero result means that the decoder wants input or is drained, and next tells
        // which: below the packet count a packet is sent, at the count the null packet that starts
        // draining, and past it everything has come out and the decoder is reopened untimed. One
        // iteration is thus one picture, however many packets it takes.
        while (avcodec_receive_frame(context, frame) != 0) {
            if (next < packets.size()) {
                // The packet only borrows the bytes; it has no buffer reference, so freeing it
                // later leaves the stored packets alone.
                packet->data = const_cast<uint8_t*>(packets[next].data());
                packet->size = int(packets[next].size() - AV_INPUT_BUFFER_PADDING_SIZE);
                avcodec_send_packet(context, packet);
                ++next;
            } else if (next == packets.size()) {
                avcodec_send_packet(context, nullptr);
                ++next;
            } else {
                state.PauseTiming();
                open();
                state.ResumeTiming();
            }
        }
        benchmark::DoNotOptimize(frame->data[0]);
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    FrameShare(state);
}
BENCHMARK(BM_LibavcodecPicture)->Arg(640)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
