// A flat view: most of the 3-D area of a play picture one colour (a wall, a
// crate's face, the own fighter's body seen from inside), the rule the
// outside player's flat-view check uses too (tools/outside-play/screen.py).
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace FlatView {

// The 3-D area: the window less the HUD's bands (life bars, time box and
// magazine at the top, the clock and the step marks at the bottom).
constexpr double kTopBand = 0.20;
constexpr double kBottomBand = 0.12;
// A picture is flat when this share of the area lies within kDistance (the
// largest channel difference) of its commonest colour.
constexpr double kFlatShare = 0.8;
constexpr int kDistance = 16;
// A traced target inside this middle share of the window (each way) makes
// the view a view of the target, however plain the wall behind it.
constexpr double kMiddle = 0.8;
// Every kStep-th pixel of every kStep-th row is read.
constexpr int kStep = 4;

struct Result {
    double share = 0;                 // of the area near the commonest colour
    std::array<int, 3> colour{0, 0, 0};  // that colour's mean
};

// Reads an RGB picture, rows from the window's top.
inline Result Measure(const std::vector<uint8_t>& rgb, int width, int height) {
    Result r;
    const int y0 = int(height * kTopBand), y1 = int(height * (1.0 - kBottomBand));
    if (width <= 0 || y1 <= y0 || rgb.size() < size_t(width) * size_t(height) * 3) return r;
    // Colours in bins of 16 a channel; the commonest bin's mean is the colour.
    std::vector<int> count(4096, 0);
    std::vector<std::array<int64_t, 3>> sum(4096, {0, 0, 0});
    int64_t total = 0;
    for (int y = y0; y < y1; y += kStep) {
        for (int x = 0; x < width; x += kStep) {
            const uint8_t* c = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            const int bin = (c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4);
            ++count[size_t(bin)];
            for (int k = 0; k < 3; ++k) sum[size_t(bin)][size_t(k)] += c[k];
            ++total;
        }
    }
    if (total == 0) return r;
    size_t best = 0;
    for (size_t b = 1; b < count.size(); ++b)
        if (count[b] > count[best]) best = b;
    for (int k = 0; k < 3; ++k) r.colour[size_t(k)] = int(sum[best][size_t(k)] / count[best]);
    int64_t near = 0;
    for (int y = y0; y < y1; y += kStep) {
        for (int x = 0; x < width; x += kStep) {
            const uint8_t* c = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            bool in = true;
            for (int k = 0; k < 3 && in; ++k) in = std::abs(int(c[k]) - r.colour[size_t(k)]) <= kDistance;
            near += in ? 1 : 0;
        }
    }
    r.share = double(near) / double(total);
    return r;
}

inline bool IsFlat(const Result& r) { return r.share >= kFlatShare; }

// A target at window pixel (x, y) stands inside the window's middle.
inline bool InMiddle(double x, double y, int width, int height) {
    const double mx = width * (1.0 - kMiddle) / 2, my = height * (1.0 - kMiddle) / 2;
    return x >= mx && x < width - mx && y >= my && y < height - my;
}

// A target traced at window pixel (x, y) shows: inside the window's middle,
// or in its middle columns below its half (the trace and the chest point
// name a fighter's hips, which a zoom close-up puts at the window's bottom
// edge while his chest and head fill the middle).
inline bool Shows(double x, double y, int width, int height) {
    const double mx = width * (1.0 - kMiddle) / 2, my = height * (1.0 - kMiddle) / 2;
    return x >= mx && x < width - mx && y >= my && y < height;
}

}  // namespace FlatView
