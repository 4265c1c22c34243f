// DDS headers against the format table, the level layout and image sizes,
// and the refusal of images that do not fit the bytes given.
#include "graphics/objects/texture/hy_dds.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tools/formats/dds_writer.h"

namespace {

// Stores v low byte first, as the DDS header keeps its words: 0x12345678 at 92 becomes 78 56 34 12
// in bytes 92 to 95. Nothing checks the range, so at + 3 must lie inside the vector.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

uint32_t Size(const std::vector<uint8_t>& b) { return uint32_t(b.size()); }

}  // namespace

TEST(HyDds, EveryTableRowAndCompressedCodeIsRecognised) {
    for (int32_t format = 0; format <= HY_DDS_FORMAT_DXT5; ++format) {
        DdsDesc desc;
        desc.format = format;
        desc.width = desc.height = 8;
        const DdsImage image = DdsMakeImage(desc);
        HyDdsInfo info;
        // info has no initialiser, so a refused header has to end the test here, before its fields
        // are compared.
        ASSERT_EQ(HyDdsParseHeader(image.bytes.data(), Size(image.bytes), &info), 1) << format;
        EXPECT_EQ(info.formatIndex, format);
        EXPECT_EQ(info.kind, HY_DDS_2D);
        EXPECT_EQ(info.bitsPerPixel, int32_t(DdsFormatBits(format)));
        // imageSize counts the 128 bytes before the pixels as well as the levels, so it equals the
        // whole file and not just the payload.
        EXPECT_EQ(info.imageSize, Size(image.bytes)) << format;
        EXPECT_EQ(info.data, image.bytes.data() + 128);
    }
}

TEST(HyDds, HeaderCasesOfTheFormatRules) {
    struct Case {
        const char* what;
        DdsDesc desc;
        // Changes the finished bytes, for headers that a DdsDesc cannot describe. A null pointer
        // leaves the image as the writer made it.
        void (*edit)(std::vector<uint8_t>&);
        int accepted;
        int32_t format, levels;
    };
    DdsDesc mips;
    // Five levels are the complete chain of a 16 x 16 image: 16, 8, 4, 2, 1.
    mips.width = mips.height = 16;
    mips.levels = 5;
    // Copied after levels is set, so the count of 5 stays and only the flag differs from the case
    // before.
    DdsDesc noFlag = mips;
    noFlag.mipFlag = false;
    DdsDesc rgb24;
    // The overrides put a bit count in the header that disagrees with the row's own masks, which
    // shows whether the count, the masks or both decide the match.
    rgb24.format = 8;
    rgb24.bitsOverride = 24;
    DdsDesc wide565;
    wide565.format = 2;
    wide565.bitsOverride = 32;
    DdsDesc narrow8888;
    narrow8888.format = 7;
    narrow8888.bitsOverride = 8;
    const Case cases[] = {
        {"mip flag with 5 levels", mips, nullptr, 1, 7, 5},
        {"count at 28 without the mip flag is one level", noFlag, nullptr, 1, 7, 1},
        {"24 bits are refused", rgb24, nullptr, 0, 0, 0},
        {"32 bits with 5-6-5 masks match row 2", wide565, nullptr, 1, 2, 1},
        {"8 bits with 8-8-8-8 masks: GL would read past the levels", narrow8888, nullptr, 0, 0, 0},
        {"unknown masks", DdsDesc{}, [](std::vector<uint8_t>& b) { Put32(b, 92, 0x12345678); }, 0,
         0, 0},
        {"end-row masks are no format", DdsDesc{},
         [](std::vector<uint8_t>& b) {
             // The four mask words, red, green, blue and alpha, lie at 92, 96, 100 and 104.
             for (int at = 92; at <= 104; at += 4) Put32(b, at, 0xFFFFFFFF);
         },
         0, 0, 0},
        {"unknown four-character code", DdsDesc{},
         [](std::vector<uint8_t>& b) {
             // The flag word at 80 has to announce a four-character code; otherwise the code at 84
             // would not be what decides the format.
             Put32(b, 80, 4);
             std::memcpy(&b[84], "DXT2", 4);
         },
         0, 0, 0},
        {"only three magic characters are compared", DdsDesc{},
         [](std::vector<uint8_t>& b) { b[3] = 'X'; }, 1, 7, 1},
        {"bad magic", DdsDesc{}, [](std::vector<uint8_t>& b) { b[0] = 'X'; }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case edits bytes of its own, so no edit reaches the next case.
        std::vector<uint8_t> bytes = DdsMakeImage(c.desc).bytes;
        if (c.edit != nullptr) c.edit(bytes);
        HyDdsInfo info;
        ASSERT_EQ(HyDdsParseHeader(bytes.data(), Size(bytes), &info), c.accepted) << c.what;
        if (c.accepted == 0) {
            // The size query must agree with the parser and answer 0 for a refused header. The
            // fields of info are not looked at in that case.
            EXPECT_EQ(HyDdsImageSize(bytes.data(), Size(bytes)), 0u) << c.what;
            continue;
        }
        EXPECT_EQ(info.formatIndex, c.format) << c.what;
        EXPECT_EQ(info.levelCount, c.levels) << c.what;
    }
}

TEST(HyDds, CubeMapsNeedAllSixFacesAndVolumesTakeTheirDepth) {
    DdsDesc cube;
    cube.kind = HY_DDS_CUBE;
    cube.width = cube.height = 8;
    cube.levels = 2;
    DdsImage image = DdsMakeImage(cube);
    HyDdsInfo info;
    ASSERT_EQ(HyDdsParseHeader(image.bytes.data(), Size(image.bytes), &info), 1);
    EXPECT_EQ(info.kind, HY_DDS_CUBE);
    // One bit for each face, six in all.
    EXPECT_EQ(info.faceMask, 0x3Fu);
    EXPECT_EQ(info.imageSize, Size(image.bytes));

    // 0xFC00 holds the six face bits 10 to 15. Clearing bit 11 leaves 0xF400, a cube map that
    // lacks one face.
    cube.cubeFaceBits = 0xFC00 & ~0x0800u;  // five faces
    image = DdsMakeImage(cube);
    EXPECT_EQ(HyDdsParseHeader(image.bytes.data(), Size(image.bytes), &info), 0);

    DdsDesc volume;
    volume.kind = HY_DDS_VOLUME;
    volume.format = 1;  // one byte a pixel
    volume.width = 4;
    volume.height = 2;
    volume.depth = 4;
    // Depth halves along with width and height, and a side that has reached 1 stays there.
    volume.levels = 3;
    image = DdsMakeImage(volume);
    ASSERT_EQ(HyDdsParseHeader(image.bytes.data(), Size(image.bytes), &info), 1);
    EXPECT_EQ(info.kind, HY_DDS_VOLUME);
    EXPECT_EQ(info.depth, 4);
    // 4x2x4 = 32, 2x1x2 = 4, 1x1x1 = 1 (padded to 4).
    EXPECT_EQ(info.imageSize, 128u + 32 + 4 + 4);
    EXPECT_EQ(info.imageSize, Size(image.bytes));
}

TEST(HyDds, CompressedChainsStopBeforeTheFirstLevelBelowFourByFour) {
    DdsDesc desc;
    desc.format = HY_DDS_FORMAT_DXT1;
    desc.width = desc.height = 16;
    // The header still claims five levels. The 2x2 and 1x1 ones are not counted, so the size and
    // the walk below both end at 4x4.
    desc.levels = 5;
    const DdsImage image = DdsMakeImage(desc);
    HyDdsInfo info;
    ASSERT_EQ(HyDdsParseHeader(image.bytes.data(), Size(image.bytes), &info), 1);
    // 16x16: 16 blocks, 8x8: 4 blocks, 4x4: 1 block, 8 bytes each.
    EXPECT_EQ(info.imageSize, 128u + 128 + 32 + 8);
    HyDdsLevelWalk walk(info);
    HyDdsLevel level;
    std::vector<int32_t> widths;
    bool last = false;
    // Next returns false once the levels are used up, so last keeps the flag of the final level
    // delivered.
    while (walk.Next(&level)) {
        widths.push_back(level.width);
        last = level.last;
    }
    EXPECT_EQ(widths, (std::vector<int32_t>{16, 8, 4}));
    EXPECT_TRUE(last);

    // A cube map's next face starts right after the last level read.
    desc.kind = HY_DDS_CUBE;
    desc.format = HY_DDS_FORMAT_DXT5;
    const DdsImage cube = DdsMakeImage(desc);
    ASSERT_EQ(HyDdsParseHeader(cube.bytes.data(), Size(cube.bytes), &info), 1);
    // DXT5 blocks take 16 bytes: 16, 4 and 1 blocks give 336 bytes a face, 2144 with the header.
    // The level count of 5 is still set, so the cut at 4x4 holds for each face.
    EXPECT_EQ(info.imageSize, 128u + 6 * (256 + 64 + 16));
    HyDdsLevelWalk cubeWalk(info);
    // The writer's own list of levels serves as the reference. A walk that skipped space for the
    // two dropped levels would get the offset wrong from the second face on.
    for (const DdsLevel& written : cube.levels) {
        ASSERT_TRUE(cubeWalk.Next(&level));
        EXPECT_EQ(level.offset, written.offset);
        EXPECT_EQ(level.bytes, written.bytes);
        EXPECT_EQ(level.face, written.face);
    }
    // After the last level of the sixth face the walk has to end.
    EXPECT_FALSE(cubeWalk.Next(&level));
}

// Every level must lie inside the bytes given: a byte short anywhere refuses.
TEST(HyDds, ShortOrInconsistentImagesAreRefused) {
    DdsDesc desc;
    desc.width = desc.height = 8;
    desc.levels = 4;
    // The levels take 256, 64, 16 and 4 bytes, so the file has 468. One byte less already cuts
    // into the 1x1 level.
    const std::vector<uint8_t> bytes = DdsMakeImage(desc).bytes;
    HyDdsInfo info;
    EXPECT_EQ(HyDdsParseHeader(bytes.data(), Size(bytes) - 1, &info), 0);
    // One byte less than the header itself needs.
    EXPECT_EQ(HyDdsParseHeader(bytes.data(), 127, &info), 0);
    // The length claims 1000 bytes, so only a check of the pointer can refuse this.
    EXPECT_EQ(HyDdsParseHeader(nullptr, 1000, &info), 0);
    EXPECT_EQ(HyDdsImageSize(bytes.data(), Size(bytes)), Size(bytes));

    struct Case {
        const char* what;
        uint32_t offset, value;
    };
    // These values aim at the size arithmetic. A height of 0x40000000 with 8 pixels of 4 bytes
    // makes 2^35 bytes, which wraps to 0 in 32 bits and would then seem to fit. 0x80000000 and
    // 0xFFFFFFFF turn negative when taken as signed.
    const Case cases[] = {
        {"huge width", 16, 0x7FFFFFFF},
        {"negative width", 16, 0x80000000},
        {"huge height", 12, 0x40000000},
        {"level count past any chain", 28, 0xFFFFFFFF},
        {"huge depth of a volume", 24, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = bytes;
        // The depth case also has to mark the header as a volume, so that the word at 24 takes
        // part in the size.
        if (c.offset == 24) Put32(bad, 112, 0x200000);  // volume
        Put32(bad, c.offset, c.value);
        EXPECT_EQ(HyDdsParseHeader(bad.data(), Size(bad), &info), 0) << c.what;
    }
}

TEST(HyDds, FormatRowsGiveTheirGLFormats) {
    uint32_t internal, format, type;
    // The three outputs start without a value, so they may be read only after the call has
    // returned true.
    ASSERT_TRUE(HyDdsFormatOf(2, &internal, &format, &type));
    EXPECT_EQ(internal, uint32_t(GL_RGB));
    EXPECT_EQ(type, uint32_t(GL_UNSIGNED_SHORT_5_6_5));
    ASSERT_TRUE(HyDdsFormatOf(11, &internal, &format, &type));
    EXPECT_EQ(internal, uint32_t(GL_LUMINANCE8_ALPHA8));
    ASSERT_TRUE(HyDdsFormatOf(HY_DDS_FORMAT_DXT3, &internal, &format, &type));
    EXPECT_EQ(internal, 0x83F2u);
    EXPECT_FALSE(HyDdsFormatOf(HY_DDS_FORMAT_NONE, &internal, &format, &type));
}
