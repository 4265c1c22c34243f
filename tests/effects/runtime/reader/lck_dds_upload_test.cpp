// The runtime's DDS uploader and DDM lists on the driver, over writer-made
// images: levels and formats as GL holds them, refusals that upload nothing.
#include "effects/runtime/reader/lck_dds_upload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/lib/view/qv_tex_list.h"
#include "tests/effects/runtime/reader/reader_gl_test.h"
#include "tools/formats/dds_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Image(int32_t format, uint32_t w, uint32_t h, uint32_t levels, uint32_t bits = 0) {
    DdsDesc d;
    d.format = format;
    d.width = w;
    d.height = h;
    d.levels = levels;
    d.bitsOverride = bits;
    return DdsMakeImage(d).bytes;
}

class LckDdsUploadGl : public ReaderGlTest {};

TEST_F(LckDdsUploadGl, ACompressedChainStopsBelowFourByFourButAnswersTheFileCount) {
    const Bytes dds = Image(HY_DDS_FORMAT_DXT1, 256, 64, 9);
    BoundTexture();
    int32_t w = 0, h = 0;
    EXPECT_EQ(LckDdsUpload(dds.data(), uint32_t(dds.size()), &w, &h), 9);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 64);
    const GLint sizes[5][2] = {{256, 64}, {128, 32}, {64, 16}, {32, 8}, {16, 4}};
    for (GLint l = 0; l < 5; ++l) {
        EXPECT_EQ(Level(l, GL_TEXTURE_WIDTH), sizes[l][0]) << "level " << l;
        EXPECT_EQ(Level(l, GL_TEXTURE_HEIGHT), sizes[l][1]) << "level " << l;
        EXPECT_EQ(Level(l, GL_TEXTURE_INTERNAL_FORMAT), GL_COMPRESSED_RGBA_S3TC_DXT1_EXT);
    }
    EXPECT_EQ(Level(5, GL_TEXTURE_WIDTH), 0);
    EXPECT_EQ(Param(GL_TEXTURE_MAX_LEVEL), 4);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(LckDdsUploadGl, EveryMaskRowUploadsWithItsInternalFormat) {
    const GLint kInternal[12] = {GL_RGB,  GL_ALPHA, GL_RGB, GL_RGB, GL_RGBA, GL_RGBA,
                                 GL_RGB,  GL_RGBA,  GL_RGB, GL_RGBA, GL_LUMINANCE8,
                                 GL_LUMINANCE8_ALPHA8};
    for (int32_t row = 0; row < 12; ++row) {
        SCOPED_TRACE(row);
        // Odd sizes: rows are packed in the file.
        const Bytes dds = Image(row, 5, 3, 3);
        BoundTexture();
        EXPECT_EQ(LckDdsUpload(dds.data(), uint32_t(dds.size()), nullptr, nullptr), 3);
        EXPECT_EQ(Level(0, GL_TEXTURE_INTERNAL_FORMAT), kInternal[row]);
        EXPECT_EQ(Level(2, GL_TEXTURE_WIDTH), 1);
        EXPECT_EQ(Param(GL_TEXTURE_MAX_LEVEL), 2);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(LckDdsUploadGl, EightBitBgraWithoutAlphaIsRgbFromBgraBytes) {
    const Bytes dds = Image(8, 2, 2, 1);
    BoundTexture();
    ASSERT_EQ(LckDdsUpload(dds.data(), uint32_t(dds.size()), nullptr, nullptr), 1);
    EXPECT_EQ(Level(0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB);
    uint8_t texels[16];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels);
    for (int p = 0; p < 4; ++p) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(texels[p * 4 + c], dds[128 + p * 4 + c]);
        EXPECT_EQ(texels[p * 4 + 3], 255);
    }
}

TEST_F(LckDdsUploadGl, RefusedImagesUploadNothing) {
    struct Case {
        const char* name;
        Bytes dds;
        size_t cut;
    };
    Bytes fourcc = Image(HY_DDS_FORMAT_DXT5, 8, 8, 1);
    std::memcpy(&fourcc[84], "ATI2", 4);
    Bytes manyLevels = Image(7, 4, 4, 1);
    manyLevels[10] |= 0x02;  // the mipmap-count flag 0x20000
    manyLevels[28] = 40;
    DdsDesc flat;
    flat.kind = HY_DDS_VOLUME;
    flat.depth = 0;
    const Case kCases[] = {
        {"24-bit RGB", Image(8, 4, 4, 1, 24), 0},
        {"volume without a slice", DdsMakeImage(flat).bytes, 0},
        {"compressed image below 4 x 4", Image(HY_DDS_FORMAT_DXT1, 2, 2, 1), 0},
        {"8-bit count with 32-bit masks", Image(7, 4, 4, 1, 8), 0},
        {"last level cut short", Image(7, 4, 4, 3), 4},
        {"compressed chain cut short", Image(HY_DDS_FORMAT_DXT1, 16, 16, 3), 8},
        {"header cut short", Image(7, 4, 4, 1), 80},
        {"unknown four-character code", fourcc, 0},
        {"mipmap count 40", manyLevels, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        BoundTexture();
        EXPECT_EQ(LckDdsUpload(c.dds.data(), uint32_t(c.dds.size() - c.cut), nullptr, nullptr), -1);
        EXPECT_EQ(Level(0, GL_TEXTURE_WIDTH), 0);
    }
}

TEST_F(LckDdsUploadGl, AChunkImageGetsFiltersByItsLevelCount) {
    for (uint32_t levels : {1u, 5u}) {
        SCOPED_TRACE(levels);
        const Bytes chunk = DdsChunkDsck(Image(7, 16, 16, levels));
        uint32_t name = 0;
        int32_t w = 0, h = 0;
        ASSERT_EQ(LckDdsUploadChunk(&name, chunk.data(), uint32_t(chunk.size()), &w, &h), 0);
        EXPECT_NE(name, 0u);
        EXPECT_EQ(w, 16);
        EXPECT_EQ(Param(GL_TEXTURE_MIN_FILTER), levels == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
        EXPECT_EQ(Param(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_FLOAT_EQ(ParamF(GL_TEXTURE_MAX_ANISOTROPY_EXT), 1.0f);
        EXPECT_EQ(Param(GL_TEXTURE_MAX_LEVEL), int(levels) - 1);
    }
    const Bytes refused = DdsChunkDsck(Image(8, 4, 4, 1, 24));
    uint32_t name = 77;
    EXPECT_EQ(LckDdsUploadChunk(&name, refused.data(), uint32_t(refused.size()), nullptr, nullptr), -1);
    EXPECT_EQ(name, 77u);
}

// A list block of count entries.
struct TexList {
    explicit TexList(int32_t count) : block(size_t(qvTexListSize(count))) {
        qvTexListInit(&list, count, block.data());
    }
    QvTexListEntry& Entry(int32_t i) { return qvTexListEntries(list)[i]; }
    Bytes block;
    QvTexList* list = nullptr;
};

TEST_F(LckDdsUploadGl, ADdmListUploadsItsImagesAndSkipsForeignChunks) {
    const Bytes ddm = DdsJoin({DdsChunkMultiHeader("DDM ", 3), DdsChunkDsck(Image(7, 8, 4, 1)),
                               DdsChunk("XXXX", Bytes(20, 0xEE)), DdsChunkDsck(Image(7, 16, 8, 2)),
                               DdsChunkDsck(Image(HY_DDS_FORMAT_DXT5, 32, 16, 1))});
    EXPECT_EQ(LckDdmCount(ddm.data(), uint32_t(ddm.size())), 3);
    EXPECT_EQ(LckPvmhCount(ddm.data(), uint32_t(ddm.size())), -1);
    TexList list(4);
    int32_t widths[3] = {0, 0, 0}, heights[3] = {0, 0, 0};
    ASSERT_EQ(LckDdmUpload(list.list, ddm.data(), uint32_t(ddm.size()), widths, heights), 0);
    const int32_t kW[3] = {8, 16, 32}, kH[3] = {4, 8, 16};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(list.Entry(i).name, 0u);
        glBindTexture(GL_TEXTURE_2D, list.Entry(i).name);
        EXPECT_EQ(Level(0, GL_TEXTURE_WIDTH), kW[i]);
        EXPECT_EQ(widths[i], kW[i]);
        EXPECT_EQ(heights[i], kH[i]);
        EXPECT_EQ(Param(GL_TEXTURE_MIN_FILTER), i == 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    }
    EXPECT_EQ(list.Entry(3).name, 0u);
}

TEST_F(LckDdsUploadGl, ABrokenDdmUploadsNothing) {
    const Bytes image = Image(7, 4, 4, 1);
    struct Case {
        const char* name;
        Bytes ddm;
        size_t cut;
        int32_t listCount;
    };
    const Case kCases[] = {
        {"cut inside the last image",
         DdsJoin({DdsChunkMultiHeader("DDM ", 2), DdsChunkDsck(image), DdsChunkDsck(image)}), 12, 2},
        {"fewer images than the count",
         DdsJoin({DdsChunkMultiHeader("DDM ", 3), DdsChunkDsck(image), DdsChunkDsck(image)}), 0, 3},
        {"wrong magic", DdsJoin({DdsChunkMultiHeader("PVMH", 1), DdsChunkDsck(image)}), 0, 1},
        {"list shorter than the count",
         DdsJoin({DdsChunkMultiHeader("DDM ", 2), DdsChunkDsck(image), DdsChunkDsck(image)}), 0, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TexList list(c.listCount);
        EXPECT_EQ(LckDdmUpload(list.list, c.ddm.data(), uint32_t(c.ddm.size() - c.cut), nullptr, nullptr),
                  -1);
        for (int32_t i = 0; i < c.listCount; ++i) EXPECT_EQ(list.Entry(i).name, 0u);
    }
    EXPECT_EQ(LckDdmCount(image.data(), 11), -1);
}

}  // namespace
