// A movie in memory holds at least the analysed header bytes: short movies
// get a padding packet before their end code, so that the stream stays
// whole (bytes after the end code would be read as a damaged pack).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> MoviePadded(std::vector<uint8_t> movie, size_t size = 20480) {
    if (movie.size() < 4 || movie.size() >= size) return movie;
    movie.resize(movie.size() - 4);  // the end code
    const size_t length = std::min<size_t>(size > movie.size() + 10 ? size - movie.size() - 10 : 0, 0xFFFF);
    const uint8_t head[6] = {0x00, 0x00, 0x01, 0xBE, uint8_t(length >> 8), uint8_t(length)};
    movie.insert(movie.end(), head, head + 6);
    movie.insert(movie.end(), length, 0xFF);
    const uint8_t end[4] = {0x00, 0x00, 0x01, 0xB9};
    movie.insert(movie.end(), end, end + 4);
    return movie;
}
