// Writes DDS texture images (uncompressed mask formats, DXT1/3/5; 2-D, cube
// and volume; mip chains) and the texture containers around them ("DSCK",
// "PVRT", "GBIX", "DSFN", "PVMH", "DDM ") and "BTTH" texture-list chunks.
//
// Level layout as the texture reader takes it: for each face (cube faces +X,
// -X, +Y, -Y, +Z, -Z), each level from 0: w x h (halved per level, never
// below 1) pixels, or max(1, w/4) x max(1, h/4) blocks of 8 (DXT1) or 16
// bytes; a volume level holds depth >> level slices; every level padded with
// zeros to a multiple of 4. Compressed chains stop before the first level
// below 4 x 4.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/objects/texture/hy_dds.h"  // kinds and format indexes

struct DdsDesc {
    int32_t format = 7;  // format index (0 to 11 the mask rows); 7 RGBA8 (BGRA in memory)
    int32_t kind = HY_DDS_2D;
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t depth = 1;              // volumes only
    uint32_t levels = 1;             // written at 28 with the mip-count flag when above 1
    bool mipFlag = true;             // header flag 0x20000 when levels > 1
    uint32_t cubeFaceBits = 0xFC00;  // cube maps only
    uint32_t bitsOverride = 0;  // bits per pixel written (header and levels) instead of the row's
};

// One level of one face as written.
struct DdsLevel {
    int32_t face;
    int32_t level;
    uint32_t width, height, slices;
    uint32_t offset;  // from the start of the image
    uint32_t bytes;   // without the padding
};

struct DdsImage {
    std::vector<uint8_t> bytes;
    std::vector<DdsLevel> levels;
};

// Bits per pixel of a format index (4 for DXT1, 8 for DXT3 and DXT5).
uint32_t DdsFormatBits(int32_t format);
// Bytes of one slice of one level.
uint32_t DdsLevelBytes(int32_t format, uint32_t width, uint32_t height);

// The 128-byte header.
std::vector<uint8_t> DdsHeader(const DdsDesc& desc);
// The image with its levels filled with a pattern from the seed; for DXT
// formats the pattern is valid block data.
DdsImage DdsMakeImage(const DdsDesc& desc, uint32_t seed = 1);

// One chunk: tag, size (payload padded to 4), payload, padding.
std::vector<uint8_t> DdsChunk(const char tag[4], const std::vector<uint8_t>& payload);
// "DSCK": 8 unread bytes, then the image.
std::vector<uint8_t> DdsChunkDsck(const std::vector<uint8_t>& image);
// "PVRT": the image right after the size word.
std::vector<uint8_t> DdsChunkPvrt(const std::vector<uint8_t>& image);
// "GBIX": an 8-byte index chunk.
std::vector<uint8_t> DdsChunkGbix(uint32_t index);
// "DSFN": a name chunk.
std::vector<uint8_t> DdsChunkDsfn(const std::string& name);
// "PVMH" or "DDM ": a multi-image header with the count (16-bit) at offset 10.
std::vector<uint8_t> DdsChunkMultiHeader(const char tag[4], uint16_t count);
// "BTTH": the table offset (from the tag) at 8, then the entry count and the entries.
std::vector<uint8_t> DdsChunkTextureList(const std::vector<uint32_t>& entries);

// Concatenation of chunks.
std::vector<uint8_t> DdsJoin(const std::vector<std::vector<uint8_t>>& parts);
