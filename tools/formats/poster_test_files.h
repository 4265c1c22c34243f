// The poster test object's files "st06_poster_test.lnf" (a morph motion:
// target 0's weight from 0 to 1 over SAMPLE_POSTER_MORPH_FRAMES) and
// "st06_poster_test.lng" (a morph target set of one target for a model of
// one vertex buffer of four positions, the quad of QuadModel: the quad
// pushed SAMPLE_POSTER_SHIFT along +x and +y), in the sample data's test
// folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr float SAMPLE_POSTER_MORPH_FRAMES = 20.0f;
inline constexpr float SAMPLE_POSTER_SHIFT = 0.5f;

std::vector<uint8_t> PosterTestMotionFile();
std::vector<uint8_t> PosterTestTargetFile();
// Both into the folder; false with a message when one cannot be written.
bool PosterTestFilesWrite(const std::string& dir);
