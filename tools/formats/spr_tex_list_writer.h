// The sprite layer's "TEXC" texture-list block: per texture its entries of
// four words.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

using SprTexEntryWords = std::array<uint32_t, 4>;

std::vector<uint8_t> WriteSprTexList(const std::vector<std::vector<SprTexEntryWords>>& textures);
