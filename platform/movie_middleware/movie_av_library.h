// libavcodec and libavutil, opened by their versioned sonames the first time a
// movie is decoded or encoded, so that programs which never touch a movie do
// not load them (and the libraries they bring) at start.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

// The functions the movie decoder and the movie writer call.
#define MOVIE_AV_FUNCTIONS(X) \
    X(av_log_set_level)       \
    X(av_frame_alloc)         \
    X(av_frame_free)          \
    X(av_frame_get_buffer)    \
    X(av_frame_make_writable) \
    X(av_packet_alloc)        \
    X(av_packet_free)         \
    X(av_packet_unref)        \
    X(av_parser_init)         \
    X(av_parser_parse2)       \
    X(av_parser_close)        \
    X(avcodec_find_decoder)   \
    X(avcodec_find_encoder)   \
    X(avcodec_alloc_context3) \
    X(avcodec_free_context)   \
    X(avcodec_open2)          \
    X(avcodec_send_packet)    \
    X(avcodec_receive_frame)  \
    X(avcodec_send_frame)     \
    X(avcodec_receive_packet)

struct MovieAvLibrary {
#define MOVIE_AV_MEMBER(name) decltype(&::name) name;
    MOVIE_AV_FUNCTIONS(MOVIE_AV_MEMBER)
#undef MOVIE_AV_MEMBER
};

// The functions, loaded once (thread-safe); null when a library or one of the
// functions is missing (the reason is printed once).
const MovieAvLibrary* MovieAvLoad();
