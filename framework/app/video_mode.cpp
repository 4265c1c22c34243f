/*
 * Picks a mode line by exact size and by the rate its timings give.
 */
#include "framework/app/video_mode.h"

#include <cmath>

uint32_t PlVideoModeRate(const PlVideoModeLine& line) {
    const uint64_t frame = uint64_t(line.hTotal) * line.vTotal;
    if (frame == 0) return 0;
    // 25175 kHz over 800 x 525 is 59.9, truncated to 59, which still matches a request for 60.
    return uint32_t(uint64_t(line.dotClock) * 1000u / frame);
}

int PlVideoModeFind(const PlVideoModeLine* lines, int count, int32_t width, int32_t height,
                    int32_t refresh) {
    if (lines == nullptr) return -1;
    for (int i = 0; i < count; ++i) {
        const PlVideoModeLine& line = lines[i];
        if (int64_t(line.hDisplay) != width || int64_t(line.vDisplay) != height) continue;
        // A zero total yields rate 0, which would match a refresh below 3.
        if (uint64_t(line.hTotal) * line.vTotal == 0) continue;
        const float difference = float(PlVideoModeRate(line)) - float(refresh);
        if (std::fabs(difference) < 3.0f) return i;
    }
    return -1;
}
