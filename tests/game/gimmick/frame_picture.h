// A stage test's picture: one game frame, its back buffer read before the
// swap, and the count of pixels in which two pictures differ.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/flow/app/app_main.h"
#include "graphics/objects/system/hy_system.h"

inline std::vector<uint8_t> GimFramePicture(int width, int height) {
    AppFrame();
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    HyFrameEnd();
    return rgba;
}

// Pixels whose colour differs by more than the tolerance in a channel.
inline int GimDifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance = 2) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c) differs = differs || std::abs(int(a[i + c]) - int(b[i + c])) > tolerance;
        n += differs;
    }
    return n;
}
