// The OpenGL drawing under Xvfb: cells, shadows, rotation, blank cells, the
// caller's lights and matrices, texture uploads.
#include "test/draw/tcl_gl_draw.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "tests/support/debug_capture.h"
#include "tests/test/draw/tcl_gl_fixture.h"
#include "tools/formats/boot_images.h"
#include "tools/formats/glyph_table_writer.h"
#include "tools/formats/tga_writer.h"

namespace {

// Draws through TCL_GL_DRAW into a real window and judges the result by pixels read back from the
// back buffer. A drawing test calls Open, draws, calls Read and then examines that copy with Find,
// CellLit or Pixel, so anything drawn later needs another Read. Colours are matched with wide
// margins, as in Red, because edges need not come back exact. The last two tests look at GL state
// and at texture memory instead of text.
bool Red(const uint8_t* p) { return p[0] > 200 && p[1] < 50 && p[2] < 50; }

TEST_F(TclGlTest, CellsOfTheTwoScreens) {
    const struct {
        int width, height, cellW, cellH, rows;
    } cases[] = {{640, 480, 8, 16, 30}, {800, 480, 10, 20, 24}};
    // Both screens have 80 columns, 640 / 8 and 800 / 10, but the rows differ: 480 / 16 = 30 and
    // 480 / 20 = 24.
    for (const auto& c : cases) {
        Open(c.width, c.height);
        // A skip or a failed assertion inside Open ends only Open; without this check the test
        // would go on with no drawing.
        if (IsSkipped() || HasFatalFailure()) return;
        EXPECT_EQ(m_draw->GetCharWidth(), c.cellW);
        EXPECT_EQ(m_draw->GetCharHeight(), c.cellH);
        EXPECT_EQ(m_draw->GetRows(), c.rows);
        EXPECT_EQ(m_draw->GetColumns(), 80);
        m_draw->DrawTextBox({3, 2}, "AB", 0xFF0000FF);
        Read();
        // Edges lie on pixel centres: the rasteriser's tie rule may give a
        // box one pixel lower, never a box of another size.
        const PixelRect box = Find(0, 0, c.width, c.height, Red);
        EXPECT_EQ(box.minX, 3 * c.cellW);
        EXPECT_EQ(box.maxX - box.minX + 1, 2 * c.cellW);
        EXPECT_NEAR(box.minY, 2 * c.cellH, 1);
        EXPECT_EQ(box.maxY - box.minY + 1, c.cellH);
        // Open runs twice in this test, so the first set is taken down by hand. The framework
        // calls TearDown again at the end, when the pointers are already empty.
        TearDown();
    }
}

TEST_F(TclGlTest, ShadowLiesTwoPixelsRightAndDownAt1280x768) {
    Open(1280, 768);
    if (IsSkipped() || HasFatalFailure()) return;
    // Mid grey, about 127, passes neither the bright test (above 200) nor the dark one (below 60),
    // so text and shadow are found apart.
    Clear(0.5f, 0.5f, 0.5f);
    m_draw->DrawShadowText(100, 100, 0xFFFFFFFF, "#");
    Read();
    const PixelRect bright =
        Find(80, 80, 160, 180, [](const uint8_t* p) { return p[0] > 200; });
    const PixelRect dark = Find(80, 80, 160, 180, [](const uint8_t* p) { return p[0] < 60; });
    ASSERT_FALSE(bright.Empty());
    ASSERT_FALSE(dark.Empty());
    // The right and lower edges are compared because the shadow sticks out there; further in, the
    // bright glyph may cover it.
    EXPECT_EQ(dark.maxX - bright.maxX, 2);
    EXPECT_EQ(dark.maxY - bright.maxY, 2);
}

TEST_F(TclGlTest, RotationMapsAPointToWidthMinusOneMinusYAndX) {
    Open(640, 480, 1);
    if (IsSkipped() || HasFatalFailure()) return;
    EXPECT_EQ(m_draw->GetCharWidth(), 16) << "cells turn with the screen";
    EXPECT_EQ(m_draw->GetCharHeight(), 8);
    // x 10 to 30, y 20 to 60 land on columns 639 - 60 to 639 - 20, rows 10 to
    // 30 (within the rasteriser's tie rule on pixel centres).
    m_draw->FillRect(10, 20, 30, 60, 0xFF0000FF);
    Read();
    const PixelRect r = Find(0, 0, 640, 480, Red);
    EXPECT_NEAR(r.minX, 639 - 60, 1);
    // The sides swap: 40 units of y become the width and 20 units of x the height.
    EXPECT_EQ(r.maxX - r.minX + 1, 40);
    EXPECT_NEAR(r.minY, 10, 1);
    EXPECT_EQ(r.maxY - r.minY + 1, 20);
}

TEST_F(TclGlTest, CodesWithoutAGlyphGiveBlankCellsAndThePenAdvances) {
    Open(640, 480);
    if (IsSkipped() || HasFatalFailure()) return;
    // The literal is split because A and B are hex digits and would otherwise be read as part of
    // the escapes before them.
    m_draw->DrawText({0, 0}, "\xC8" "A\x7F" "B", 0xFFFFFFFF, 0, 0);
    Read();
    EXPECT_FALSE(CellLit(0, 0)) << "code 200";
    EXPECT_TRUE(CellLit(1, 0));
    EXPECT_FALSE(CellLit(2, 0)) << "code 127: a record without ink";
    EXPECT_TRUE(CellLit(3, 0));

    // A glyph file of ten records: codes 32 to 41 only.
    std::vector<GlyphTableEntry> ten;
    const std::vector<uint8_t> full = MakeBootImages().glyphs;
    for (int i = 0; i < 10; ++i) {
        GlyphTableEntry e{};
        // Records of 24 bytes follow 28 bytes of header; the first 16 bytes of each are taken
        // over, so the new table samples the same places in the font texture.
        std::memcpy(&e.s0, &full[28 + 24 * i], 16);
        // b is a plus c, 8 = 1 + 7, as in the boot font, where one glyph fills one cell.
        e.a = 1, e.b = 8, e.c = 7;
        ten.push_back(e);
    }
    const std::vector<uint8_t> bytes = GlyphTableWrite(ten);
    const std::string path = m_state.Path() + "/ten.abc";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ASSERT_EQ(m_draw->LoadGlyphTable(path.c_str()), 0);
    // The first text must go, or its lit pixels could be taken for the new one.
    Clear(0, 0, 0);
    m_draw->DrawText({0, 1}, "A!A", 0xFFFFFFFF, 0, 0);
    Read();
    // A is code 65, record 33, past the ten loaded. It leaves a blank cell, yet the pen advances,
    // so '!' lands in column 1.
    EXPECT_FALSE(CellLit(0, 1));
    EXPECT_TRUE(CellLit(1, 1)) << "'!' is record 1";
    EXPECT_FALSE(CellLit(2, 1));
}

TEST_F(TclGlTest, CallersLightsAndMatricesAreRestored) {
    Open(640, 480);
    if (IsSkipped() || HasFatalFailure()) return;
    const float diffuse[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    // The state set here differs from GL's defaults, so a drawing that merely reset the lights and
    // the projection would fail the comparisons below.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT3);
    glLightfv(GL_LIGHT3, GL_DIFFUSE, diffuse);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -3, 3, -1, 1);
    float before[16], after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    glMatrixMode(GL_MODELVIEW);

    m_draw->FillRect(0, 0, 10, 10, 0x00FF00FF);
    // Read touches neither lights nor matrices, so what is compared afterwards is the state the
    // drawing left.
    Read();
    const uint8_t* p = Pixel(5, 5);
    EXPECT_EQ(p[1], 255) << "drawn unlit in its own colour";
    EXPECT_EQ(p[0], 0);

    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
    // This light was never switched on, which catches a restore that enables more than it found.
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    float restored[4];
    glGetLightfv(GL_LIGHT3, GL_DIFFUSE, restored);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(restored[i], diffuse[i]);
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(after[i], before[i]);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TclGlTest, TwentyFourBitRowsUploadWithoutPadding) {
    Open(640, 480);
    if (IsSkipped() || HasFatalFailure()) return;
    // 3 x 2 pixels: rows of 9 bytes.
    const std::vector<uint8_t> rgb = {1,  2,  3,  4,  5,  6,  7,  8,  9,
                                      10, 11, 12, 13, 14, 15, 16, 17, 18};
    const std::vector<uint8_t> file = TgaWriteImage(3, 2, 24, rgb, false);
    const std::string path = m_state.Path() + "/rgb.tga";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    TCL_TEXTURE texture;
    // With GL's default alignment of 4, a row would take 12 bytes, and the second row would start
    // at value 13 instead of 10.
    ASSERT_EQ(m_draw->LoadTexture(&texture, path.c_str()), 0);
    EXPECT_EQ(texture.pixels, nullptr) << "freed after the upload";
    EXPECT_NE(texture.name, 0u);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    std::vector<uint8_t> back(rgb.size());
    // Needed for reading back too: padded rows would write 12 + 9 = 21 bytes into a buffer of 18.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back, rgb);

    DebugCapture capture;
    TCL_TEXTURE missing;
    EXPECT_EQ(m_draw->LoadTexture(&missing, (m_state.Path() + "/none.tga").c_str()), -1);
    EXPECT_EQ(missing.name, 0u);
    EXPECT_EQ(m_draw->LoadGlyphTable((m_state.Path() + "/none.abc").c_str()), -1);
    EXPECT_TRUE(capture.Contains("Can't Open .abc file!\n"));
}

}  // namespace
