// The TGA reader and the glyph table reader on small generated files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "test/draw/tcl_glyph_table.h"
#include "test/draw/tcl_texture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/boot_images.h"
#include "tools/formats/glyph_table_writer.h"
#include "tools/formats/tga_writer.h"

namespace {

// Builds small TGA and glyph files byte by byte, runs the readers on them and compares pixels,
// records and printed messages. Cat joins headers and packets into one file image; the fixture's
// Write stores it in a temporary directory and its Read loads it while capturing the debug output.
// A test can then compare one string, empty on success and the error text otherwise. A texture
// that loads keeps its pixels until TclFreeTexturePixels, so the tests free them; a refused one
// must have null pixels.
std::vector<uint8_t> Cat(std::vector<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class TclReaders : public ::testing::Test {
protected:
    std::string Write(const std::vector<uint8_t>& bytes) {
        // The counter gives each file its own name, so a test can write many without overwriting
        // one.
        const std::string path = m_dir.File("f" + std::to_string(m_files++));
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        // An empty vector may have a null data pointer, so nothing is written and the file stays
        // empty; the truncation test starts with such a file.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    // Reads the bytes; the message printed ("" on success).
    std::string Read(const std::vector<uint8_t>& bytes, TCL_TEXTURE* texture) {
        DebugCapture capture;
        const bool ok = ReadTga(texture, Write(bytes).c_str());
        // Result and output must agree: success prints nothing, and a failure must say something.
        EXPECT_EQ(ok, capture.Text().empty()) << capture.Text();
        if (!ok) {
            EXPECT_EQ(texture->pixels, nullptr);
        }
        return capture.Text();
    }

    TempDir m_dir;
    int m_files = 0;
};

// Red, blue and alpha all differ, so swapped channels or a lost alpha value would show.
const uint8_t kRed[4] = {255, 0, 0, 128};

std::vector<uint8_t> SixteenPixels() {
    std::vector<uint8_t> out;
    // No two pixels are equal (pixel 3 is 3, 6, 7, 255), so a copy that starts at the wrong pixel
    // is noticed.
    for (int i = 0; i < 16; ++i) out.insert(out.end(), {uint8_t(i), uint8_t(2 * i), 7, 255});
    return out;
}

TEST_F(TclReaders, RunLengthImageOfARunAndARawPacketLoads) {
    const std::vector<uint8_t> raw = SixteenPixels();
    TCL_TEXTURE t;
    // 128 + 16 = 144 pixels fill 12 x 12 exactly.
    EXPECT_EQ(Read(Cat({TgaHeader(10, 12, 12, 32), TgaRunPacket(128, kRed, 4),
                        TgaRawPacket(16, raw.data(), 4)}),
                   &t),
              "");
    ASSERT_NE(t.pixels, nullptr);
    EXPECT_EQ(t.width, 12);
    EXPECT_EQ(t.format, 0x1908u) << "GL_RGBA";
    // Pixel 127 is the last of the run and pixel 128 the first of the raw packet, so the seam
    // between the packets is checked on both sides.
    EXPECT_EQ(std::memcmp(t.pixels + 127 * 4, kRed, 4), 0);
    EXPECT_EQ(std::memcmp(t.pixels + 128 * 4, raw.data(), 64), 0) << "red and blue back in place";
    TclFreeTexturePixels(&t);
}

TEST_F(TclReaders, RefusedFiles) {
    std::vector<uint8_t> raw17 = SixteenPixels();
    // A seventeenth pixel makes 128 + 17 = 145, one more than the image holds.
    raw17.insert(raw17.end(), {1, 2, 3, 4});
    std::vector<uint8_t> withId = TgaWriteImage(2, 2, 32, std::vector<uint8_t>(16, 9), false);
    // Byte 0 is the length of the identifier field; a value other than 0 is refused.
    withId[0] = 1;
    std::vector<uint8_t> colourMap = withId;
    // Cleared again so that the colour map byte alone causes the refusal.
    colourMap[0] = 0;
    colourMap[1] = 1;
    // The impossible sizes would need 65535 * 65535 * 4 = 17179344900 bytes, more than 32 bits can
    // count, from files holding a few bytes of data. They must end in a message like any other bad
    // file.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"145 pixels",
         Cat({TgaHeader(10, 12, 12, 32), TgaRunPacket(128, kRed, 4),
              TgaRawPacket(17, raw17.data(), 4)}),
         "Error too many pixels read"},
        {"one packet past the end",
         Cat({TgaHeader(10, 12, 12, 32), TgaRunPacket(128, kRed, 4), TgaRunPacket(17, kRed, 4)}),
         "Error too many pixels read"},
        {"identifier", withId, "Error TGA file be type 2 or type 10 "},
        {"colour map", colourMap, "Error TGA file be type 2 or type 10 "},
        {"zero width", Cat({TgaHeader(2, 0, 4, 32), std::vector<uint8_t>(64)}),
         "Error invalid texture information"},
        {"16 bits", Cat({TgaHeader(10, 4, 4, 16), std::vector<uint8_t>(64)}),
         "Error Invalid texture information"},
        {"impossible size", Cat({TgaHeader(2, 65535, 65535, 32), std::vector<uint8_t>(64)}),
         "Error could not read image data"},
        {"impossible run-length size",
         Cat({TgaHeader(10, 65535, 65535, 32), TgaRunPacket(128, kRed, 4)}),
         "Error could not read image data"},
    };
    for (const auto& c : cases) {
        TCL_TEXTURE t;
        // The text is compared exactly: the type 2 case says "invalid", the type 10 case
        // "Invalid", and the header message ends in a space.
        EXPECT_EQ(Read(c.bytes, &t), c.message) << c.name;
    }
    DebugCapture capture;
    TCL_TEXTURE t;
    EXPECT_FALSE(ReadTga(&t, m_dir.File("missing").c_str()));
    // Unlike the messages above, this one ends in a newline.
    EXPECT_EQ(capture.Text(), "Error could not open texture file\n");
}

TEST_F(TclReaders, TruncationAtEveryFieldFails) {
    const std::vector<uint8_t> raw = SixteenPixels();
    const std::vector<uint8_t> files[] = {
        Cat({TgaHeader(10, 12, 12, 32), TgaRunPacket(128, kRed, 4),
             TgaRawPacket(16, raw.data(), 4)}),
        TgaWriteImage(4, 4, 32, raw, false),
        TgaWriteImage(4, 4, 24, std::vector<uint8_t>(48, 3), true),
    };
    for (const auto& file : files) {
        // n stays below the full size, so each prefix lacks at least one byte and must fail.
        for (size_t n = 0; n < file.size(); ++n) {
            TCL_TEXTURE t;
            const std::string message =
                Read(std::vector<uint8_t>(file.begin(), file.begin() + long(n)), &t);
            // The header is read as 12 bytes and then 6: a cut at 11 fails in the first part, at
            // 12 to 17 in the second, and from 18 on in the image data.
            const char* expected = n < 12   ? "Error could not read file header"
                                   : n < 18 ? "Error could not read info header"
                                            : nullptr;
            if (expected != nullptr) {
                EXPECT_EQ(message, expected) << n;
            } else {
                // rfind from position 0 tests for a prefix; the rest of the message depends on
                // where the data broke off.
                EXPECT_EQ(message.rfind("Error could not read", 0), 0u) << n << ": " << message;
            }
        }
    }
}

TEST_F(TclReaders, TwentyFourBitUncompressedStopsAtItsBuffer) {
    const std::vector<uint8_t> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<uint8_t> file = TgaWriteImage(3, 1, 24, rgb, false);
    file.insert(file.end(), 100, 0xEE);  // trailing bytes are not pixels
    TCL_TEXTURE t;
    EXPECT_EQ(Read(file, &t), "");
    ASSERT_NE(t.pixels, nullptr);
    EXPECT_EQ(t.format, 0x1907u) << "GL_RGB";
    EXPECT_EQ(std::vector<uint8_t>(t.pixels, t.pixels + 9), rgb);
    TclFreeTexturePixels(&t);
}

TEST_F(TclReaders, GlyphTableReadsWholeRecordsUpTo128) {
    std::vector<GlyphTableEntry> entries;
    // b carries the index, which shows where each record lands; 130 records are two more than the
    // table takes.
    for (int i = 0; i < 130; ++i) entries.push_back({float(i), 0.5f, 1, 1, 1, int16_t(i), 7});
    const std::vector<uint8_t> all = GlyphTableWrite(entries);
    // A file is 28 bytes of header and 24 per record. The five odd bytes after ten records are
    // dropped, and three bytes do not even make a header.
    const struct {
        size_t bytes;
        int records;
    } cases[] = {{all.size(), 128}, {28 + 24 * 10, 10}, {28 + 24 * 10 + 5, 10}, {28, 0}, {3, 0}};
    for (const auto& c : cases) {
        TCL_GLYPH table[TCL_GLYPH_COUNT];
        // Filled with a pattern, so the zeros expected in absent records must have been written by
        // the reader.
        std::memset(table, 0x5A, sizeof table);
        FILE* f = std::fopen(Write({all.begin(), all.begin() + long(c.bytes)}).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(TclReadGlyphTable(table, f), c.records) << c.bytes;
        std::fclose(f);
        for (int i = 0; i < TCL_GLYPH_COUNT; ++i) {
            const bool present = i < c.records;
            EXPECT_EQ(table[i].b, present ? i : 0) << i;
            // Codes start at 32, so the last record, 127, is code 159. Record 0 has b = 0 and is
            // still found, so a zero there does not mean absent.
            EXPECT_EQ(TclFindGlyph(table, uint8_t(32 + i)) != nullptr, present) << i;
        }
        // These codes lie outside 32 to 159 and find nothing even when the table is full.
        EXPECT_EQ(TclFindGlyph(table, 31), nullptr);
        EXPECT_EQ(TclFindGlyph(table, 160), nullptr);
        EXPECT_EQ(TclFindGlyph(table, 200), nullptr);
    }
}

TEST_F(TclReaders, OurBootImagesReadBack) {
    const BootImages images = MakeBootImages();
    const struct {
        const std::vector<uint8_t>* bytes;
        int width, height;
    } cases[] = {{&images.font, 128, 128}, {&images.logo, 256, 64}, {&images.cursor, 32, 32}};
    for (const auto& c : cases) {
        TCL_TEXTURE t;
        EXPECT_EQ(Read(*c.bytes, &t), "");
        EXPECT_EQ(t.width, c.width);
        EXPECT_EQ(t.height, c.height);
        EXPECT_EQ(t.bitsPerPixel, 32);
        TclFreeTexturePixels(&t);
    }
    // 'A' (cell 33: column 1, row 2): its top dot row 0 is ".###." at texel
    // row 1 of the cell, columns 2-4 inked and opaque.
    TCL_TEXTURE font;
    ASSERT_EQ(Read(images.font, &font), "");
    // Four bytes per texel with alpha last: x 9, y 33 is byte (33 * 128 + 9) * 4 + 3 = 16935.
    auto alpha = [&](int x, int y) { return font.pixels[(y * 128 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(8 + 1, 32 + 1), 0);
    EXPECT_EQ(alpha(8 + 2, 32 + 1), 255);
    EXPECT_EQ(alpha(8 + 2, 32 + 2), 255);
    EXPECT_EQ(alpha(8 + 4, 32 + 1), 255);
    EXPECT_EQ(alpha(8 + 5, 32 + 1), 0);
    TclFreeTexturePixels(&font);

    FILE* f = std::fopen(Write(images.glyphs).c_str(), "rb");
    TCL_GLYPH table[TCL_GLYPH_COUNT];
    EXPECT_EQ(TclReadGlyphTable(table, f), 128);
    std::fclose(f);
    // Cell 33 is column 1 of row 2, with 16 cells of 8 texels to a row: its left edge is at 8, and
    // its lower edge at 3 * 16 = 48.
    EXPECT_FLOAT_EQ(table[33].s0, 8.0f / 128);
    EXPECT_FLOAT_EQ(table[33].t1, 48.0f / 128);
    EXPECT_EQ(table[33].b, table[33].a + table[33].c) << "one glyph fills one cell";
}

}  // namespace
