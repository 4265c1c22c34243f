// Our movie file form: an ISO/IEC 11172-1 system stream. Its first packet
// (private stream 2) holds the movie header; MPEG-1 video travels in stream
// 0xE0 and one ADX stream in private stream 1. Every pack holds one packet.
//
// Header packet payload, little-endian 32-bit words: "MOVH", version, file
// type (1 video and sound, 2 and 3 video only), width and height (multiples
// of 16, 16 to 4095), frame rate x 1000, frame count, audio frequency and
// channel count (0 without sound).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint8_t MOVIE_STREAM_VIDEO = 0xE0;
constexpr uint8_t MOVIE_STREAM_AUDIO = 0xBD;   // private stream 1
constexpr uint8_t MOVIE_STREAM_HEADER = 0xBF;  // private stream 2
constexpr uint32_t MOVIE_HEADER_VERSION = 1;
constexpr size_t MOVIE_HEADER_BYTES = 36;

struct MovieHeader {
    int32_t fileType = 1;
    int32_t width = 0;
    int32_t height = 0;
    int32_t frameRate1000 = 30000;
    int32_t frameCount = 0;
    int32_t audioFrequency = 0;
    int32_t audioChannels = 0;
};

// The header packet's payload.
std::vector<uint8_t> MovieHeaderEncode(const MovieHeader& header);
// Checks a payload: false for a wrong magic, version or a value out of range.
bool MovieHeaderDecode(const uint8_t* payload, size_t size, MovieHeader* header);

// Walks a system stream packet by packet over the bytes held so far.
class MovieDemuxer {
public:
    enum Result {
        kPacket,  // *packet describes the next packet's payload
        kNeedMore,  // the next pack or packet lies past the bytes held
        kEnd,       // end code, or the end of a complete stream at a pack boundary
        kBad,       // not a stream of our form
    };
    struct Packet {
        uint8_t streamId = 0;
        const uint8_t* data = nullptr;
        size_t size = 0;
    };

    // The next packet from data[*position..size). complete: no bytes follow
    // (a cut pack or packet is then bad). *position moves past what was read.
    static Result Next(const uint8_t* data, size_t size, size_t* position, bool complete,
                       Packet* packet);
};

// Finds and checks the header packet in a stream's first bytes (it must be
// the first packet). False when none is whole inside them or it is refused.
bool MovieFindHeader(const uint8_t* data, size_t size, MovieHeader* header);
