// The test menu's glyph table reader on arbitrary bytes, and the glyph
// look-up for every character code on the table it leaves.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "test/draw/tcl_glyph_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) return 0;
    TCL_GLYPH table[TCL_GLYPH_COUNT];
    const int records = TclReadGlyphTable(table, file);
    std::fclose(file);
    if (records < 0 || records > TCL_GLYPH_COUNT) __builtin_trap();
    // What the drawing computes per character: never a division by zero.
    volatile float sum = 0;
    for (int code = 0; code < 256; ++code) {
        const TCL_GLYPH* g = TclFindGlyph(table, static_cast<unsigned char>(code));
        if (g != nullptr) sum = sum + float(g->b) / float(g->a + g->c);
    }
    return 0;
}
