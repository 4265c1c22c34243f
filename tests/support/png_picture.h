// A picture read back in a test (RGB, rows from the top) written as a PNG
// file a reader can open, through the format writers' PNG writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/png_writer.h"

// False when the file cannot be written.
inline bool WritePngPicture(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
    return PngWriteRgb(path, rgb, width, height);
}
