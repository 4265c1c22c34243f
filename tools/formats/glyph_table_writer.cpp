/*
 * Serialises glyph entries into one byte vector by appending, so the order of the calls is the
 * file layout. Values are split by shifts, which keeps them little-endian on any host.
 */
#include "tools/formats/glyph_table_writer.h"

#include <cstring>

namespace {

void PutFloat(std::vector<uint8_t>& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(bits >> (8 * i)));
}

void PutInt16(std::vector<uint8_t>& out, int16_t value) {
    out.push_back(uint8_t(uint16_t(value)));
    out.push_back(uint8_t(uint16_t(value) >> 8));
}

}  // namespace

std::vector<uint8_t> GlyphTableWrite(const std::vector<GlyphTableEntry>& entries,
                                     const std::string& headerText) {
    std::vector<uint8_t> out(28, 0);
    // Copies at most 28 bytes; a text of full length leaves no terminating zero.
    std::memcpy(out.data(), headerText.data(), headerText.size() < 28 ? headerText.size() : 28);
    for (const GlyphTableEntry& e : entries) {
        PutFloat(out, e.s0);
        PutFloat(out, e.t0);
        PutFloat(out, e.s1);
        PutFloat(out, e.t1);
        PutInt16(out, e.a);
        PutInt16(out, e.b);
        PutInt16(out, e.c);
        // Pads the 22 bytes of fields to the 24-byte record.
        PutInt16(out, 0);
    }
    return out;
}
