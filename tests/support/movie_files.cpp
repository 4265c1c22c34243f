/*
 * Generates test movies in memory, one per distinct set of arguments, and writes byte buffers to
 * files.
 */
#include "tests/support/movie_files.h"

#include <fstream>
#include <map>
#include <tuple>

const std::vector<uint8_t>& MovieTestBars(int32_t frames, int32_t width, int32_t height, double toneHz) {
    static std::map<std::tuple<int32_t, int32_t, int32_t, double>, std::vector<uint8_t>> made;
    // A new key starts as an empty vector; map entries never move, so references returned earlier
    // stay valid.
    std::vector<uint8_t>& movie = made[{frames, width, height, toneHz}];
    if (movie.empty()) {
        MovieTestOptions o;
        o.frames = frames;
        o.width = width;
        o.height = height;
        o.toneHz = toneHz;
        movie = MovieMakeTest(o);
    }
    return movie;
}

bool MovieTestWrite(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Flushing first makes a failed open or write return false.
    return bool(out.flush());
}
