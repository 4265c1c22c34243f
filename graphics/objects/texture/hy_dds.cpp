// DDS header parsing, the format table and the level layout.
#include "graphics/objects/texture/hy_dds.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/texture/hy_tex_errors.h"

namespace {

// Turns the fixed-offset fields of a DDS header into a HyDdsInfo and computes where each stored
// level lies. The parser fills the info, takes the GL enums from the format lookup, then runs the
// level walk over that info and refuses the image if a level ends past the given size. Callers
// that read pixels run the same walk again, so the bounds check and the reads share one layout
// rule. Sizes are computed in 64 bits with a clamp, so huge dimensions end in a refusal and not in
// a wrapped small number.
constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kPixelFlagsCompressed = 4;
constexpr uint32_t kCaps2Volume = 0x200000;
constexpr uint32_t kCaps2Cube = 0x200;
constexpr uint32_t kCaps2AllFaces = 0xFC00;
// No dimension held in 32 bits halves more often than this.
constexpr uint32_t kMaxLevels = 32;
// Byte counts are clamped here: anything above 4 GiB is refused anyway.
constexpr uint64_t kSaturate = uint64_t(1) << 40;

// The four masks are compared as a whole with those of the header. The row's position is the
// format index stored in HyDdsInfo.
struct FormatRow {
    uint32_t alpha, red, green, blue;
    GLenum internalFormat, format, type;
    uint32_t pixelBits;  // what GL reads a pixel as
};

constexpr FormatRow kFormatTable[] = {
    {0, 0xE0, 0x1C, 0x3, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE_3_3_2, 8},
    {0xFF, 0, 0, 0, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8},
    {0, 0xF800, 0x7E0, 0x1F, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16},
    {0, 0x7C00, 0x3E0, 0x1F, GL_RGB, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 16},
    {0x8000, 0x7C00, 0x3E0, 0x1F, GL_RGBA, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 16},
    {0xF000, 0xF00, 0xF0, 0xF, GL_RGBA, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 16},
    {0, 0xF00, 0xF0, 0xF, GL_RGB, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 16},
    {0xFF000000, 0xFF0000, 0xFF00, 0xFF, GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 32},
    {0, 0xFF0000, 0xFF00, 0xFF, GL_RGB, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 32},
    {0xC0000000, 0x3FF00000, 0xFFC00, 0x3FF, GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV, 32},
    {0, 0xFF, 0, 0, GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8},
    {0xFF00, 0xFF, 0, 0, GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16},
    // End row: four all-ones masks.
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, 0},
};
// Leaves out the end row, so valid rows are 0 to 11 and the next index, 12, is HY_DDS_FORMAT_DXT1.
// A thirteenth format row would collide with the compressed indices unless those move too.
constexpr int32_t kTableRows = 12;

// Assembles a little-endian word byte by byte, so neither the host's byte order nor the alignment
// of p matters.
uint32_t DdsRead32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Relies on the three compressed indices being consecutive, as does the kCompressed lookup in
// HyDdsFormatOf.
bool IsCompressed(int32_t formatIndex) {
    return formatIndex >= HY_DDS_FORMAT_DXT1 && formatIndex <= HY_DDS_FORMAT_DXT5;
}

// Saturating product. The division test runs before the multiplication so that a * b cannot wrap:
// with a = 2^30 the largest b let through is 2^10. Testing a for 0 first avoids a division by
// zero.
uint64_t Mul(uint64_t a, uint64_t b) {
    if (a != 0 && b > kSaturate / a) return kSaturate;
    return std::min(a * b, kSaturate);
}

// A dimension never drops below 1: 5 gives 5, 2, 1, 1. The guard on level matters because Next
// asks for level + 1, which reaches 32 with a full chain, and shifting a 32-bit value by 32 is
// undefined.
int32_t Halve(int32_t n, int32_t level) { return std::max(1, level < 31 ? n >> level : 0); }

}  // namespace

bool HyDdsFormatOf(int32_t formatIndex, uint32_t* internalFormat, uint32_t* format,
                   uint32_t* type) {
    static constexpr GLenum kCompressed[3] = {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT,
                                              GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,
                                              GL_COMPRESSED_RGBA_S3TC_DXT5_EXT};
    if (formatIndex >= 0 && formatIndex < kTableRows) {
        *internalFormat = kFormatTable[formatIndex].internalFormat;
        *format = kFormatTable[formatIndex].format;
        *type = kFormatTable[formatIndex].type;
        return true;
    }
    if (IsCompressed(formatIndex)) {
        *internalFormat = kCompressed[formatIndex - HY_DDS_FORMAT_DXT1];
        *format = *type = 0;
        return true;
    }
    return false;
}

// Only a reference is kept, so info must outlive the walk and stay unchanged while it runs.
HyDdsLevelWalk::HyDdsLevelWalk(const HyDdsInfo& info) : m_info(info) {}

// Each call yields one level and advances the state. For a 16 x 16 DXT1 image with three or more
// levels the sizes are 128, 32 and 8 bytes at offsets 128, 256 and 288; the 4 x 4 level is marked
// last because the next would be 2 x 2.
bool HyDdsLevelWalk::Next(HyDdsLevel* out) {
    const HyDdsInfo& in = m_info;
    const bool compressed = IsCompressed(in.formatIndex);
    for (;;) {
        // The face starts at -1, so the first call also comes through here to find the first face.
        // The offset is not reset, because each face's levels follow directly on those of the face
        // before.
        if (m_face < 0 || m_level >= in.levelCount) {
            // The next face present in the mask.
            do {
                ++m_face;
            } while (m_face < 6 && (in.faceMask & (1u << m_face)) == 0);
            if (m_face >= 6) return false;
            m_level = 0;
        }
        const int32_t l = m_level;
        const int32_t w = Halve(in.width, l), h = Halve(in.height, l);
        if (compressed && (w < 4 || h < 4)) {
            m_level = in.levelCount;  // the chain ends; on to the next face
            continue;
        }
        uint64_t sliceBytes;
        if (compressed) {
            const uint64_t blocks = Mul(uint64_t(std::max(1, w / 4)), uint64_t(std::max(1, h / 4)));
            // A 4 x 4 block takes 8 bytes at 4 bits a pixel (DXT1) and 16 bytes at 8 bits (DXT3
            // and DXT5).
            sliceBytes = Mul(blocks, in.bitsPerPixel == 4 ? 8 : 16);
        } else {
            sliceBytes = Mul(Mul(uint64_t(w), uint64_t(h)), uint64_t(in.bitsPerPixel)) / 8;
        }
        const int32_t slices = in.kind == HY_DDS_VOLUME ? (l < 31 ? in.depth >> l : 0) : 1;
        const uint64_t bytes = Mul(sliceBytes, uint64_t(slices));
        // Looks one level ahead with the same test that ends the chain above, so the smallest
        // stored level is marked last even when the header counts more levels.
        const bool compressedEnd =
            compressed && (Halve(in.width, l + 1) < 4 || Halve(in.height, l + 1) < 4);
        out->face = m_face;
        out->level = l;
        out->width = w;
        out->height = h;
        out->slices = slices;
        // Sizes too large for 32 bits become UINT32_MAX, which the parser takes as a reason to
        // refuse the image.
        out->sliceBytes = uint32_t(std::min<uint64_t>(sliceBytes, UINT32_MAX));
        out->bytes = uint32_t(std::min<uint64_t>(bytes, UINT32_MAX));
        out->offset = uint32_t(std::min<uint64_t>(m_offset, UINT32_MAX));
        out->last = l + 1 >= in.levelCount || compressedEnd;
        // The next level starts after this one's bytes rounded up to 4: a level of 15 bytes moves
        // the offset by 16. The reported byte counts stay unpadded.
        m_offset = std::min(m_offset + ((bytes + 3) & ~uint64_t(3)), kSaturate);
        ++m_level;
        return true;
    }
}

// Works on a local copy and writes *info only on success, so a refused image leaves the caller's
// record untouched.
int HyDdsParseHeader(const void* image, uint32_t size, HyDdsInfo* info) {
    if (image == nullptr || info == nullptr || size < HY_DDS_HEADER_SIZE) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(image);
    if (std::memcmp(p, "DDS", 3) != 0) return 0;
    HyDdsInfo in = {};
    const uint32_t height = DdsRead32(p + 12), width = DdsRead32(p + 16);
    if (width > INT32_MAX || height > INT32_MAX) return 0;
    in.width = int32_t(width);
    in.height = int32_t(height);
    in.data = p + HY_DDS_HEADER_SIZE;
    const uint32_t levels = DdsRead32(p + 28);
    // Without the mip-count flag, or with a count of 0, the image has one level. Clamping to 33
    // keeps the value within int32_t while still letting the next test refuse every count above
    // 32.
    in.levelCount = (DdsRead32(p + 8) & kFlagMipCount) != 0 && levels != 0
                        ? int32_t(std::min(levels, kMaxLevels + 1))
                        : 1;
    if (uint32_t(in.levelCount) > kMaxLevels) return 0;
    in.kind = 3;
    in.faceMask = 1;
    in.formatIndex = HY_DDS_FORMAT_NONE;
    in.depth = 1;

    if (DdsRead32(p + 80) == kPixelFlagsCompressed) {
        const uint8_t* code = p + 84;
        if (std::memcmp(code, "DXT1", 4) == 0) {
            in.formatIndex = HY_DDS_FORMAT_DXT1;
            in.bitsPerPixel = 4;
        } else if (std::memcmp(code, "DXT3", 4) == 0) {
            in.formatIndex = HY_DDS_FORMAT_DXT3;
            in.bitsPerPixel = 8;
        } else if (std::memcmp(code, "DXT5", 4) == 0) {
            in.formatIndex = HY_DDS_FORMAT_DXT5;
            in.bitsPerPixel = 8;
        } else {
            HyErrorHook(3, HY_ERR_BAD_TEXTURE_FORMAT);
            return 0;
        }
    } else {
        const uint32_t bits = DdsRead32(p + 88);
        if (bits != 8 && bits != 16 && bits != 32) return 0;
        in.bitsPerPixel = int32_t(bits);
        const uint32_t red = DdsRead32(p + 92), green = DdsRead32(p + 96), blue = DdsRead32(p + 100),
                       alpha = DdsRead32(p + 104);
        // All four masks must match exactly; a header whose masks fit no row is refused.
        for (int32_t row = 0; row < kTableRows; ++row) {
            const FormatRow& r = kFormatTable[row];
            if (r.alpha == alpha && r.red == red && r.green == green && r.blue == blue) {
                in.formatIndex = row;
                break;
            }
        }
        if (in.formatIndex == HY_DDS_FORMAT_NONE) return 0;
        // Levels are bounded by the file's bit count while GL reads pixels
        // of the row's size: a smaller count would let GL read past them.
        if (bits < kFormatTable[in.formatIndex].pixelBits) return 0;
    }
    HyDdsFormatOf(in.formatIndex, &in.internalFormat, &in.format, &in.type);

    const uint32_t caps2 = DdsRead32(p + 112);
    // The volume bit is tested first, so an image carrying both bits is taken as a volume.
    if ((caps2 & kCaps2Volume) != 0) {
        const uint32_t depth = DdsRead32(p + 24);
        if (depth > INT32_MAX) return 0;
        in.kind = HY_DDS_VOLUME;
        in.depth = int32_t(depth);
    } else if ((caps2 & kCaps2Cube) == 0) {
        in.kind = HY_DDS_2D;
    } else {
        // A cube map must have all six faces, which is why the face mask can be the constant 0x3F.
        if ((caps2 & kCaps2AllFaces) != kCaps2AllFaces) return 0;
        in.kind = HY_DDS_CUBE;
        in.faceMask = 0x3F;
    }

    // Every level of every face and slice must lie inside the image.
    uint64_t end = HY_DDS_HEADER_SIZE;
    HyDdsLevelWalk walk(in);
    HyDdsLevel level;
    while (walk.Next(&level)) {
        end = uint64_t(level.offset) + ((uint64_t(level.bytes) + 3) & ~uint64_t(3));
        if (level.bytes == UINT32_MAX || end > size) return 0;
    }
    // The walk goes forward only, so the end of the last level is the end of the image. Bytes
    // after it are accepted but not counted.
    in.imageSize = uint32_t(end);
    *info = in;
    return 1;
}

uint32_t HyDdsImageSize(const void* image, uint32_t size) {
    HyDdsInfo info;
    return HyDdsParseHeader(image, size, &info) != 0 ? info.imageSize : 0;
}
