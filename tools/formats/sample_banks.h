// The sample data set's banks, in the directory the game's "data+" names
// ("../fs/test/"): bank 161 "common" (a texture, a quad model over it, its
// texture list, a raw table) and bank 466 "stage_common" (quads in two lists).
#pragma once

#include <string>

constexpr int SAMPLE_BANK_COMMON = 161;
constexpr int SAMPLE_BANK_STAGE_COMMON = 466;
// The diffuse colour of the quad of "common" (red, green, blue).
constexpr float SAMPLE_COMMON_QUAD_COLOUR[3] = {0.2f, 0.6f, 1.0f};

// Writes every sample bank into dataDir; false with a message on standard
// error when one cannot be written.
bool SampleBanksWrite(const std::string& dataDir);
