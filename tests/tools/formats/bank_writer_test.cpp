// Bank images as the bank loader reads them: a chunk archive whose entries
// are item chunks {tag, payload size, header size} with their payloads,
// numbered across lists, texture lists readable as texture-list chunks.
#include "tools/formats/bank_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/chunk/chunk.h"
#include "framework/chunk/chunk_archive.h"
#include "graphics/objects/texture/hy_tex_container.h"
#include "tools/formats/quad_model.h"

namespace {

TEST(BankWriter, ListsOfItemChunksInARelocatableArchive) {
    BankWriter w;
    ASSERT_EQ(w.AddRaw(0, "HCCL", {1, 2, 3}), 1);
    ASSERT_EQ(w.AddModel(0, QuadModel(1.0f)), 1);
    ASSERT_EQ(w.AddEmpty(1), 1);
    ASSERT_EQ(w.AddTexList(2, {0, 1}), 1);
    EXPECT_EQ(w.AddChunk(0, {1, 2, 3}), 0);  // shorter than a header
    std::vector<uint8_t> image = w.Write();
    ASSERT_EQ(PlChunkArchive::Check(image.data(), image.size()), 1);
    ASSERT_EQ(PlChunkArchive::Relocate(image.data(), nullptr, image.size()), 1);
    EXPECT_EQ(PlChunkArchive::GetListCount(image.data()), 3u);
    EXPECT_EQ(PlChunkArchive::GetEntryCount(image.data()), 4u);

    const auto* raw = static_cast<const uint8_t*>(PlChunkArchive::GetEntry(image.data(), 0, 0));
    ASSERT_NE(raw, nullptr);
    PlChunkHeader h = PlChunkReadHeader(raw);
    EXPECT_EQ(PlChunkGetTag(raw), PlChunkTag("HCCL"));
    EXPECT_EQ(h.dataSize, 3u);
    EXPECT_EQ(h.headerSize, 16u);
    EXPECT_EQ(raw[16 + 2], 3);

    const auto* model = static_cast<const uint8_t*>(PlChunkArchive::GetEntry(image.data(), 0, 1));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(std::memcmp(model + 16, "QKIF", 4), 0);
    EXPECT_EQ((model + 16 - image.data()) % 16, 0);  // payloads 16-byte aligned in the image
    EXPECT_EQ(PlChunkArchive::GetEntry(image.data(), 1, 0), nullptr);

    const auto* list = static_cast<const uint8_t*>(PlChunkArchive::GetEntry(image.data(), 2, 0));
    ASSERT_NE(list, nullptr);
    h = PlChunkReadHeader(list);
    EXPECT_EQ(h.dataSize, 12u);  // count and two entries after the header
    uint32_t count = 0;
    const uint8_t* entries = nullptr;
    ASSERT_TRUE(HyTexListTable(list, h.headerSize + h.dataSize, &count, &entries));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(HyTexListEntry(entries, 1), 1u);
}

}  // namespace
