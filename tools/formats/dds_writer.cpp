// DDS images and texture containers for tests and the sample data.
#include "tools/formats/dds_writer.h"

#include <algorithm>
#include <cstring>

namespace {

// The channel masks and bits per pixel of one uncompressed format. The format number is the index
// into the table, so the order of the rows matters.
struct MaskRow {
    uint32_t alpha, red, green, blue, bits;
};

// The uncompressed rows in format-index order.
constexpr MaskRow kRows[12] = {
    {0, 0xE0, 0x1C, 0x3, 8},
    {0xFF, 0, 0, 0, 8},
    {0, 0xF800, 0x7E0, 0x1F, 16},
    {0, 0x7C00, 0x3E0, 0x1F, 16},
    {0x8000, 0x7C00, 0x3E0, 0x1F, 16},
    {0xF000, 0xF00, 0xF0, 0xF, 16},
    {0, 0xF00, 0xF0, 0xF, 16},
    {0xFF000000, 0xFF0000, 0xFF00, 0xFF, 32},
    {0, 0xFF0000, 0xFF00, 0xFF, 32},
    {0xC0000000, 0x3FF00000, 0xFFC00, 0x3FF, 32},
    {0, 0xFF, 0, 0, 8},
    {0xFF00, 0xFF, 0, 0, 16},
};

// Relies on the compressed formats having consecutive numbers from DXT1 to DXT5.
bool IsCompressed(int32_t format) {
    return format >= HY_DDS_FORMAT_DXT1 && format <= HY_DDS_FORMAT_DXT5;
}

// Stores the lowest byte first on any host. It overwrites and does not grow the vector, so the
// four bytes must exist already.
void DdsPut32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
}

void Append32(std::vector<uint8_t>& out, uint32_t v) {
    out.resize(out.size() + 4);
    DdsPut32(out, out.size() - 4, v);
}

void PadTo4(std::vector<uint8_t>& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

// A small deterministic byte source.
uint8_t NextByte(uint32_t& state) {
    // A linear congruential step that wraps at 32 bits. The top byte is taken because the low bits
    // of such a generator repeat after short periods.
    state = state * 1664525u + 1013904223u;
    return uint8_t(state >> 24);
}

}  // namespace

// Answers 0 for an unknown format, which makes its level size 0 as well.
uint32_t DdsFormatBits(int32_t format) {
    if (format == HY_DDS_FORMAT_DXT1) return 4;
    if (IsCompressed(format)) return 8;
    if (format >= 0 && format < 12) return kRows[format].bits;
    return 0;
}

uint32_t DdsLevelBytes(int32_t format, uint32_t width, uint32_t height) {
    if (IsCompressed(format)) {
        // Compressed data is stored in blocks of 4 x 4 pixels, with at least one block each way.
        // An 8 x 8 DXT1 level has 2 * 2 blocks of 8 bytes, 32 in all; the other compressed formats
        // take 64.
        const uint32_t blocks = std::max(1u, width / 4) * std::max(1u, height / 4);
        return blocks * (format == HY_DDS_FORMAT_DXT1 ? 8 : 16);
    }
    return width * height * DdsFormatBits(format) / 8;
}

std::vector<uint8_t> DdsHeader(const DdsDesc& desc) {
    // The 4-byte magic plus the 124-byte header whose size is stored at offset 4. Fields not set
    // below stay zero.
    std::vector<uint8_t> h(128, 0);
    std::memcpy(h.data(), "DDS ", 4);
    DdsPut32(h, 4, 124);
    uint32_t flags = 0x1007;  // caps, height, width, pixel format
    // With mipFlag off, the level count is still stored at offset 28 but this flag does not
    // announce it.
    if (desc.levels > 1 && desc.mipFlag) flags |= 0x20000;
    if (desc.kind == HY_DDS_VOLUME) flags |= 0x800000;
    DdsPut32(h, 8, flags);
    DdsPut32(h, 12, desc.height);
    DdsPut32(h, 16, desc.width);
    DdsPut32(h, 24, desc.kind == HY_DDS_VOLUME ? desc.depth : 0);
    DdsPut32(h, 28, desc.levels);
    DdsPut32(h, 76, 32);
    if (IsCompressed(desc.format)) {
        DdsPut32(h, 80, 4);
        const char* code = desc.format == HY_DDS_FORMAT_DXT1   ? "DXT1"
                           : desc.format == HY_DDS_FORMAT_DXT3 ? "DXT3"
                                                               : "DXT5";
        std::memcpy(&h[84], code, 4);
    } else {
        // The clamp keeps the lookup inside the table: a negative format uses row 0, one above 11
        // that is not compressed uses row 11.
        const MaskRow& row = kRows[std::clamp(desc.format, 0, 11)];
        DdsPut32(h, 80, row.alpha != 0 ? 0x41 : 0x40);
        // The override replaces the bit count alone; the masks still come from the row, so a
        // header can be made whose two parts disagree.
        DdsPut32(h, 88, desc.bitsOverride != 0 ? desc.bitsOverride : row.bits);
        DdsPut32(h, 92, row.red);
        DdsPut32(h, 96, row.green);
        DdsPut32(h, 100, row.blue);
        DdsPut32(h, 104, row.alpha);
    }
    // A texture, and with more than one level also the mipmap and complex bits.
    DdsPut32(h, 108, 0x1000 | (desc.levels > 1 ? 0x400008 : 0));
    uint32_t caps2 = 0;
    if (desc.kind == HY_DDS_VOLUME) caps2 = 0x200000;
    // The caller chooses which face bits are set; DdsMakeImage writes six faces for a cube
    // whatever they are.
    if (desc.kind == HY_DDS_CUBE) caps2 = 0x200 | desc.cubeFaceBits;
    DdsPut32(h, 112, caps2);
    return h;
}

// Puts pseudo-random pixel data behind the header, all levels of one face before the next face.
// One generator state runs through the whole image, so the same description and seed give the same
// bytes.
DdsImage DdsMakeImage(const DdsDesc& desc, uint32_t seed) {
    DdsImage image;
    image.bytes = DdsHeader(desc);
    const int faces = desc.kind == HY_DDS_CUBE ? 6 : 1;
    const bool compressed = IsCompressed(desc.format);
    uint32_t state = seed;
    for (int face = 0; face < faces; ++face) {
        for (uint32_t l = 0; l < std::max(1u, desc.levels); ++l) {
            // Each side halves per level down to 1. Shifting a 32-bit value by 32 or more is
            // undefined, hence the test on l.
            const uint32_t w = std::max(1u, l < 32 ? desc.width >> l : 0);
            const uint32_t h = std::max(1u, l < 32 ? desc.height >> l : 0);
            // Compressed levels end once a side drops below 4 pixels: 16 x 8 gives 16 x 8 and 8 x
            // 4 but no 4 x 2, even if the header states more levels.
            if (compressed && (w < 4 || h < 4)) break;
            const uint32_t slices = desc.kind == HY_DDS_VOLUME ? (l < 32 ? desc.depth >> l : 0) : 1;
            uint32_t bytes = DdsLevelBytes(desc.format, w, h) * slices;
            // The data size must follow the overridden bit count, as the header does.
            if (desc.bitsOverride != 0 && !compressed)
                bytes = w * h * desc.bitsOverride / 8 * slices;
            const uint32_t offset = uint32_t(image.bytes.size());
            for (uint32_t i = 0; i < bytes; ++i) image.bytes.push_back(NextByte(state));
            // Padding aligns the next level's offset to 4 and is not counted in the size recorded
            // for this one.
            PadTo4(image.bytes);
            image.levels.push_back({face, int32_t(l), w, h, slices, offset, bytes});
        }
    }
    return image;
}

std::vector<uint8_t> DdsChunk(const char tag[4], const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out(tag, tag + 4);
    // Holds the place of the size, which is known once the payload has been padded.
    Append32(out, 0);
    out.insert(out.end(), payload.begin(), payload.end());
    PadTo4(out);
    // Counts the payload with its padding but not the 8 bytes of tag and size: 5 bytes of payload
    // make a 16-byte chunk of size 8.
    DdsPut32(out, 4, uint32_t(out.size() - 8));
    return out;
}

std::vector<uint8_t> DdsChunkDsck(const std::vector<uint8_t>& image) {
    // Eight zero bytes stand before the image, which therefore starts at offset 16 of the chunk.
    std::vector<uint8_t> payload(8, 0);
    payload.insert(payload.end(), image.begin(), image.end());
    return DdsChunk("DSCK", payload);
}

std::vector<uint8_t> DdsChunkPvrt(const std::vector<uint8_t>& image) {
    return DdsChunk("PVRT", image);
}

std::vector<uint8_t> DdsChunkGbix(uint32_t index) {
    std::vector<uint8_t> payload;
    Append32(payload, index);
    Append32(payload, 0);
    return DdsChunk("GBIX", payload);
}

std::vector<uint8_t> DdsChunkDsfn(const std::string& name) {
    std::vector<uint8_t> payload(name.begin(), name.end());
    // The terminating zero is part of the payload, so even an empty name yields one byte before
    // padding.
    payload.push_back(0);
    return DdsChunk("DSFN", payload);
}

std::vector<uint8_t> DdsChunkMultiHeader(const char tag[4], uint16_t count) {
    // Offsets 8 and 9: two format bytes; 10: the count.
    std::vector<uint8_t> payload = {0, 0, uint8_t(count), uint8_t(count >> 8)};
    return DdsChunk(tag, payload);
}

std::vector<uint8_t> DdsChunkTextureList(const std::vector<uint32_t>& entries) {
    std::vector<uint8_t> payload;
    // Tag, size and the two words before the table take 16 bytes, so the offset points at the
    // entry count; the entries start at 20.
    Append32(payload, 16);  // table offset from the tag
    Append32(payload, 0);
    Append32(payload, uint32_t(entries.size()));
    for (uint32_t e : entries) Append32(payload, e);
    return DdsChunk("BTTH", payload);
}

// Adds nothing between the parts. Chunks made by DdsChunk have lengths that are multiples of 4, so
// a part that follows them stays aligned.
std::vector<uint8_t> DdsJoin(const std::vector<std::vector<uint8_t>>& parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
