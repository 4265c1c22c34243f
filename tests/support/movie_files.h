// Writer-made movies for the movie tests, made once per test program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/movie_writer.h"

// A small movie: width x height at 30 pictures a second, `frames` pictures
// of colour bars, with a tone unless toneHz is 0.
const std::vector<uint8_t>& MovieTestBars(int32_t frames, int32_t width = 64, int32_t height = 48,
                                          double toneHz = 0.0);
// Writes bytes to a file; false when it cannot be written.
bool MovieTestWrite(const std::string& path, const std::vector<uint8_t>& bytes);
