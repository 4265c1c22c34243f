// Choice of the video mode line to switch to.
#pragma once

#include <cstdint>

// The fields of a mode line the choice reads (dot clock in kHz).
struct PlVideoModeLine {
    uint32_t dotClock;
    uint32_t hDisplay;
    uint32_t hTotal;
    uint32_t vDisplay;
    uint32_t vTotal;
};

// Refresh rate in whole Hz: dot clock x 1000 / (horizontal total x vertical
// total), unsigned and truncated; 0 for a line with a zero total.
uint32_t PlVideoModeRate(const PlVideoModeLine& line);
// Index of the first line of the given display size whose rate differs from
// the refresh by less than 3 Hz, or -1.
int PlVideoModeFind(const PlVideoModeLine* lines, int count, int32_t width, int32_t height,
                    int32_t refresh);
