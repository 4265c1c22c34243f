/*
 * Paints a grid of solid cells into a DDS image texel by texel and returns the whole file's bytes.
 */
#include "tools/formats/grid_texture.h"

#include <cstring>

#include "tools/formats/dds_writer.h"

std::vector<uint8_t> GridDds(uint32_t columns, uint32_t rows, uint32_t cellPixels,
                             const std::vector<uint32_t>& colours) {
    DdsDesc desc;
    desc.width = columns * cellPixels;
    desc.height = rows * cellPixels;
    DdsImage image = DdsMakeImage(desc);
    const DdsLevel& level = image.levels.at(0);
    for (uint32_t y = 0; y < desc.height; ++y) {
        for (uint32_t x = 0; x < desc.width; ++x) {
            // With 4 columns of 16-pixel cells, texel (20, 35) falls in cell 2 * 4 + 1 = 9.
            const uint32_t cell = y / cellPixels * columns + x / cellPixels;
            // Cells without a colour turn opaque black.
            const uint32_t rgb = cell < colours.size() ? colours[cell] : 0;
            const uint8_t bgra[4] = {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), 0xFF};
            std::memcpy(&image.bytes[level.offset + 4 * (y * desc.width + x)], bgra, 4);
        }
    }
    return image.bytes;
}
