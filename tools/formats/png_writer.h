// Writes 8-bit RGB pictures (rows from the top, three bytes a pixel) as PNG
// files: one IDAT chunk deflated through zlib, filter 0 on every row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The file's bytes; empty when the size does not match the pixels or zlib
// fails. `level` is zlib's compression level (0 to 9).
std::vector<uint8_t> PngEncodeRgb(const std::vector<uint8_t>& rgb, int width, int height,
                                  int level = 6);
// False when the picture cannot be encoded or the file cannot be written.
bool PngWriteRgb(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
                 int level = 6);
