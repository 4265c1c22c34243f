/*
 * Turns elementary stream bytes into pictures. Feed lets the parser cut the bytes into compressed
 * pictures, which wait in m_packets until Receive passes them to the decoder. Receive asks for a
 * finished picture first and sends input only when the decoder wants some. After EndOfStream the
 * queue and then the pictures still inside the decoder come out before kEnd. Reset has to succeed
 * before Feed has any effect.
 */
#include "platform/movie_middleware/movie_video_decoder.h"

#include <cstring>

#include "platform/movie_middleware/movie_av_library.h"

MovieVideoDecoder::~MovieVideoDecoder() { Close(); }

// Can be called again at any time: the two free calls set their pointers to null, and the parser's
// is cleared by hand. m_errors is kept, so the count runs on over a list's files.
void MovieVideoDecoder::Close() {
    if (m_av != nullptr) {
        if (m_parser != nullptr) m_av->av_parser_close(m_parser);
        m_av->avcodec_free_context(&m_context);
        m_av->av_frame_free(&m_frame);
    }
    m_parser = nullptr;
    m_packets.clear();
    m_ended = m_flushSent = false;
}

bool MovieVideoDecoder::Reset() {
    Close();
    m_av = MovieAvLoad();
    if (m_av == nullptr) return false;
    // Damaged pictures are counted, not printed.
    m_av->av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = m_av->avcodec_find_decoder(AV_CODEC_ID_MPEG1VIDEO);
    if (codec == nullptr) return false;
    m_context = m_av->avcodec_alloc_context3(codec);
    m_parser = m_av->av_parser_init(AV_CODEC_ID_MPEG1VIDEO);
    m_frame = m_av->av_frame_alloc();
    if (m_context == nullptr || m_parser == nullptr || m_frame == nullptr) {
        Close();
        return false;
    }
    // Has to be set before the codec is opened. One thread also avoids the delay in pictures that
    // frame threading brings.
    m_context->thread_count = 1;
    if (m_av->avcodec_open2(m_context, codec, nullptr) < 0) {
        Close();
        return false;
    }
    return true;
}

void MovieVideoDecoder::Parse(const uint8_t* data, size_t size) {
    if (m_parser == nullptr) return;
    // An empty input flushes the parser's last packet.
    do {
        uint8_t* out = nullptr;
        int outSize = 0;
        const int used = m_av->av_parser_parse2(m_parser, m_context, &out, &outSize, data, int(size),
                                                AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (out != nullptr && outSize > 0) {
            // libavcodec reads a little past a packet: zero padding follows.
            m_packets.emplace_back(out, out + outSize);
            m_packets.back().resize(size_t(outSize) + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        }
        // Neither input used nor output made: going on would loop for ever.
        if (used <= 0 && outSize <= 0) return;
        if (used > 0) {
            data += used;
            size -= size_t(used);
        }
    } while (size > 0);
}

void MovieVideoDecoder::Feed(const uint8_t* data, size_t size) {
    // An empty packet must not reach Parse, where a size of 0 means flush.
    if (size == 0 || m_ended) return;
    // The parser, too, reads past its input: a padded copy.
    m_input.assign(data, data + size);
    m_input.resize(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    Parse(m_input.data(), size);
}

void MovieVideoDecoder::EndOfStream() {
    if (m_ended) return;
    Parse(nullptr, 0);
    m_ended = true;
}

MovieVideoDecoder::Result MovieVideoDecoder::Receive() {
    if (m_context == nullptr) return kEnd;
    for (;;) {
        const int r = m_av->avcodec_receive_frame(m_context, m_frame);
        if (r == 0) return kPicture;
        if (r == AVERROR_EOF) return kEnd;
        if (r != AVERROR(EAGAIN)) {
            ++m_errors;
            return kEnd;
        }
        if (!m_packets.empty()) {
            std::vector<uint8_t>& bytes = m_packets.front();
            AVPacket* packet = m_av->av_packet_alloc();
            if (packet == nullptr) return kEnd;
            packet->data = bytes.data();
            // The queued size includes the padding, which is not part of the picture.
            packet->size = int(bytes.size() - AV_INPUT_BUFFER_PADDING_SIZE);
            const int s = m_av->avcodec_send_packet(m_context, packet);
            // The packet has no buffer reference of its own, so this frees only the packet; the
            // bytes stay with m_packets.
            m_av->av_packet_free(&packet);
            // The decoder must give out a picture first, so the packet stays at the front of the
            // queue for another try.
            if (s == AVERROR(EAGAIN)) continue;
            if (s < 0) ++m_errors;
            m_packets.pop_front();
            continue;
        }
        if (m_ended && !m_flushSent) {
            // A null packet starts draining. It is sent once, after the queue is empty, because
            // the decoder takes no more packets after it.
            m_av->avcodec_send_packet(m_context, nullptr);
            m_flushSent = true;
            continue;
        }
        return kNeedData;
    }
}

bool MovieCopyPicture(const AVFrame* f, int32_t width, int32_t height, uint8_t* planes) {
    if (f == nullptr || f->format != AV_PIX_FMT_YUV420P) return false;
    if (f->width != width || f->height != height) return false;
    const size_t w = size_t(width);
    const size_t h = size_t(height);
    // Copied row by row because the decoder's rows may be longer than the picture. For 32 x 16, Y
    // fills 512 bytes, Cb starts at 512 and Cr at 640.
    for (size_t row = 0; row < h; ++row) std::memcpy(planes + row * w, f->data[0] + row * size_t(f->linesize[0]), w);
    uint8_t* cb = planes + w * h;
    uint8_t* cr = cb + (w / 2) * (h / 2);
    for (size_t row = 0; row < h / 2; ++row) {
        std::memcpy(cb + row * (w / 2), f->data[1] + row * size_t(f->linesize[1]), w / 2);
        std::memcpy(cr + row * (w / 2), f->data[2] + row * size_t(f->linesize[2]), w / 2);
    }
    return true;
}

int32_t MoviePictureType(const AVFrame* f) {
    switch (f->pict_type) {
        case AV_PICTURE_TYPE_I: return 1;
        case AV_PICTURE_TYPE_P: return 2;
        case AV_PICTURE_TYPE_B: return 3;
        default: return 4;
    }
}
