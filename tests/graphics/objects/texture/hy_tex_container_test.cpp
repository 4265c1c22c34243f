// Texture container chunks: where the DDS image starts, which chunks are
// skipped, multi-image counts and "BTTH" tables, all read within the bytes
// given.
#include "graphics/objects/texture/hy_tex_container.h"

#include <gtest/gtest.h>

#include <vector>

#include "tools/formats/dds_writer.h"

namespace {

uint32_t ContainerSize(const std::vector<uint8_t>& b) { return uint32_t(b.size()); }

}  // namespace

TEST(HyTexContainer, TheImageStartsWhereEachChunkKindPutsIt) {
    const std::vector<uint8_t> dds = DdsMakeImage(DdsDesc{}).bytes;
    struct Case {
        const char* what;
        std::vector<uint8_t> chunk;
        // Bytes between the start of the chunk and the start of the DDS image: none for a bare
        // file, 16 for DSCK, 8 for PVRT.
        uint32_t skip;
    };
    const Case cases[] = {
        {"bare", dds, 0},
        {"DSCK", DdsChunkDsck(dds), 16},
        {"PVRT", DdsChunkPvrt(dds), 8},
    };
    for (const Case& c : cases) {
        uint32_t available = 0;
        const uint8_t* image = HyTexFindDds(c.chunk.data(), ContainerSize(c.chunk), &available);
        ASSERT_EQ(image, c.chunk.data() + c.skip) << c.what;
        // The count covers the image alone, without the chunk header in front of it.
        EXPECT_EQ(available, ContainerSize(dds)) << c.what;
    }
    // A GBIX chunk carries no image. The calls from here on also pass null for the byte count,
    // which a caller may do when it needs only the pointer.
    const std::vector<uint8_t> gbix = DdsChunkGbix(3);
    EXPECT_EQ(HyTexFindDds(gbix.data(), ContainerSize(gbix), nullptr), nullptr);
    // A chunk whose size word runs past the bytes held is not read.
    std::vector<uint8_t> cut = DdsChunkDsck(dds);
    // The size word keeps its old value, so it now claims four bytes more than the vector holds.
    cut.resize(cut.size() - 4);
    EXPECT_EQ(HyTexFindDds(cut.data(), ContainerSize(cut), nullptr), nullptr);
    // Three bytes cannot even hold the four-character tag.
    EXPECT_EQ(HyTexFindDds(dds.data(), 3, nullptr), nullptr);
}

TEST(HyTexContainer, HeaderChunksAreSkippedUpToTheFirstImageChunk) {
    const std::vector<uint8_t> dds = DdsMakeImage(DdsDesc{}).bytes;
    const std::vector<uint8_t> image = DdsChunkPvrt(dds);
    const std::vector<uint8_t> file =
        DdsJoin({DdsChunkMultiHeader("PVMH", 1), DdsChunkDsfn("wall"), DdsChunkGbix(7), image});
    uint32_t extent = 0;
    const uint8_t* found = HyTexFindImageChunk(file.data(), ContainerSize(file), &extent);
    // The image chunk was joined last, so it starts its own length before the end. The three
    // header chunks in front are stepped over by their size words.
    ASSERT_EQ(found, file.data() + file.size() - image.size());
    // Unlike the available count of HyTexFindDds, the extent includes the chunk's own header.
    EXPECT_EQ(extent, ContainerSize(image));

    // Any other tag, or a chain that runs out, finds nothing.
    const std::vector<uint8_t> other = DdsJoin({DdsChunkGbix(7), DdsChunkTextureList({0})});
    EXPECT_EQ(HyTexFindImageChunk(other.data(), ContainerSize(other), &extent), nullptr);
    const std::vector<uint8_t> headersOnly = DdsJoin({DdsChunkGbix(7), DdsChunkDsfn("x")});
    EXPECT_EQ(HyTexFindImageChunk(headersOnly.data(), ContainerSize(headersOnly), &extent), nullptr);
    std::vector<uint8_t> lying = DdsChunkGbix(7);
    // Byte 4 is the low byte of the size word after the tag, so the chunk now claims at least 240
    // bytes.
    lying[4] = 0xF0;  // size runs past the end
    EXPECT_EQ(HyTexFindImageChunk(lying.data(), ContainerSize(lying), &extent), nullptr);
}

TEST(HyTexContainer, MultiImageCountsAndTextureListTables) {
    // Both chunks store the same 16 bits. PVMH reads them as signed, which gives -2, and DDM as
    // unsigned, which gives 65534.
    const std::vector<uint8_t> pvmh = DdsChunkMultiHeader("PVMH", 0xFFFE);
    const std::vector<uint8_t> ddm = DdsChunkMultiHeader("DDM ", 0xFFFE);
    EXPECT_EQ(HyTexMultiImageCount(pvmh.data(), ContainerSize(pvmh)), -2);  // signed
    EXPECT_EQ(HyTexMultiImageCount(ddm.data(), ContainerSize(ddm)), 0xFFFE);
    // Eleven bytes are too few for the header, and the answer is -1 rather than a count of 0.
    EXPECT_EQ(HyTexMultiImageCount(ddm.data(), 11), -1);

    // The second entry has a bit set in its top byte, to show that entries come back as whole
    // 32-bit words.
    const std::vector<uint8_t> list = DdsChunkTextureList({5, 0x01000002});
    uint32_t count = 0;
    const uint8_t* entries = nullptr;
    ASSERT_TRUE(HyTexListTable(list.data(), ContainerSize(list), &count, &entries));
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(HyTexListEntry(entries, 0), 5u);
    EXPECT_EQ(HyTexListEntry(entries, 1), 0x01000002u);
    // A count or offset the chunk does not hold is refused.
    std::vector<uint8_t> tooMany = list;
    // Raises the low byte of the count from 2 to 3 while the chunk still holds two entries.
    tooMany[16] = 3;
    EXPECT_FALSE(HyTexListTable(tooMany.data(), ContainerSize(tooMany), &count, &entries));
    std::vector<uint8_t> farTable = list;
    // With 0xFF in its top byte the table offset is at least 0xFF000000: far outside the chunk,
    // and negative if taken as signed.
    farTable[8] = 0xFC;
    farTable[11] = 0xFF;
    EXPECT_FALSE(HyTexListTable(farTable.data(), ContainerSize(farTable), &count, &entries));
    // A well-formed chunk with another tag is no list.
    EXPECT_FALSE(HyTexListTable(pvmh.data(), ContainerSize(pvmh), &count, &entries));
}
