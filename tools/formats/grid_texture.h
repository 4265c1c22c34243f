// A DDS texture laid out as a grid of cells, each cell filled with its own
// colour: the sheets that texture animation modules step through.
#pragma once

#include <cstdint>
#include <vector>

// RGBA8, opaque; columns x rows cells of cellPixels square, cell n (row by
// row from the top-left texel) coloured colours[n] as 0xRRGGBB.
std::vector<uint8_t> GridDds(uint32_t columns, uint32_t rows, uint32_t cellPixels,
                             const std::vector<uint32_t>& colours);
