// Writes true-colour TGA files: uncompressed (type 2) or run-length-encoded
// (type 10), 24 or 32 bits per pixel, no identifier, no colour map. Pixels
// are given red, green, blue (alpha) and stored blue, green, red (alpha);
// rows are written in the order given.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint8_t TGA_TYPE_UNCOMPRESSED = 2;
constexpr uint8_t TGA_TYPE_RUN_LENGTH = 10;
constexpr uint8_t TGA_DESCRIPTOR_TOP_LEFT = 0x20;  // first row is the top row

// The 18-byte header.
std::vector<uint8_t> TgaHeader(uint8_t type, uint16_t width, uint16_t height,
                               uint8_t bitsPerPixel, uint8_t descriptor = TGA_DESCRIPTOR_TOP_LEFT);
// One pixel (3 or 4 bytes, red first) in file order.
std::vector<uint8_t> TgaPixel(const uint8_t* rgba, int bytesPerPixel);
// A run packet: count (1 to 128) copies of one pixel.
std::vector<uint8_t> TgaRunPacket(int count, const uint8_t* rgba, int bytesPerPixel);
// A raw packet: count (1 to 128) pixels in a row.
std::vector<uint8_t> TgaRawPacket(int count, const uint8_t* rgba, int bytesPerPixel);

// A whole file from width x height pixels (bitsPerPixel / 8 bytes each, red
// first); run-length packets pack runs of equal pixels.
std::vector<uint8_t> TgaWriteImage(uint16_t width, uint16_t height, uint8_t bitsPerPixel,
                                   const std::vector<uint8_t>& pixels, bool runLength);
