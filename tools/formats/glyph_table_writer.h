// Writes the boot font's glyph table (".abc"): a 28-byte header, then one
// 24-byte little-endian record per character code from 32: s0, t0, s1, t1
// (float32), the A, B and C widths (int16) and two zero bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GlyphTableEntry {
    float s0, t0, s1, t1;
    int16_t a, b, c;
};

// The header holds the text (truncated to 28 bytes, zero-padded).
std::vector<uint8_t> GlyphTableWrite(const std::vector<GlyphTableEntry>& entries,
                                     const std::string& headerText = "glyph table");
