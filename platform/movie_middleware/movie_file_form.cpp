/*
 * Writes and checks the movie header's payload and cuts an MPEG-1 system stream into packets. The
 * demuxer keeps no state: the caller owns the read position, so after kNeedMore the same call can
 * be made again once more bytes are there. The header search joins the two parts, taking one
 * demuxer step over a buffer treated as complete and then checking the payload. Encoder and
 * decoder rely on the same word order, so a change to one needs the same change in the other.
 */
#include "platform/movie_middleware/movie_file_form.h"

#include <cstring>

namespace {

constexpr uint32_t kMagic = 0x48564F4Du;  // "MOVH" read little-endian

// Lowest byte first whatever the host's byte order: kMagic goes out as 4D 4F 56 48.
void MovieStoreLe32(std::vector<uint8_t>* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out->push_back(uint8_t(value >> (8 * i)));
}

// The casts come before the shifts because a uint8_t promotes to int, where a top byte of 0x80 or
// more would reach the sign bit.
uint32_t MovieLoadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The largest size that passes is 4080, as 4095 is no multiple of 16.
bool MovieSizeValid(int32_t v) { return v >= 16 && v <= 4095 && v % 16 == 0; }

// Bytes of an MPEG-1 packet header after the length field (stuffing, STD
// buffer, time stamps), or -1 when they do not fit in `size` or are not of
// the standard's form.
int32_t MoviePacketHeaderBytes(const uint8_t* p, size_t size) {
    // At most 16 stuffing bytes are skipped; a 17th 0xFF matches none of the forms below and gives
    // -1.
    size_t i = 0;
    while (i < size && p[i] == 0xFF && i < 16) ++i;
    if (i >= size) return -1;
    if ((p[i] & 0xC0) == 0x40) {
        i += 2;
        if (i >= size) return -1;
    }
    // The top four bits tell the time stamps: 0010 is one in 5 bytes, 0011 two in 10, and the byte
    // 0x0F none. FF FF 21 and four more bytes thus give 7.
    const uint8_t flags = p[i] & 0xF0;
    if (flags == 0x20) {
        i += 5;
    } else if (flags == 0x30) {
        i += 10;
    } else if (p[i] == 0x0F) {
        i += 1;
    } else {
        return -1;
    }
    // The time stamps are stepped over unread, so one check at the end is enough. i equal to size
    // is a packet with an empty payload.
    return i <= size ? int32_t(i) : -1;
}

}  // namespace

std::vector<uint8_t> MovieHeaderEncode(const MovieHeader& header) {
    std::vector<uint8_t> out;
    MovieStoreLe32(&out, kMagic);
    MovieStoreLe32(&out, MOVIE_HEADER_VERSION);
    MovieStoreLe32(&out, uint32_t(header.fileType));
    MovieStoreLe32(&out, uint32_t(header.width));
    MovieStoreLe32(&out, uint32_t(header.height));
    MovieStoreLe32(&out, uint32_t(header.frameRate1000));
    MovieStoreLe32(&out, uint32_t(header.frameCount));
    MovieStoreLe32(&out, uint32_t(header.audioFrequency));
    MovieStoreLe32(&out, uint32_t(header.audioChannels));
    return out;
}

bool MovieHeaderDecode(const uint8_t* payload, size_t size, MovieHeader* header) {
    if (payload == nullptr || size < MOVIE_HEADER_BYTES) return false;
    if (MovieLoadLe32(payload) != kMagic || MovieLoadLe32(payload + 4) != MOVIE_HEADER_VERSION) return false;
    // Filled aside and copied only after the last check, so a refused payload leaves *header as it
    // was.
    MovieHeader h;
    h.fileType = int32_t(MovieLoadLe32(payload + 8));
    h.width = int32_t(MovieLoadLe32(payload + 12));
    h.height = int32_t(MovieLoadLe32(payload + 16));
    h.frameRate1000 = int32_t(MovieLoadLe32(payload + 20));
    h.frameCount = int32_t(MovieLoadLe32(payload + 24));
    h.audioFrequency = int32_t(MovieLoadLe32(payload + 28));
    h.audioChannels = int32_t(MovieLoadLe32(payload + 32));
    if (h.fileType < 1 || h.fileType > 3) return false;
    if (!MovieSizeValid(h.width) || !MovieSizeValid(h.height)) return false;
    if (h.frameRate1000 <= 0 || h.frameCount < 0) return false;
    if (h.fileType == 1) {
        if (h.audioFrequency < 1000 || h.audioFrequency > 192000) return false;
        if (h.audioChannels < 1 || h.audioChannels > 2) return false;
    } else if (h.audioFrequency < 0 || h.audioChannels < 0) {
        return false;
    }
    *header = h;
    return true;
}

MovieDemuxer::Result MovieDemuxer::Next(const uint8_t* data, size_t size, size_t* position,
                                        bool complete, Packet* packet) {
    const Result cut = complete ? kBad : kNeedMore;
    for (;;) {
        const size_t p = *position;
        if (p >= size) return complete ? kEnd : kNeedMore;
        if (size - p < 4) return cut;
        if (data[p] != 0 || data[p + 1] != 0 || data[p + 2] != 1) return kBad;
        const uint8_t code = data[p + 3];
        if (code == 0xB9) {
            *position = p + 4;
            return kEnd;
        }
        if (code == 0xBA) {
            // MPEG-1 pack header: 12 bytes, the SCR's first byte 0010xxx1.
            if (size - p < 12) return cut;
            if ((data[p + 4] & 0xF1) != 0x21) return kBad;
            *position = p + 12;
            // The pack header stays consumed even if the packet after it is cut, so the next call
            // starts at that packet.
            continue;
        }
        if (code < 0xBB) return kBad;
        if (size - p < 6) return cut;
        // Big-endian, unlike the movie header's words: 01 02 is 258 bytes.
        const size_t length = size_t(data[p + 4]) << 8 | data[p + 5];
        if (size - p - 6 < length) return cut;
        const uint8_t* body = data + p + 6;
        *position = p + 6 + length;
        if (code == 0xBB || code == 0xBE) continue;  // system header, padding
        size_t skip = 0;
        // Private stream 2 has no stuffing or time stamps in MPEG-1; its payload starts right
        // after the length.
        if (code != MOVIE_STREAM_HEADER) {
            const int32_t n = MoviePacketHeaderBytes(body, length);
            if (n < 0) return kBad;
            skip = size_t(n);
        }
        packet->streamId = code;
        // Points into the caller's buffer, so the packet is good only as long as those bytes stay
        // in place.
        packet->data = body + skip;
        packet->size = length - skip;
        return kPacket;
    }
}

bool MovieFindHeader(const uint8_t* data, size_t size, MovieHeader* header) {
    if (data == nullptr) return false;
    size_t position = 0;
    MovieDemuxer::Packet packet;
    if (MovieDemuxer::Next(data, size, &position, true, &packet) != MovieDemuxer::kPacket) return false;
    if (packet.streamId != MOVIE_STREAM_HEADER) return false;
    return MovieHeaderDecode(packet.data, packet.size, header);
}
