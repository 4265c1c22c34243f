/*
 * Turns a TGA stream into a malloc'ed pixel buffer with red first. The first 12 bytes choose the
 * plain or the run-length reader; both let ReadSpecification check the sizes and allocate before
 * they decode. Failures after the file is open go through Fail, which prints the message and
 * releases the buffer, so callers have nothing to free. On success the buffer belongs to the
 * texture record.
 */
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "framework/core/debug.h"
#include "test/draw/tcl_texture.h"

namespace {

// All 12 bytes are compared, so a file with an identifier, a colour map or a non-zero origin is
// refused as well. The two headers differ just in the type byte.
const uint8_t kUncompressedHeader[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kRunLengthHeader[12] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};

bool ReadBytes(FILE* file, void* destination, size_t n) {
    return std::fread(destination, 1, n, file) == n;
}

// Bytes from the current position to the end of the stream, or -1.
long Remaining(FILE* file) {
    // The position is restored after the seek to the end, because the caller goes on reading pixel
    // data from here.
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return -1;
    return end - here;
}

// Frees whatever the record holds, so `pixels` must be null or a malloc'ed buffer even when the
// very first read fails.
void Fail(TCL_TEXTURE* texture, const char* message) {
    PlPrintf("%s", message);
    TclFreeTexturePixels(texture);
}

// Width, height and depth; the buffer when the stream can hold the image
// (the smallest encoding of width x height pixels is `minimum` bytes).
bool ReadSpecification(TCL_TEXTURE* texture, FILE* file, bool runLength) {
    uint8_t spec[6];
    if (!ReadBytes(file, spec, sizeof spec)) {
        Fail(texture, "Error could not read info header");
        return false;
    }
    // Sizes are little-endian: the bytes 0x80 0x02 give 640. The sixth byte, the descriptor, is
    // read to move past it but not used.
    texture->width = spec[0] | spec[1] << 8;
    texture->height = spec[2] | spec[3] << 8;
    texture->bitsPerPixel = spec[4];
    if (texture->width == 0 || texture->height == 0 ||
        (texture->bitsPerPixel != 24 && texture->bitsPerPixel != 32)) {
        Fail(texture, runLength ? "Error Invalid texture information"
                                : "Error invalid texture information");
        return false;
    }
    texture->format = texture->bitsPerPixel == 24 ? GL_RGB : GL_RGBA;

    // 64 bits are needed here: 65535 x 65535 pixels of 4 bytes is about 17 billion and would
    // overflow 32.
    const uint64_t bpp = uint64_t(texture->bitsPerPixel) / 8;
    // For 300 pixels at 24 bits, run-length data needs at least 3 packets of 4 bytes, 12 in all,
    // while plain data needs 900.
    const uint64_t pixels = uint64_t(texture->width) * uint64_t(texture->height);
    // One header byte and one pixel store at most 128 pixels.
    const uint64_t minimum = runLength ? (pixels + 127) / 128 * (1 + bpp) : pixels * bpp;
    const long remaining = Remaining(file);
    if (remaining < 0 || uint64_t(remaining) < minimum) {
        Fail(texture, "Error could not read image data");
        return false;
    }
    // Replaces the pointer without freeing the old one, so the record must not own a buffer on
    // entry.
    texture->pixels = static_cast<uint8_t*>(std::malloc(size_t(pixels * bpp)));
    if (texture->pixels == nullptr) {
        Fail(texture, "Error could not allocate memory for image");
        return false;
    }
    return true;
}

bool ReadUncompressed(TCL_TEXTURE* texture, FILE* file) {
    if (!ReadSpecification(texture, file, false)) return false;
    const size_t bpp = size_t(texture->bitsPerPixel) / 8;
    const size_t size = size_t(texture->width) * size_t(texture->height) * bpp;
    if (!ReadBytes(file, texture->pixels, size)) {
        Fail(texture, "Error could not read image data");
        return false;
    }
    // The first and third byte of each pixel change places; green, and alpha at 32 bits, stay
    // where they are.
    for (size_t i = 0; i < size; i += bpp) std::swap(texture->pixels[i], texture->pixels[i + 2]);
    return true;
}

void StorePixel(uint8_t* out, const uint8_t* pixel, size_t bpp) {
    out[0] = pixel[2];
    out[1] = pixel[1];
    out[2] = pixel[0];
    if (bpp == 4) out[3] = pixel[3];
}

bool ReadRunLength(TCL_TEXTURE* texture, FILE* file) {
    if (!ReadSpecification(texture, file, true)) return false;
    const size_t bpp = size_t(texture->bitsPerPixel) / 8;
    const size_t total = size_t(texture->width) * size_t(texture->height);
    uint8_t pixel[4];
    size_t stored = 0;
    while (stored < total) {
        uint8_t header;
        if (!ReadBytes(file, &header, 1)) {
            Fail(texture, "Error could not read RLE header");
            return false;
        }
        // The high bit marks a run. Header 130 repeats one pixel 3 times (130 - 127), and header 2
        // is followed by 3 separate pixels (2 + 1).
        const bool run = header >= 128;
        const size_t count = run ? size_t(header) - 127 : size_t(header) + 1;
        // Checked before the packet is stored, as it could otherwise write past the buffer. Just
        // the total counts, so a packet may cross the end of a row.
        if (stored + count > total) {
            Fail(texture, "Error too many pixels read");
            return false;
        }
        // A run has one pixel in the file, read once here; the loop below reads a new one per step
        // for the other packets.
        if (run && !ReadBytes(file, pixel, bpp)) {
            Fail(texture, "Error could not read from file");
            return false;
        }
        for (size_t i = 0; i < count; ++i, ++stored) {
            if (!run && !ReadBytes(file, pixel, bpp)) {
                Fail(texture, "Error could not read image data");
                return false;
            }
            StorePixel(texture->pixels + stored * bpp, pixel, bpp);
        }
    }
    return true;
}

}  // namespace

void TclFreeTexturePixels(TCL_TEXTURE* texture) {
    std::free(texture->pixels);
    texture->pixels = nullptr;
}

bool TclReadTgaStream(TCL_TEXTURE* texture, FILE* file) {
    uint8_t header[12];
    if (!ReadBytes(file, header, sizeof header)) {
        Fail(texture, "Error could not read file header");
        return false;
    }
    // Either reader expects the stream right behind these 12 bytes, at the width.
    if (std::memcmp(header, kUncompressedHeader, sizeof header) == 0) {
        return ReadUncompressed(texture, file);
    }
    if (std::memcmp(header, kRunLengthHeader, sizeof header) == 0) {
        return ReadRunLength(texture, file);
    }
    Fail(texture, "Error TGA file be type 2 or type 10 ");
    return false;
}

bool ReadTga(TCL_TEXTURE* texture, const char* path) {
    // A null path is reported like a file that does not open, and the record stays untouched.
    FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr) {
        PlPrintf("Error could not open texture file\n");
        return false;
    }
    // The stream is closed whether or not the image was accepted.
    const bool ok = TclReadTgaStream(texture, file);
    std::fclose(file);
    return ok;
}
