/*
 * Makes complete test movies in memory: pictures are drawn, encoded as MPEG-1 video, and joined
 * with an optional ADX tone in a system stream. MovieMakeTest drives it, passing MovieEncodeVideo
 * a callback that draws one picture at a time into tightly packed planes, then handing the
 * finished streams to MovieMux. The header and the sound both depend on toneHz, so they agree on
 * whether audio exists. The codec library is loaded at run time, and its absence ends in an empty
 * result.
 */
#include "tools/formats/movie_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/movie_middleware/movie_av_library.h"
#include "tools/formats/adx_encoder.h"
#include "tools/formats/boot_images.h"

namespace {

// Largest number of stream bytes in one audio or video packet; the last packet of a stream may
// carry fewer.
constexpr size_t kPayload = 2016;
// 0x3FFF is 16,383 units, or 819,150 bytes a second.
constexpr uint32_t kMuxRate = 0x3FFF;  // units of 50 bytes a second

void MovieMuxPut(std::vector<uint8_t>* out, std::initializer_list<uint8_t> bytes) {
    out->insert(out->end(), bytes.begin(), bytes.end());
}

// Writes a 12-byte pack header. The 22-bit mux rate is spread over three bytes between two marker
// bits, so 0x3FFF comes out as 80 7F FF in hex. The clock reference is the same 0 in every pack.
void MovieMuxPack(std::vector<uint8_t>* out) {
    // SCR 0 with its marker bits, then the mux rate.
    MovieMuxPut(out, {0x00, 0x00, 0x01, 0xBA, 0x21, 0x00, 0x01, 0x00, 0x01, uint8_t(0x80 | (kMuxRate >> 15)),
                      uint8_t(kMuxRate >> 7), uint8_t((kMuxRate << 1) | 1)});
}

void MovieMuxSystemHeader(std::vector<uint8_t>* out, bool audio) {
    // Counts the bytes after the length field: 6 fixed ones and 3 for each stream entry, hence 9
    // for video alone and 12 with audio.
    const uint8_t length = audio ? 12 : 9;
    MovieMuxPut(out, {0x00, 0x00, 0x01, 0xBB, 0x00, length, uint8_t(0x80 | (kMuxRate >> 15)),
                      uint8_t(kMuxRate >> 7), uint8_t((kMuxRate << 1) | 1), uint8_t(audio ? 0x04 : 0x00), 0xE1,
                      0xFF});
    // The 0x20 bit selects buffer units of 1,024 bytes. The audio entry leaves it clear and so
    // counts in units of 128, where 32 units make 4,096 bytes.
    MovieMuxPut(out, {MOVIE_STREAM_VIDEO, 0xE0 | 0x20, 46});  // 46 KB video buffer
    if (audio) MovieMuxPut(out, {MOVIE_STREAM_AUDIO, 0xC0, 32});  // 4 KB audio buffer
}

// Puts a pack header before each packet. The length field includes the extra byte written when the
// stream is not the header stream: 2,016 data bytes give 2,017, stored as 07 E1 in hex. The total
// must fit in 16 bits.
void MovieMuxPacket(std::vector<uint8_t>* out, uint8_t stream, const uint8_t* data, size_t size) {
    MovieMuxPack(out);
    const bool plain = stream == MOVIE_STREAM_HEADER;
    const size_t length = size + (plain ? 0 : 1);
    MovieMuxPut(out, {0x00, 0x00, 0x01, stream, uint8_t(length >> 8), uint8_t(length)});
    if (!plain) out->push_back(0x0F);  // no time stamps
    out->insert(out->end(), data, data + size);
}

// Only made once the libraries are loaded.
struct MovieCodecDeleter {
    // The libavcodec functions take the address of the pointer and set it to null; here that is
    // the local parameter, as unique_ptr has already let go of its own copy.
    void operator()(AVCodecContext* c) const { MovieAvLoad()->avcodec_free_context(&c); }
    void operator()(AVFrame* f) const { MovieAvLoad()->av_frame_free(&f); }
    void operator()(AVPacket* p) const { MovieAvLoad()->av_packet_free(&p); }
};

// Appends the packets that are ready. EAGAIN means the encoder wants another picture and EOF that
// flushing is complete, so both count as success.
bool MovieDrainEncoder(const MovieAvLibrary* av, AVCodecContext* context, AVPacket* packet,
                       std::vector<uint8_t>* out) {
    for (;;) {
        const int r = av->avcodec_receive_packet(context, packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        out->insert(out->end(), packet->data, packet->data + packet->size);
        // The same packet object is reused on the next turn, so its data is released once copied.
        av->av_packet_unref(packet);
    }
}

// BT.601 studio-range colours of the bars: white, yellow, cyan, green,
// magenta, red, blue, black.
constexpr uint8_t kBars[8][3] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                                 {106, 202, 222}, {81, 90, 240}, {41, 240, 110}, {16, 128, 128}};

}  // namespace

std::vector<uint8_t> MovieMux(const MovieHeader& header, const std::vector<uint8_t>& video,
                              const std::vector<uint8_t>& adx) {
    std::vector<uint8_t> out;
    MovieMuxPack(&out);
    MovieMuxSystemHeader(&out, !adx.empty());
    const std::vector<uint8_t> head = MovieHeaderEncode(header);
    // This packet sits in the first pack, without a pack header of its own. The high length byte
    // is fixed at 0, so the encoded header must stay below 256 bytes.
    MovieMuxPut(&out, {0x00, 0x00, 0x01, MOVIE_STREAM_HEADER, 0x00, uint8_t(head.size())});
    out.insert(out.end(), head.begin(), head.end());
    size_t audioDone = 0;
    for (size_t v = 0; v < video.size() || audioDone < adx.size();) {
        // Audio keeps a packet ahead of its share of the video.
        const size_t share = video.empty() ? adx.size() : adx.size() * std::min(v + kPayload, video.size()) / video.size();
        // The share only decides when a packet is due; its size is not cut to the share. With
        // 8,064 video and 4,032 audio bytes, the first share is 1,008 and a full 2,016-byte packet
        // goes out. The second share, 2,016, is already met, and the third, 3,024, sends the rest.
        while (audioDone < adx.size() && audioDone < share) {
            const size_t n = std::min(kPayload, adx.size() - audioDone);
            MovieMuxPacket(&out, MOVIE_STREAM_AUDIO, adx.data() + audioDone, n);
            audioDone += n;
        }
        if (v < video.size()) {
            const size_t n = std::min(kPayload, video.size() - v);
            MovieMuxPacket(&out, MOVIE_STREAM_VIDEO, video.data() + v, n);
            v += n;
        }
    }
    MovieMuxPut(&out, {0x00, 0x00, 0x01, 0xB9});
    return out;
}

bool MovieEncodeVideo(int32_t width, int32_t height, int32_t frameRate1000, int32_t frames,
                      const MoviePictureFill& fill, std::vector<uint8_t>* out) {
    const MovieAvLibrary* av = MovieAvLoad();
    if (av == nullptr) return false;
    av->av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = av->avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    if (codec == nullptr) return false;
    std::unique_ptr<AVCodecContext, MovieCodecDeleter> context(av->avcodec_alloc_context3(codec));
    std::unique_ptr<AVFrame, MovieCodecDeleter> picture(av->av_frame_alloc());
    std::unique_ptr<AVPacket, MovieCodecDeleter> packet(av->av_packet_alloc());
    if (!context || !picture || !packet) return false;
    AVCodecContext* c = context.get();
    c->width = width;
    c->height = height;
    // One tick lasts one picture, so 30000 gives 1/30 second and the picture number can serve
    // directly as pts.
    c->time_base = AVRational{1000, frameRate1000};
    c->framerate = AVRational{frameRate1000, 1000};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = 15;
    c->max_b_frames = 0;
    c->thread_count = 1;
    // QSCALE asks for a constant quantizer instead of a target bit rate; its value, 3, is
    // converted to libavcodec's lambda units below and repeated on every frame.
    c->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_QSCALE;
    c->global_quality = FF_QP2LAMBDA * 3;
    if (av->avcodec_open2(c, codec, nullptr) < 0) return false;
    AVFrame* f = picture.get();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = width;
    f->height = height;
    if (av->av_frame_get_buffer(f, 0) < 0) return false;
    // Room for full-size luma and two quarter-size chroma planes: 640 x 480 takes 307,200 + 2 x
    // 76,800 = 460,800 bytes. The frame's own rows may be wider than the picture, so the planes
    // are later copied row by row.
    std::vector<uint8_t> planes(size_t(width) * size_t(height) * 3 / 2);
    uint8_t* y = planes.data();
    uint8_t* cb = y + size_t(width) * size_t(height);
    uint8_t* cr = cb + size_t(width / 2) * size_t(height / 2);
    // Cleared only after setup has succeeded. A failure in the loop below can leave part of a
    // stream in it, so callers must heed the result.
    out->clear();
    for (int32_t n = 0; n < frames; ++n) {
        // The encoder may still hold a reference to the previous picture's buffer; this gives the
        // frame one of its own before it is overwritten.
        if (av->av_frame_make_writable(f) < 0) return false;
        fill(n, y, cb, cr);
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(f->data[0] + row * f->linesize[0], y + size_t(row) * size_t(width), size_t(width));
        for (int32_t row = 0; row < height / 2; ++row) {
            std::memcpy(f->data[1] + row * f->linesize[1], cb + size_t(row) * size_t(width / 2), size_t(width / 2));
            std::memcpy(f->data[2] + row * f->linesize[2], cr + size_t(row) * size_t(width / 2), size_t(width / 2));
        }
        f->pts = n;
        f->quality = c->global_quality;
        if (av->avcodec_send_frame(c, f) < 0 || !MovieDrainEncoder(av, c, packet.get(), out)) return false;
    }
    // A null frame starts the flush, so that packets still held back by the encoder are written
    // before the end code.
    if (av->avcodec_send_frame(c, nullptr) < 0 || !MovieDrainEncoder(av, c, packet.get(), out)) return false;
    // Sequence end code.
    out->insert(out->end(), {0x00, 0x00, 0x01, 0xB7});
    return true;
}

MovieHeader MovieTestHeader(const MovieTestOptions& o) {
    MovieHeader h;
    // The same test as in MovieMakeTest; without a tone, the audio fields are 0 whatever the
    // options say.
    const bool audio = o.toneHz > 0.0;
    h.fileType = audio ? 1 : 3;
    h.width = o.width;
    h.height = o.height;
    h.frameRate1000 = o.frameRate1000;
    h.frameCount = o.frames;
    h.audioFrequency = audio ? o.audioFrequency : 0;
    h.audioChannels = audio ? o.audioChannels : 0;
    return h;
}

namespace {

// Picture `frame` of the rolling lines: black, the lines' dots white.
void MovieFillRoll(const MovieTestOptions& o, int32_t frame, uint8_t* y, uint8_t* cb, uint8_t* cr) {
    const int32_t w = o.width, h = o.height, dot = std::max(1, o.rollScale);
    // A 5 x 7 dot glyph in a 6 x 12 cell leaves 1 dot between characters and 5 between lines. At
    // scale 4 the cell is 24 x 48 pixels.
    const int32_t advance = 6 * dot, lineHeight = 12 * dot;
    std::memset(y, 16, size_t(w) * size_t(h));
    std::memset(cb, 128, size_t(w / 2) * size_t(h / 2));
    std::memset(cr, 128, size_t(w / 2) * size_t(h / 2));
    // From the first line's top at the bottom edge to the last line's
    // bottom at the top edge.
    const int32_t travel = h + int32_t(o.roll.size()) * lineHeight;
    // With height 480, two lines at scale 4 and 30 frames, travel is 576, so top runs from 480 at
    // frame 0 to -96 at frame 29. The product is taken in 64 bits, and the max avoids dividing by
    // zero for a single frame.
    const int32_t top = h - int32_t(int64_t(travel) * frame / std::max(1, o.frames - 1));
    for (size_t line = 0; line < o.roll.size(); ++line) {
        const std::string& text = o.roll[line];
        // A line wider than the picture gets a negative left edge; the limits on px below cut off
        // both sides.
        const int32_t left = (w - int32_t(text.size()) * advance) / 2, lineTop = top + int32_t(line) * lineHeight;
        for (size_t c = 0; c < text.size(); ++c) {
            for (int32_t dy = 0; dy < 7; ++dy) {
                for (int32_t dx = 0; dx < 5; ++dx) {
                    if (!BootFontDot(uint8_t(text[c]), dx, dy)) continue;
                    for (int32_t py = lineTop + dy * dot; py < lineTop + (dy + 1) * dot; ++py) {
                        if (py < 0 || py >= h) continue;
                        const int32_t x0 = left + int32_t(c) * advance + dx * dot;
                        for (int32_t px = std::max(x0, 0); px < std::min(x0 + dot, w); ++px)
                            y[size_t(py) * size_t(w) + size_t(px)] = 235;
                    }
                }
            }
        }
    }
}

}  // namespace

std::vector<uint8_t> MovieMakeTest(const MovieTestOptions& o) {
    const int32_t w = o.width;
    const int32_t h = o.height;
    // The bars are columns: one line of each plane, copied down.
    auto fill = [&](int32_t frame, uint8_t* y, uint8_t* cb, uint8_t* cr) {
        if (!o.roll.empty()) {
            MovieFillRoll(o, frame, y, cb, cr);
            return;
        }
        for (int32_t x = 0; x < w; ++x) {
            // At width 640 a bar is 80 pixels wide, so at frame 20 the shift is 80 and column 0
            // shows bar 1. The remainder wraps the pattern round after eight bars.
            const int32_t bar = o.solid ? 0 : (((x + 4 * frame) * 8 / w) + o.bars) % 8;
            y[x] = o.solid ? o.y : kBars[bar][0];
            // Chroma has half the horizontal resolution, so each pair of columns takes its colour
            // from the even one.
            if (x % 2 == 0) {
                cb[x / 2] = o.solid ? o.cb : kBars[bar][1];
                cr[x / 2] = o.solid ? o.cr : kBars[bar][2];
            }
        }
        for (int32_t row = 1; row < h; ++row) std::memcpy(y + size_t(row) * size_t(w), y, size_t(w));
        for (int32_t row = 1; row < h / 2; ++row) {
            std::memcpy(cb + size_t(row) * size_t(w / 2), cb, size_t(w / 2));
            std::memcpy(cr + size_t(row) * size_t(w / 2), cr, size_t(w / 2));
        }
    };
    std::vector<uint8_t> video;
    if (!MovieEncodeVideo(w, h, o.frameRate1000, o.frames, fill, &video)) return {};
    std::vector<uint8_t> adx;
    const MovieHeader header = MovieTestHeader(o);
    if (o.toneHz > 0.0) {
        // Multiplies before dividing, in 64 bits, to match the video's length: 30 frames at 30000
        // with 48,000 Hz give 48,000 samples, one second.
        const size_t samples = size_t(int64_t(o.frames) * o.audioFrequency * 1000 / o.frameRate1000);
        const std::vector<int16_t> pcm =
            AdxTestSine(o.toneHz, 8192.0, uint32_t(o.audioFrequency), samples, uint8_t(o.audioChannels));
        AdxEncodeOptions options;
        options.sampleRate = uint32_t(o.audioFrequency);
        options.channels = uint8_t(o.audioChannels);
        adx = AdxEncode(pcm.data(), samples, options);
    }
    return MovieMux(header, video, adx);
}
