// Reads the name on the ranking screen's first-place line from a picture of
// the screen drawn with the sample ranking art: the line is the topmost band
// of rows that the line frame's colour crosses (and the rows below it down
// to the next frame), its white ink falls into glyphs (columns of ink a gap
// apart), and the name's letters must stand side by side as the boot
// font's dots draw them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/formats/boot_images.h"

struct RankingPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, rows from the top
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

namespace RankingNamePicture {

inline bool Near(uint32_t p, int r, int g, int b) {
    const int got[3] = {int(p >> 16) & 255, int(p >> 8) & 255, int(p) & 255};
    const int want[3] = {r, g, b};
    for (int i = 0; i < 3; ++i)
        if (got[i] - want[i] > 12 || want[i] - got[i] > 12) return false;
    return true;
}
inline bool IsInk(uint32_t p) { return ((p >> 16) & 255) > 200 && ((p >> 8) & 255) > 200 && (p & 255) > 200; }

struct Glyph {
    int x0, x1, y0, y1;  // the ink's box, inclusive
};

// How well the glyph shows the letter: the share of its box's pixels that
// agree with the letter's dots stretched over the box (0 when the box's
// proportions are not the letter's).
inline double LetterAgreement(const RankingPicture& p, const Glyph& g, char letter) {
    int dx0 = 5, dx1 = -1, dy0 = 7, dy1 = -1;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            if (BootFontDot(letter, x, y)) {
                dx0 = std::min(dx0, x), dx1 = std::max(dx1, x), dy0 = std::min(dy0, y), dy1 = std::max(dy1, y);
            }
    if (dx1 < 0) return 0.0;
    // A dot is as wide as the scale and twice as high.
    const double sx = double(g.x1 - g.x0 + 1) / double(dx1 - dx0 + 1);
    const double sy = double(g.y1 - g.y0 + 1) / double(2 * (dy1 - dy0 + 1));
    if (sx < 0.75 || sy < sx * 0.75 || sy > sx * 1.25) return 0.0;
    int agree = 0, all = 0;
    for (int y = g.y0; y <= g.y1; ++y)
        for (int x = g.x0; x <= g.x1; ++x) {
            const bool dot = BootFontDot(letter, dx0 + int((x - g.x0) / sx), dy0 + int((y - g.y0) / (2.0 * sy)));
            agree += dot == IsInk(p.At(x, y)) ? 1 : 0;
            ++all;
        }
    return double(agree) / double(all);
}

// "" when the first-place line shows the name's letters side by side; else
// what the picture shows instead.
inline std::string FirstPlaceNameFault(const RankingPicture& p, const std::string& name) {
    const auto frameRow = [&p](int y) {
        int frame = 0;
        for (int x = 0; x < p.width; ++x) frame += Near(p.At(x, y), 30, 30, 80) ? 1 : 0;
        return frame > p.width / 4;
    };
    int top = -1, bottom = -1;
    for (int y = 0; y < p.height && (top < 0 || bottom == y - 1); ++y) {
        if (!frameRow(y)) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    if (top < 0) return "no ranking line frame in the picture";
    // The line's glyphs stand on its frame (what lies below is the movie).
    const int last = bottom;
    std::vector<Glyph> glyphs;
    int gap = 3;
    for (int x = 0; x <= p.width; ++x) {
        int y0 = -1, y1 = -1;
        for (int y = top; y <= last && x < p.width; ++y)
            if (IsInk(p.At(x, y))) {
                if (y0 < 0) y0 = y;
                y1 = y;
            }
        if (y0 >= 0) {
            if (gap >= 3) glyphs.push_back({x, x, y0, y1});
            Glyph& g = glyphs.back();
            g.x1 = x, g.y0 = std::min(g.y0, y0), g.y1 = std::max(g.y1, y1);
            gap = 0;
        } else {
            ++gap;
        }
    }
    double best = 0.0;
    for (size_t i = 0; i + name.size() <= glyphs.size(); ++i) {
        double worst = 1.0;
        for (size_t k = 0; k < name.size(); ++k) worst = std::min(worst, LetterAgreement(p, glyphs[i + k], name[k]));
        if (worst >= 0.85) return "";
        best = std::max(best, worst);
    }
    char text[160];
    std::snprintf(text, sizeof text, "the line (rows %d-%d) holds %zu glyphs; the best run matches \"%s\" to %.2f;", top,
                  bottom, glyphs.size(), name.c_str(), best);
    std::string fault = text;
    for (const Glyph& g : glyphs) {
        std::snprintf(text, sizeof text, " (%d-%d, %d-%d)", g.x0, g.x1, g.y0, g.y1);
        fault += text;
    }
    return fault;
}

}  // namespace RankingNamePicture
