/*
 * Builds a complete PNG in memory and, on request, puts it on disk. The encoder checks the
 * dimensions, lays the rows out with their filter bytes, compresses them, and appends the
 * signature and chunks in order. The file writer takes an empty result as failure before it opens
 * the path, so a rejected picture leaves an existing file untouched.
 */
#include "tools/formats/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace {

void PngPutBe32(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// Length, tag, data and the CRC-32 of tag and data.
void PngChunk(std::vector<uint8_t>& out, const char* tag, const uint8_t* data, size_t size) {
    PngPutBe32(out, uint32_t(size));
    // An index, not a pointer, because the inserts below may reallocate the buffer. It marks the
    // tag, so the CRC leaves out the length field.
    const size_t body = out.size();
    out.insert(out.end(), tag, tag + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    PngPutBe32(out, uint32_t(crc32(0, out.data() + body, uInt(out.size() - body))));
}

}  // namespace

std::vector<uint8_t> PngEncodeRgb(const std::vector<uint8_t>& rgb, int width, int height,
                                  int level) {
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) return {};
    const size_t row = 3 * size_t(width);
    // For a 2 x 2 picture row is 6 and raw holds 14 bytes, with pixels starting at 1 and 8.
    std::vector<uint8_t> raw((row + 1) * size_t(height), 0);
    for (size_t y = 0; y < size_t(height); ++y) {
        std::copy(rgb.begin() + ptrdiff_t(y * row), rgb.begin() + ptrdiff_t((y + 1) * row),
                  raw.begin() + ptrdiff_t(y * (row + 1) + 1));  // after the filter byte 0
    }
    // Passed in as the capacity, then overwritten by compress2 with the real size, which is why
    // IDAT takes packedSize and not packed.size().
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), level) != Z_OK)
        return {};

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PngPutBe32(header, uint32_t(width));
    PngPutBe32(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, filter 0, not interlaced
    PngChunk(out, "IHDR", header.data(), header.size());
    PngChunk(out, "IDAT", packed.data(), packedSize);
    PngChunk(out, "IEND", nullptr, 0);
    return out;
}

bool PngWriteRgb(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
                 int level) {
    const std::vector<uint8_t> bytes = PngEncodeRgb(rgb, width, height, level);
    if (bytes.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first so that it also happens after a short write, and a failed final flush
    // counts as failure.
    return std::fclose(f) == 0 && ok;
}
