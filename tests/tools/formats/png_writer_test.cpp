// PNG files of RGB pictures, read back as a PNG reader reads them: the
// signature, each chunk's length and CRC, the header's fields, and the
// inflated rows (a filter byte 0, then the pixels as given).
#include "tools/formats/png_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The tag holds the chunk's four type bytes and data its payload; length and CRC are checked while
// reading and not kept.
struct PngChunkRead {
    std::string tag;
    std::vector<uint8_t> data;
};

// PNG stores its integers high byte first. Each shifted byte is widened to 32 unsigned bits first,
// so a high byte of 0x80 or more does not shift into an int's sign bit.
uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The chunks in file order; fails the test on a bad signature, length or CRC.
std::vector<PngChunkRead> ReadChunks(const std::vector<uint8_t>& file) {
    std::vector<PngChunkRead> chunks;
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size is tested first, since std::equal would read eight bytes from a shorter file.
    if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) {
        ADD_FAILURE() << "no PNG signature";
        return chunks;
    }
    size_t at = 8;
    while (at < file.size()) {
        // Length, tag and CRC take 4 bytes each, so even an empty chunk such as IEND fills 12.
        // Stopping here also keeps the unsigned subtraction below from wrapping.
        if (file.size() - at < 12) {
            ADD_FAILURE() << "cut chunk at " << at;
            break;
        }
        const uint32_t length = Be32(&file[at]);
        if (file.size() - at - 12 < length) {
            ADD_FAILURE() << "chunk longer than the file at " << at;
            break;
        }
        const uint8_t* body = &file[at + 4];
        // The CRC covers the tag and the data but not the length field, and is stored right after
        // the data. A mismatch is recorded without ending the walk, so later chunks are still
        // read.
        EXPECT_EQ(Be32(body + 4 + length), uint32_t(crc32(0, body, uInt(4 + length))))
            << "CRC of " << std::string(body, body + 4);
        chunks.push_back(
            {std::string(body, body + 4), std::vector<uint8_t>(body + 4, body + 4 + length)});
        // The first chunk starts at 8; with 13 data bytes it puts the next one at 8 + 12 + 13 =
        // 33.
        at += 12 + length;
    }
    return chunks;
}

TEST(PngWriter, APictureReadsBackRowByRow) {
    // 5 x 3, every pixel different, rows of 15 bytes (no padding to words).
    const int width = 5, height = 3;
    std::vector<uint8_t> rgb;
    for (int i = 0; i < width * height; ++i)
        rgb.insert(rgb.end(), {uint8_t(i * 16), uint8_t(255 - i), uint8_t(i * 7 + 1)});
    // The level may change only the size of the compressed data, so the same checks hold for
    // stored (0) and compressed rows.
    for (int level : {0, 6, 9}) {
        const std::vector<uint8_t> file = PngEncodeRgb(rgb, width, height, level);
        const std::vector<PngChunkRead> chunks = ReadChunks(file);
        ASSERT_EQ(chunks.size(), 3u) << level;
        EXPECT_EQ(chunks[0].tag, "IHDR");
        EXPECT_EQ(chunks[1].tag, "IDAT");
        EXPECT_EQ(chunks[2].tag, "IEND");
        EXPECT_TRUE(chunks[2].data.empty());
        ASSERT_EQ(chunks[0].data.size(), 13u);
        EXPECT_EQ(Be32(&chunks[0].data[0]), uint32_t(width));
        EXPECT_EQ(Be32(&chunks[0].data[4]), uint32_t(height));
        EXPECT_EQ(std::vector<uint8_t>(chunks[0].data.begin() + 8, chunks[0].data.end()),
                  (std::vector<uint8_t>{8, 2, 0, 0, 0}))
            << "8-bit RGB, deflate, filter method 0, not interlaced";

        // One byte more than the 3 * (1 + 15) = 48 expected, so that a stream one byte too long
        // shows up in the size below.
        std::vector<uint8_t> rows(size_t(height) * (1 + 3 * width) + 1);
        uLongf size = rows.size();
        ASSERT_EQ(
            uncompress(rows.data(), &size, chunks[1].data.data(), uLong(chunks[1].data.size())),
            Z_OK);
        // On input size was the buffer's capacity, 49; uncompress has replaced it with the number
        // of bytes produced.
        ASSERT_EQ(size, rows.size() - 1) << "one filter byte and the pixels a row, nothing more";
        for (int y = 0; y < height; ++y) {
            // Rows are 16 bytes apart here but 15 in rgb, which has no filter bytes: row 2 starts
            // at 32 here and at 30 there.
            const uint8_t* row = &rows[size_t(y) * (1 + 3 * width)];
            EXPECT_EQ(row[0], 0) << "filter of row " << y;
            EXPECT_EQ(std::vector<uint8_t>(row + 1, row + 1 + 3 * width),
                      std::vector<uint8_t>(rgb.begin() + y * 3 * width,
                                           rgb.begin() + (y + 1) * 3 * width))
                << "row " << y;
        }
    }
}

TEST(PngWriter, ABadSizeOrPathIsRefused) {
    // Twelve bytes, enough for 2 x 2 pixels; the 3 x 2 asked for below would need 18.
    const std::vector<uint8_t> rgb(2 * 2 * 3, 100);
    EXPECT_TRUE(PngEncodeRgb(rgb, 3, 2).empty()) << "more pixels than given";
    EXPECT_TRUE(PngEncodeRgb(rgb, 0, 2).empty());
    EXPECT_TRUE(PngEncodeRgb(rgb, 2, -2).empty());
    EXPECT_FALSE(PngWriteRgb("/nonexistent-folder/picture.png", rgb, 2, 2));

    // The process id keeps test processes running at the same time from sharing a file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("png_writer_test_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(PngWriteRgb(file.string(), rgb, 2, 2));
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, PngEncodeRgb(rgb, 2, 2));
    std::filesystem::remove(file);
}

}  // namespace
