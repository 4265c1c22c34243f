// Writer of our movie file form (platform/movie_middleware/movie_file_form.h):
// MPEG-1 video encoded in process with libavcodec (bit-exact, one thread, so
// the bytes are the same on every machine) and an ADX stream, muxed into an
// MPEG-1 system stream behind the header packet.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/movie_middleware/movie_file_form.h"

// Muxes a video elementary stream and an ADX stream (empty: none) behind the
// header packet; packets of at most 2,016 payload bytes, audio interleaved in
// proportion to the video.
std::vector<uint8_t> MovieMux(const MovieHeader& header, const std::vector<uint8_t>& video,
                              const std::vector<uint8_t>& adx);

// Fills picture `frame` in 4:2:0 planes (pitches width and width / 2).
using MoviePictureFill = std::function<void(int32_t frame, uint8_t* y, uint8_t* cb, uint8_t* cr)>;

// Encodes `frames` pictures of width x height as an MPEG-1 video stream at
// one of MPEG-1's frame rates (x 1000). False when the encoder refuses.
bool MovieEncodeVideo(int32_t width, int32_t height, int32_t frameRate1000, int32_t frames,
                      const MoviePictureFill& fill, std::vector<uint8_t>* out);

struct MovieTestOptions {
    int32_t width = 640;
    int32_t height = 480;
    int32_t frameRate1000 = 30000;
    int32_t frames = 30;
    // Solid pictures of this Y, Cb, Cr when solid; else eight colour bars,
    // turned by `bars` places, moving 4 pixels a picture.
    bool solid = false;
    uint8_t y = 128, cb = 128, cr = 128;
    int32_t bars = 0;
    // When not empty: these lines, centred, white on black, roll up from
    // below the picture to above it over the movie's length instead (a
    // staff roll); glyphs of the boot font at `rollScale` pixels a dot.
    std::vector<std::string> roll;
    int32_t rollScale = 4;
    // A sine tone of this frequency over the movie's length (0: video only).
    double toneHz = 440.0;
    int32_t audioFrequency = 48000;
    int32_t audioChannels = 1;
};

// A whole movie file of our form; empty when the encoder refuses.
std::vector<uint8_t> MovieMakeTest(const MovieTestOptions& options);
// Its header as written.
MovieHeader MovieTestHeader(const MovieTestOptions& options);
