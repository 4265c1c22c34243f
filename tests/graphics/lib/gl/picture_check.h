// Picture checks for GL tests: a rectangle of the back buffer (read before
// the swap) against one colour or a reference image, each channel within a
// tolerance. The result names the first pixel that differs.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

struct PictureRect {
    int x, y, width, height;  // GL window coordinates, origin bottom left
};

// RGBA bytes of the rectangle, rows bottom to top.
inline std::vector<uint8_t> PictureReadBack(const PictureRect& r) {
    std::vector<uint8_t> pixels(size_t(r.width) * size_t(r.height) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Every pixel of the rectangle against `reference` (RGBA bytes of the same
// size); alpha is compared only when compareAlpha is set.
inline ::testing::AssertionResult PictureMatches(const PictureRect& r,
                                                 const std::vector<uint8_t>& reference,
                                                 int tolerance, bool compareAlpha = false) {
    const std::vector<uint8_t> pixels = PictureReadBack(r);
    if (reference.size() != pixels.size()) {
        return ::testing::AssertionFailure() << "reference has " << reference.size()
                                             << " bytes, the rectangle " << pixels.size();
    }
    const int channels = compareAlpha ? 4 : 3;
    for (size_t p = 0; p < pixels.size(); p += 4) {
        for (int c = 0; c < channels; ++c) {
            if (std::abs(int(pixels[p + c]) - int(reference[p + c])) > tolerance) {
                const size_t index = p / 4;
                return ::testing::AssertionFailure()
                       << "pixel (" << r.x + int(index % size_t(r.width)) << ", "
                       << r.y + int(index / size_t(r.width)) << ") is (" << int(pixels[p]) << ", "
                       << int(pixels[p + 1]) << ", " << int(pixels[p + 2]) << ", "
                       << int(pixels[p + 3]) << "), expected (" << int(reference[p]) << ", "
                       << int(reference[p + 1]) << ", " << int(reference[p + 2]) << ", "
                       << int(reference[p + 3]) << ") within " << tolerance;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Every pixel of the rectangle against one colour.
inline ::testing::AssertionResult PictureMatchesColour(const PictureRect& r, uint8_t red,
                                                       uint8_t green, uint8_t blue, int tolerance) {
    std::vector<uint8_t> reference(size_t(r.width) * size_t(r.height) * 4);
    for (size_t p = 0; p < reference.size(); p += 4) {
        reference[p] = red, reference[p + 1] = green, reference[p + 2] = blue;
        reference[p + 3] = 255;
    }
    return PictureMatches(r, reference, tolerance);
}
