/*
 * Checks the debug print from the call down to the pixel. The front end (qvDebugPrint...) formats
 * into a text buffer and divides pixel positions by its cell size; the back end (qvDebugText...)
 * turns characters into quads that wait in a vertex buffer until a flush. Both buffers belong to
 * the caller and the state is global, so an init has to come before printing and a finish before
 * the buffers go. Most tests read the queued quads without a context, one checks the font image,
 * and the last flushes into a window and reads the picture.
 */
#include "graphics/lib/debug/qv_debug_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/lib/debug/qv_debug_font.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "tests/graphics/lib/gl/glx_test_window.h"
#include "tests/support/temp_dir.h"

namespace {

// More than the 62 characters that fit through m_text, so front end prints are cut by the text
// buffer, while longer back end prints run into this limit.
constexpr int kMaxChars = 96;

// Front end set up on local buffers. No OpenGL context is current here, so
// the back end creates no font and flushing only empties the queue.
class QvDebugPrint : public ::testing::Test {
protected:
    void SetUp() override {
        qvDebugPrintInit(m_quads.data(), m_text, m_quads.size() * sizeof m_quads[0], sizeof m_text,
                         kMaxChars);
        // Reaches the front end only; the back end goes on laying out 16 x 16 pixel cells.
        qvDebugPrintSetCellSize(12);
    }
    void TearDown() override {
        // The library still points into m_quads and m_text, so it has to let go of them before the
        // fixture is destroyed.
        qvDebugPrintFinish();
        qvDebugPrintSetColor(0xFFFFFFFF);
    }
    // Character n owns the four vertices from 4 * n on. Corners run top left, top right, bottom
    // right, bottom left.
    const QvDebugTextVertex& Vertex(int character, int corner) const {
        return m_quads[size_t(4 * character + corner)];
    }

    std::vector<QvDebugTextVertex> m_quads = std::vector<QvDebugTextVertex>(4 * kMaxChars);
    char m_text[64];
};

TEST_F(QvDebugPrint, QuadLayoutOfOneCharacter) {
    EXPECT_EQ(qvDebugPrintIsEnabled(), 1);
    qvDebugTextPutChar(2, 3, 'B');  // grid column 2, row 4
    ASSERT_EQ(qvDebugTextQueued(), 1);
    // 'B' is 0x42: the low digit gives column 2, the high digit row 4 of a 16 x 16 glyph grid.
    // Cell (2, 3) starts at pixel (32, 48). Sixteenths are exact in a float, so EXPECT_EQ is fine.
    const float s0 = 2.0f / 16, t0 = 4.0f / 16, d = 1.0f / 16;
    const float expect[4][4] = {
        {s0, t0, 32, 48}, {s0 + d, t0, 48, 48}, {s0 + d, t0 + d, 48, 64}, {s0, t0 + d, 32, 64}};
    for (int k = 0; k < 4; ++k) {
        const QvDebugTextVertex& v = Vertex(0, k);
        EXPECT_EQ(v.s, expect[k][0]) << k;
        EXPECT_EQ(v.t, expect[k][1]) << k;
        EXPECT_EQ(v.x, expect[k][2]) << k;
        EXPECT_EQ(v.y, expect[k][3]) << k;
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.r, 192);
        EXPECT_EQ(v.g, 192);
        EXPECT_EQ(v.b, 192);
        EXPECT_EQ(v.a, 255);
    }
}

TEST_F(QvDebugPrint, PositionsDivideByFrontEndCellsTowardZero) {
    // Division by 12 truncates: 25 gives column 2, so x = 32, and -1 gives 0, still on the screen.
    // A y of -12 gives row -1 and drops the text. An x of -13 gives column -1, so 'A' is dropped
    // and 'B' lands in column 0.
    const struct {
        int32_t x, y;
        const char* text;
        int queued;
        float firstX, firstY;  // back end cells stay 16 x 16
        char firstChar;
    } cases[] = {
        {25, -12, "A", 0, 0, 0, 0},
        {25, -1, "A", 1, 32, 0, 'A'},
        {-13, 0, "AB", 1, 0, 0, 'B'},
        {-1, 13, "AB", 2, 0, 16, 'A'},
    };
    for (const auto& c : cases) {
        // The return value is the length of the formatted text, whether or not its characters were
        // queued.
        EXPECT_EQ(qvDebugPrintAt(c.x, c.y, "%s", c.text), int32_t(std::strlen(c.text)));
        ASSERT_EQ(qvDebugTextQueued(), c.queued) << c.x << "," << c.y;
        if (c.queued > 0) {
            EXPECT_EQ(Vertex(0, 0).x, c.firstX);
            EXPECT_EQ(Vertex(0, 0).y, c.firstY);
            EXPECT_EQ(Vertex(0, 0).s, float(c.firstChar & 15) / 16);
        }
        qvDebugPrintFlush();  // no context: empties the queue
        EXPECT_EQ(qvDebugTextQueued(), 0);
    }
}

TEST_F(QvDebugPrint, FormattedTextIsNotInterpretedAgainAndIsCutToTheBuffer) {
    // The argument is itself full of format signs; its four characters must arrive as they are.
    EXPECT_EQ(qvDebugPrintAt(0, 0, "%s", "%d%s"), 4);
    ASSERT_EQ(qvDebugTextQueued(), 4);
    EXPECT_EQ(Vertex(0, 0).s, float('%' & 15) / 16);
    EXPECT_EQ(Vertex(1, 0).s, float('d' & 15) / 16);
    qvDebugPrintFlush();
    const std::string longText(200, 'x');
    // 200 characters are cut to 64 - 2 = 62, and the return value reports the cut length.
    EXPECT_EQ(qvDebugPrintAt(0, 0, "%s", longText.c_str()), int32_t(sizeof m_text - 2));
    EXPECT_EQ(qvDebugTextQueued(), int32_t(sizeof m_text - 2));
}

TEST_F(QvDebugPrint, DisabledOrUnsetFrontEndQueuesNothing) {
    qvDebugPrintDisable();
    EXPECT_EQ(qvDebugPrintIsEnabled(), 0);
    EXPECT_EQ(qvDebugPrintAt(0, 0, "abc"), 0);
    EXPECT_EQ(qvDebugPrintf("abc"), 0);
    EXPECT_EQ(qvDebugTextQueued(), 0);
    qvDebugPrintEnable();
    qvDebugPrintSetCellSize(0);
    EXPECT_EQ(qvDebugPrintAt(0, 0, "abc"), 0);  // no division by an empty cell
    EXPECT_EQ(qvDebugTextQueued(), 0);
    // Finishing also disables the print. Enabling it again afterwards brings back the switch but
    // not the buffers.
    qvDebugPrintFinish();
    EXPECT_EQ(qvDebugPrintIsEnabled(), 0);
    qvDebugPrintEnable();
    EXPECT_EQ(qvDebugPrintAt(0, 0, "abc"), 0);  // no text buffer any more
    qvDebugTextPutChar(0, 0, 'a');              // nor a quad buffer
    EXPECT_EQ(qvDebugTextQueued(), 0);
}

TEST_F(QvDebugPrint, CapacityDropsCharactersBeyondIt) {
    // Puts 97 characters, 40 to a row, and the last one finds no room.
    for (int i = 0; i < kMaxChars + 1; ++i) qvDebugTextPutChar(i % 40, i / 40, 'a' + i % 26);
    EXPECT_EQ(qvDebugTextQueued(), kMaxChars);
    // The last character kept is number 95, in column 95 % 40 = 15, at x = 240.
    EXPECT_EQ(Vertex(kMaxChars - 1, 0).x, float((kMaxChars - 1) % 40) * 16);
}

TEST_F(QvDebugPrint, CapacityNeverExceedsTheQuadBuffer) {
    std::vector<QvDebugTextVertex> small(4 * 3 + 1);
    small.back().x = -77.0f;  // the vertex just past three characters
    // Asks for 96 characters but gives room for three quads and 50 bytes. The smaller limit wins,
    // and a part of a quad doesn't count.
    qvDebugPrintInit(small.data(), m_text, 3 * QV_DEBUG_TEXT_QUAD_BYTES + 50, sizeof m_text, 96);
    EXPECT_EQ(qvDebugPrintAt(0, 0, "abcdef"), 6);
    EXPECT_EQ(qvDebugTextQueued(), 3);
    EXPECT_EQ(small.back().x, -77.0f);
    // The vector small dies at the end of this body, before TearDown runs, so the library has to
    // drop it here.
    qvDebugPrintFinish();
}

TEST_F(QvDebugPrint, ColourIsPassedRotated) {
    // The front end takes alpha in the top byte, the back end in the lowest: 0x80FF0000 is passed
    // on as 0xFF000080, red 255 and alpha 128.
    qvDebugPrintSetColor(0x80FF0000);
    EXPECT_EQ(qvDebugPrintGetColor(), 0x80FF0000u);
    qvDebugTextPutChar(0, 0, 'a');
    EXPECT_EQ(Vertex(0, 0).r, 255);
    EXPECT_EQ(Vertex(0, 0).g, 0);
    EXPECT_EQ(Vertex(0, 0).b, 0);
    EXPECT_EQ(Vertex(0, 0).a, 128);
    // Set directly on the back end, so nothing is rotated: 0x11 is red and 0x44 alpha.
    qvDebugTextSetColor(0x11223344);
    qvDebugTextPutChar(1, 0, 'a');
    EXPECT_EQ(Vertex(1, 3).r, 0x11);
    EXPECT_EQ(Vertex(1, 3).a, 0x44);
}

TEST_F(QvDebugPrint, OnlyWidthAndHeightSettersReachTheBackEnd) {
    EXPECT_EQ(qvDebugPrintDefaultCellSize(), 12);
    qvDebugPrintSetCellSize(8);
    EXPECT_EQ(qvDebugPrintGetCellWidth(), 8);
    EXPECT_EQ(qvDebugPrintGetCellHeight(), 8);
    qvDebugTextPutChar(1, 1, 'a');
    // Corner 2 is the far corner of cell (1, 1), so it lies two cell sizes from the origin: 2 * 16
    // = 32.
    EXPECT_EQ(Vertex(0, 2).x, 32.0f);  // still 16-pixel cells
    qvDebugPrintSetCellWidth(10);
    qvDebugTextPutChar(1, 1, 'a');
    EXPECT_EQ(Vertex(1, 2).x, 20.0f);
    // The width setter hands on both sizes: the height 8 stored earlier by qvDebugPrintSetCellSize
    // now arrives too, and 2 * 8 = 16.
    EXPECT_EQ(Vertex(1, 2).y, 16.0f);
    qvDebugPrintSetCellHeight(6);
    EXPECT_EQ(qvDebugPrintGetCellHeight(), 6);
    qvDebugTextPutChar(1, 1, 'a');
    EXPECT_EQ(Vertex(2, 2).y, 12.0f);
}

TEST_F(QvDebugPrint, BackEndPrintfAndPuts) {
    // Row -1 is off the screen: the five characters are formatted and counted but not queued.
    EXPECT_EQ(qvDebugTextPrintf(0, -1, "%d", 12345), 5);
    EXPECT_EQ(qvDebugTextQueued(), 0);
    // Two limits at work: the text is cut to 255 characters, which is the return value, and the
    // queue then takes 96 of them.
    EXPECT_EQ(qvDebugTextPrintf(2, 0, "%s", std::string(300, 'y').c_str()), 255);
    EXPECT_EQ(qvDebugTextQueued(), kMaxChars);
    qvDebugPrintFlush();
    // Starts two columns left of the screen, so 'a' and 'b' are dropped and 'c' lands in column 0.
    qvDebugTextPuts(-2, 0, "abc");
    ASSERT_EQ(qvDebugTextQueued(), 1);
    EXPECT_EQ(Vertex(0, 0).x, 0.0f);
    EXPECT_EQ(Vertex(0, 0).s, float('c' & 15) / 16);
}

TEST_F(QvDebugPrint, PrintfWritesToStandardOutputUnchanged) {
    TempDir dir;
    const std::string path = dir.File("stdout.txt");
    // Anything still buffered has to leave before descriptor 1 is switched, or it would end up in
    // the file.
    std::fflush(stdout);
    const int saved = dup(1);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    close(fd);
    const int32_t n = qvDebugPrintf("value %d%%\n", 7);
    // Flushed while descriptor 1 still leads to the file; after the dup2 below the text would go
    // to the real output.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "value 7%\n");
    EXPECT_EQ(n, 9);
}

TEST(QvDebugFont, GlyphsUseIndicesZeroToTwoInTheirCells) {
    const uint8_t* image = qvDebugFontImage();
    auto texel = [&](int c, int x, int y) {
        // Glyphs are 8 x 8 texels, 16 to a row. 'H' is 0x48, column 8 and row 4, so its cell
        // starts at texel (64, 32).
        return image[(((c >> 4) & 15) * 8 + y) * QV_DEBUG_FONT_SIZE + (c & 15) * 8 + x];
    };
    int ink = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(texel(' ', x, y), QV_FONT_CLEAR);
            ink += texel('H', x, y) == QV_FONT_INK;
        }
    }
    EXPECT_EQ(ink, 17);  // two uprights of 7 texels and the 3 between them
    EXPECT_EQ(texel('H', 1, 0), QV_FONT_INK);
    // The shadow lies one texel right of and below the ink at (1, 0).
    EXPECT_EQ(texel('H', 2, 1), QV_FONT_SHADOW);
    EXPECT_EQ(texel('H', 2, 0), QV_FONT_CLEAR);
    for (int i = 0; i < QV_DEBUG_FONT_SIZE * QV_DEBUG_FONT_SIZE; ++i) EXPECT_LE(image[i], 2);
}

// Under a virtual X server: the flush draws glyph texels where their cells are.
class QvDebugTextDraw : public ::testing::Test {
protected:
    static constexpr int kSize = 128;
    GlxTestWindow m_window{kSize, kSize};

    // RGB of the back buffer at screen pixel (x, y), y growing downward.
    std::vector<uint8_t> ReadBack() {
        std::vector<uint8_t> pixels(kSize * kSize * 3);
        // Rows are packed without padding, as the size of the vector and At expect.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static const uint8_t* At(const std::vector<uint8_t>& p, int x, int y) {
        // GL returns the bottom row first, so y = 0 is found in row 127.
        return &p[size_t(((kSize - 1 - y) * kSize + x) * 3)];
    }
};

TEST_F(QvDebugTextDraw, FlushDrawsGlyphTexelsInTheirCellsOnly) {
    REQUIRE_GLX_WINDOW(m_window);
    qvGlLoadEntryPoints(0);
    qvLibraryInit(kSize, kSize);
    std::vector<QvDebugTextVertex> quads(4 * 8);
    char text[32];
    // Comes after the window and the entry points, because the font texture is made only when a
    // context is current.
    qvDebugPrintInit(quads.data(), text, quads.size() * sizeof quads[0], sizeof text, 8);
    ASSERT_NE(qvDebugTextTexture(), 0u);

    // Sets states that differ from those a real flush leaves, so a flush that did touch them would
    // show.
    glShadeModel(GL_SMOOTH);
    glDisable(GL_BLEND);
    qvDebugPrintFlush();  // empty queue: state untouched
    GLint shade = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(shade, GL_SMOOTH);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    glClearColor(0.0f, 0.0f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    qvDebugTextPuts(1, 1, "H");        // cell x 16..31, y 16..31, grey
    // The colour goes into the vertices when a character is put, so the first 'H' stays grey
    // although both are drawn by one flush.
    qvDebugPrintSetColor(0xFFFF0000);  // red from here on
    qvDebugTextPuts(4, 2, "H");        // cell x 64..79, y 32..47
    qvDebugPrintFlush();
    EXPECT_EQ(qvDebugTextQueued(), 0);
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    // A flush with text leaves flat shading behind, so later drawing can't count on the shade
    // model it set before.
    EXPECT_EQ(shade, GL_FLAT);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<uint8_t> p = ReadBack();

    // Each glyph texel covers 2 x 2 pixels. 'H' has ink at texel (1, 0),
    // shadow at (2, 1), nothing at (2, 0).
    auto near = [](const uint8_t* px, int r, int g, int b) {
        // Allows 3 steps per channel for rounding; the clear blue of 0.5 may come back as 127 or
        // 128.
        return std::abs(px[0] - r) <= 3 && std::abs(px[1] - g) <= 3 && std::abs(px[2] - b) <= 3;
    };
    // Pixels (18, 16) and (19, 17) are opposite corners of the same texel, (1, 0).
    EXPECT_TRUE(near(At(p, 16 + 2, 16), 192, 192, 192));
    EXPECT_TRUE(near(At(p, 16 + 3, 17), 192, 192, 192));
    EXPECT_TRUE(near(At(p, 16 + 4, 16 + 2), 0, 0, 0));
    EXPECT_TRUE(near(At(p, 16 + 4, 16), 0, 0, 128));
    EXPECT_TRUE(near(At(p, 64 + 2, 32), 255, 0, 0));
    EXPECT_TRUE(near(At(p, 64 + 4, 32 + 2), 0, 0, 0));

    // Outside the two cells the clear colour is untouched.
    int inked = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool inCell = (x >= 16 && x < 32 && y >= 16 && y < 32) ||
                                (x >= 64 && x < 80 && y >= 32 && y < 48);
            const bool background = near(At(p, x, y), 0, 0, 128);
            if (!inCell) {
                EXPECT_TRUE(background) << x << "," << y;
                // Stops at the first stray pixel, as one message is enough.
                if (!background) return;
            } else {
                inked += !background;
            }
        }
    }
    // Two glyphs, 4 pixels to a texel, 20 texels each, makes 160. The 17 ink texels of an 'H'
    // don't reach that alone, so the shadow has to be drawn as well.
    EXPECT_GT(inked, 2 * 4 * 20);
    qvDebugPrintFinish();
    EXPECT_EQ(qvDebugTextTexture(), 0u);
}

}  // namespace
