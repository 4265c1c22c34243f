/*
 * Decodes glyph records from an open stream into a fixed table and finds them again by character
 * code. Reading clears the table first, and the lookup depends on that: a slot the file did not
 * fill has A + C = 0 and counts as missing.
 */
#include "test/draw/tcl_glyph_table.h"

#include <cstring>

namespace {

// The bytes are joined by shifts, so the host's byte order does not matter, and memcpy
// reinterprets the bits without an aliasing cast.
float Float32(const uint8_t* p) {
    const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                          uint32_t(p[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int16_t Int16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

}  // namespace

const TCL_GLYPH* TclFindGlyph(const TCL_GLYPH (&table)[TCL_GLYPH_COUNT], unsigned char code) {
    if (code < TCL_GLYPH_FIRST || code >= TCL_GLYPH_FIRST + TCL_GLYPH_COUNT) return nullptr;
    const TCL_GLYPH& glyph = table[code - TCL_GLYPH_FIRST];
    // TclLayOutGlyphs divides by this sum, so a zero must not get through.
    return glyph.a + glyph.c != 0 ? &glyph : nullptr;
}

int TclReadGlyphTable(TCL_GLYPH (&table)[TCL_GLYPH_COUNT], FILE* file) {
    std::memset(table, 0, sizeof table);
    uint8_t header[TCL_GLYPH_HEADER_SIZE];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) return 0;
    int n = 0;
    uint8_t record[TCL_GLYPH_RECORD_SIZE];
    // A truncated last record ends the loop before it touches the table.
    while (n < TCL_GLYPH_COUNT && std::fread(record, 1, sizeof record, file) == sizeof record) {
        TCL_GLYPH& glyph = table[n++];
        glyph.s0 = Float32(record + 0);
        glyph.t0 = Float32(record + 4);
        glyph.s1 = Float32(record + 8);
        glyph.t1 = Float32(record + 12);
        glyph.a = Int16(record + 16);
        glyph.b = Int16(record + 18);
        glyph.c = Int16(record + 20);
    }
    return n;
}
