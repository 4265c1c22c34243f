// The boot font's glyph table (".abc"): a 28-byte header that is not
// interpreted, then 24-byte little-endian records for codes 32, 33, ...
// (at most 128): texture coordinates s0, t0, s1, t1 (float32), the A, B and
// C widths (int16) and two bytes not interpreted.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int TCL_GLYPH_FIRST = 32;
constexpr int TCL_GLYPH_COUNT = 128;
constexpr int TCL_GLYPH_HEADER_SIZE = 28;
constexpr int TCL_GLYPH_RECORD_SIZE = 24;

struct TCL_GLYPH {
    float s0, t0, s1, t1;
    int16_t a, b, c;
};

// The record of a character code, or null for a code without one (outside
// 32 to 159) or a record without a usable width (A + C = 0).
const TCL_GLYPH* TclFindGlyph(const TCL_GLYPH (&table)[TCL_GLYPH_COUNT], unsigned char code);

// Clears the table, skips the header and reads the whole records that
// follow (at most 128); the number of records read.
int TclReadGlyphTable(TCL_GLYPH (&table)[TCL_GLYPH_COUNT], FILE* file);

// Lays the text out from (x, y), a cell of width x height per character (a
// line feed starts the next line): each character with a record gets the
// quad (left, top, right, bottom), its glyph's share of the cell wide, and
// `quad` is called with the code, the record and the quad's corners. Codes
// without a record stay blank cells.
template <typename Quad>
void TclLayOutGlyphs(const TCL_GLYPH (&table)[TCL_GLYPH_COUNT], float x, float y, float width,
                     float height, const char* text, Quad&& quad) {
    float pen = 0, line = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char code = static_cast<unsigned char>(*p);
        if (code == '\n') {
            line += height;
            pen = 0;
            continue;
        }
        if (const TCL_GLYPH* g = TclFindGlyph(table, code)) {
            const float left = x + pen, top = y + line;
            quad(code, *g, left, top, left + width * float(g->b) / float(g->a + g->c),
                 top + height);
        }
        pen += width;
    }
}
