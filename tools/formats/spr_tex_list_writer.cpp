/*
 * Serializes the texture list into one byte vector: the four tag bytes, the texture count, then
 * for each texture its entry count followed by its entries, with no padding between them.
 */
#include "tools/formats/spr_tex_list_writer.h"

namespace {

// Shifting out the lowest byte first fixes the order as little-endian whatever the host:
// 0x01020304 is appended as 04 03 02 01.
void SprTexListPut32(std::vector<uint8_t>* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out->push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

// One texture with one entry comes to 28 bytes: 4 for the tag, 4 for each of the two counts and 16
// for the entry. An empty list still yields the tag and a zero count, 8 bytes.
std::vector<uint8_t> WriteSprTexList(const std::vector<std::vector<SprTexEntryWords>>& textures) {
    std::vector<uint8_t> out = {'T', 'E', 'X', 'C'};
    SprTexListPut32(&out, uint32_t(textures.size()));
    for (const std::vector<SprTexEntryWords>& texture : textures) {
        // A texture without entries still writes its zero count, so the textures after it keep
        // their positions in the list.
        SprTexListPut32(&out, uint32_t(texture.size()));
        for (const SprTexEntryWords& entry : texture) {
            for (uint32_t word : entry) SprTexListPut32(&out, word);
        }
    }
    return out;
}
