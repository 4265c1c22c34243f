/*
 * Builds TGA images in memory as byte vectors. TgaWriteImage puts the header first and then either
 * appends the pixels one by one or splits them greedily into run and raw packets. Both packet
 * builders pass their pixels through TgaPixel, so the change of channel order happens in one
 * place. Nothing is kept between calls.
 */
#include "tools/formats/tga_writer.h"

#include <cstring>

std::vector<uint8_t> TgaHeader(uint8_t type, uint16_t width, uint16_t height,
                               uint8_t bitsPerPixel, uint8_t descriptor) {
    // The bytes not set below stay zero, which declares no identifier, no colour map and an origin
    // of 0, 0.
    std::vector<uint8_t> out(18, 0);
    out[2] = type;
    // Sizes go low byte first: a width of 300 (0x012C) is stored as 2C 01.
    out[12] = uint8_t(width);
    out[13] = uint8_t(width >> 8);
    out[14] = uint8_t(height);
    out[15] = uint8_t(height >> 8);
    out[16] = bitsPerPixel;
    out[17] = descriptor;
    return out;
}

// Reads rgba[3] only when bytesPerPixel is 4, so a three-byte pixel at the very end of a buffer is
// not read past.
std::vector<uint8_t> TgaPixel(const uint8_t* rgba, int bytesPerPixel) {
    std::vector<uint8_t> out = {rgba[2], rgba[1], rgba[0]};
    if (bytesPerPixel == 4) out.push_back(rgba[3]);
    return out;
}

std::vector<uint8_t> TgaRunPacket(int count, const uint8_t* rgba, int bytesPerPixel) {
    // The top bit marks a run and the low seven bits hold count - 1, so 3 copies give 0x82 and 128
    // give 0xFF. A count of 129 would wrap to 0x80, a run of one.
    std::vector<uint8_t> out = {uint8_t(0x80 | (count - 1))};
    const std::vector<uint8_t> pixel = TgaPixel(rgba, bytesPerPixel);
    out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

std::vector<uint8_t> TgaRawPacket(int count, const uint8_t* rgba, int bytesPerPixel) {
    // The top bit must stay clear: 128 pixels give 0x7F, while 129 would give 0x80 and be read as
    // a run packet.
    std::vector<uint8_t> out = {uint8_t(count - 1)};
    for (int i = 0; i < count; ++i) {
        const std::vector<uint8_t> pixel = TgaPixel(rgba + i * bytesPerPixel, bytesPerPixel);
        out.insert(out.end(), pixel.begin(), pixel.end());
    }
    return out;
}

// The pixels must hold at least width * height * (bitsPerPixel / 8) bytes, as no size is checked
// here. A zero width or height returns the header alone.
std::vector<uint8_t> TgaWriteImage(uint16_t width, uint16_t height, uint8_t bitsPerPixel,
                                   const std::vector<uint8_t>& pixels, bool runLength) {
    const int bpp = bitsPerPixel / 8;
    const size_t count = size_t(width) * height;
    std::vector<uint8_t> out =
        TgaHeader(runLength ? TGA_TYPE_RUN_LENGTH : TGA_TYPE_UNCOMPRESSED, width, height,
                  bitsPerPixel);
    // Compares whole pixels, so at 32 bits two pixels that differ only in alpha do not join a run.
    auto same = [&](size_t a, size_t b) {
        return std::memcmp(&pixels[a * bpp], &pixels[b * bpp], size_t(bpp)) == 0;
    };
    auto append = [&](const std::vector<uint8_t>& bytes) {
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    if (!runLength) {
        for (size_t i = 0; i < count; ++i) append(TgaPixel(&pixels[i * bpp], bpp));
        return out;
    }
    // The pixels A A A B C C become a run of 3, a raw packet of 1 and a run of 2. The image is
    // handled as one sequence, so a packet may carry on across a row end.
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && run < 128 && same(i, i + run)) ++run;
        // A run of one falls through to the raw branch, where it can share a header byte with the
        // pixels after it.
        if (run >= 2) {
            append(TgaRunPacket(int(run), &pixels[i * bpp], bpp));
            i += run;
            continue;
        }
        // Raw until the next pair of equal pixels.
        size_t raw = 1;
        // Pixel i already differs from its successor or is the last, so raw can start at 1 and the
        // loop always advances. The look-ahead stops before a pair, leaving both of its pixels for
        // the next run; the last pixel has no successor and is taken raw.
        while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1)))
            ++raw;
        append(TgaRawPacket(int(raw), &pixels[i * bpp], bpp));
        i += raw;
    }
    return out;
}
