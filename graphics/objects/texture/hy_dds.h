// DDS texture images: header parsing against the format table, the level
// layout and the image size. Every call takes the byte count the caller holds
// for the image; nothing outside it is read, and an image whose levels do not
// fit is refused.
#pragma once

#include <cstdint>

enum HyDdsKind : int32_t {
    HY_DDS_2D = 0,
    HY_DDS_VOLUME = 1,
    HY_DDS_CUBE = 2,
};

constexpr int32_t HY_DDS_FORMAT_DXT1 = 12;
constexpr int32_t HY_DDS_FORMAT_DXT3 = 13;
constexpr int32_t HY_DDS_FORMAT_DXT5 = 14;
constexpr int32_t HY_DDS_FORMAT_NONE = 15;
constexpr uint32_t HY_DDS_HEADER_SIZE = 128;

struct HyDdsInfo {
    int32_t kind;
    uint32_t faceMask;  // 1, or 0x3F for a cube map
    int32_t formatIndex;
    int32_t width, height, depth;
    int32_t levelCount;
    int32_t bitsPerPixel;
    uint32_t internalFormat, format, type;  // GL enums; format and type 0 when compressed
    const uint8_t* data;                    // the first level, 128 bytes into the image
    uint32_t imageSize;                     // header plus every level as laid out
};

// One level of one face as laid out in the image.
struct HyDdsLevel {
    int32_t face;   // 0 to 5 (bit of the face mask)
    int32_t level;  // level number in the file
    int32_t width, height, slices;
    uint32_t sliceBytes;  // one slice, unpadded
    uint32_t bytes;       // all slices, unpadded
    uint32_t offset;      // from the start of the image
    bool last;            // the last level of its face
};

// Accepts the header when its format is one of the table's and every level
// of every face and slice lies inside size bytes: 1 and the info; else 0
// (the error hook is called for an unknown compressed code).
int HyDdsParseHeader(const void* image, uint32_t size, HyDdsInfo* info);
// Bytes of the whole image including the header; 0 when refused.
uint32_t HyDdsImageSize(const void* image, uint32_t size);

// Walks the levels of an accepted image in file order: face by face, level
// by level; compressed chains end before the first level below 4 x 4.
class HyDdsLevelWalk {
public:
    explicit HyDdsLevelWalk(const HyDdsInfo& info);
    // False when every level was visited.
    bool Next(HyDdsLevel* out);

private:
    const HyDdsInfo& m_info;
    int32_t m_face = -1;
    int32_t m_level = 0;
    uint64_t m_offset = HY_DDS_HEADER_SIZE;
};

// GL internal format, format and type of one uncompressed table row (0 to
// 11) or compressed format (12 to 14); false for any other index.
bool HyDdsFormatOf(int32_t formatIndex, uint32_t* internalFormat, uint32_t* format, uint32_t* type);
