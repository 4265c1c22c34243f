// MPEG-1 video of one movie file through libavcodec's parser and decoder,
// on the calling thread. Pictures come out in display order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

struct AVCodecContext;
struct AVCodecParserContext;
struct AVFrame;
struct MovieAvLibrary;

class MovieVideoDecoder {
public:
    enum Result { kPicture, kNeedData, kEnd };

    MovieVideoDecoder() = default;
    ~MovieVideoDecoder();
    MovieVideoDecoder(const MovieVideoDecoder&) = delete;
    MovieVideoDecoder& operator=(const MovieVideoDecoder&) = delete;

    // Opens the decoder (again) for a new stream; false when libavcodec refuses.
    bool Reset();
    void Close();
    // Elementary stream bytes in stream order.
    void Feed(const uint8_t* data, size_t size);
    // No more bytes follow: the last pictures are drained.
    void EndOfStream();
    // The next picture (Picture() until the next call), or what is missing.
    Result Receive();
    const AVFrame* Picture() const { return m_frame; }
    // Pictures libavcodec refused to decode.
    int32_t Errors() const { return m_errors; }
    // Compressed pictures waiting for the decoder.
    size_t Queued() const { return m_packets.size(); }

private:
    void Parse(const uint8_t* data, size_t size);

    const MovieAvLibrary* m_av = nullptr;
    AVCodecContext* m_context = nullptr;
    AVCodecParserContext* m_parser = nullptr;
    AVFrame* m_frame = nullptr;
    std::deque<std::vector<uint8_t>> m_packets;  // each followed by zero padding
    std::vector<uint8_t> m_input;
    bool m_ended = false;
    bool m_flushSent = false;
    int32_t m_errors = 0;
};

// Copies a decoded picture into planes of width x height (pitches width and
// width / 2), Y then Cb then Cr. False when it is not a 4:2:0 picture of
// exactly that size.
bool MovieCopyPicture(const AVFrame* picture, int32_t width, int32_t height, uint8_t* planes);
// Picture type of the middleware's frame record (1 I, 2 P, 3 B, 4 D).
int32_t MoviePictureType(const AVFrame* picture);
