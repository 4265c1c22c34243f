/*
 * Draws the test menu's text, boxes, lines and cursor with fixed-function OpenGL. Setup must run
 * first with a context current, because it derives the cell size and loads the font that the
 * drawing methods rely on. A text passes from DrawText, which filters, aligns and converts cells
 * to pixels, through DrawShadowText to DrawGlyphs. The primitives bracket their own OpenGL state
 * with BeginDraw2D and EndDraw2D, so callers may mix them in any order.
 */
#include "test/draw/tcl_gl_draw.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "board/backup/backup_mgr.h"
#include "framework/core/debug.h"
#include "platform/state_paths.h"
#include "test/draw/tcl_boot_paths.h"
#include "test/draw/tcl_colour.h"
#include "test/draw/tcl_gl_internal.h"

namespace {

TCL_GL_DRAW* g_currentGl = nullptr;

constexpr size_t kWorkSize = 256;
constexpr uint32_t kBlackBox = 0x00000000;
constexpr uint32_t kGreyBox = 0x4B4B4B00;

}  // namespace

TCL_GL_DRAW::TCL_GL_DRAW() : m_saved{}, m_glyphs{} {
    m_columns = COLUMNS;
    g_currentGl = this;
}

TCL_GL_DRAW::~TCL_GL_DRAW() {
    if (g_currentGl == this) g_currentGl = nullptr;
    TclFreeTexturePixels(&m_font);
    TclFreeTexturePixels(&m_logo);
    TclFreeTexturePixels(&m_cursor);
}

TCL_GL_DRAW* TCL_GL_DRAW::GetCurrentGl() { return g_currentGl; }

void TCL_GL_DRAW::Setup(int32_t rotated) {
    m_rotated = rotated;
    uint32_t width = 0, height = 0;
    CBackupMgr::GetScreenSize(&width, &height);
    m_width = int32_t(width);
    m_height = int32_t(height);
    m_columns = COLUMNS;
    m_rows = CBackupMgr::GetAspectClass() == 1 ? 30 : 24;
    // Whole pixels: 1024x768 with 30 rows gives cells of 1024 / 80 = 12 by 768 / 30 = 25, and the
    // remaining 64 columns and 18 lines lie beyond the grid.
    m_charWidth = m_width / m_columns;
    m_charHeight = m_height / m_rows;
    LoadImages();
}

// Results are ignored, so a missing file does not stop the menu: without the font texture
// BeginTextured lets the glyph quads be drawn plain.
void TCL_GL_DRAW::LoadImages() {
    LoadTexture(&m_font, PlatformMapPath(TCL_FONT_TEXTURE_PATH).c_str());
    LoadTexture(&m_logo, PlatformMapPath(TCL_LOGO_PATH).c_str());
    LoadTexture(&m_cursor, TCL_CURSOR_PATH);
    LoadGlyphTable(PlatformMapPath(TCL_GLYPH_TABLE_PATH).c_str());
}

int TCL_GL_DRAW::LoadTexture(TCL_TEXTURE* texture, const char* path) {
    if (!ReadTga(texture, path)) return -1;
    GLuint name = 0;
    glGenTextures(1, &name);
    texture->name = name;
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows of 24-bit pixels are packed: a row whose size is not a multiple
    // of 4 would make a 4-byte alignment read past the buffer.
    const int rowBytes = texture->width * (texture->bitsPerPixel / 8);
    // A 24-bit row of 85 pixels has 255 bytes and needs alignment 1; one of 64 pixels has 192
    // bytes and keeps 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, rowBytes % 4 == 0 ? 4 : 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->width, texture->height, 0,
                 GLenum(texture->format), GL_UNSIGNED_BYTE, texture->pixels);
    // No mipmaps are uploaded, and the default minifying filter needs them: the texture would
    // count as incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Back to OpenGL's default, which other uploads may expect.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // glTexImage2D has copied the image by the time it returns, so the pixels are no longer
    // needed.
    TclFreeTexturePixels(texture);
    return 0;
}

int TCL_GL_DRAW::LoadGlyphTable(const char* path) {
    FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr) {
        PlPrintf("Can't Open .abc file!\n");
        return -1;
    }
    TclReadGlyphTable(m_glyphs, file);
    std::fclose(file);
    return 0;
}

int TCL_GL_DRAW::GetTextWidth(const char* text) {
    return text != nullptr ? int(std::strlen(text)) * GetCharWidth() : 0;
}

// Whole-number division: width 1280 gives 2, and so does 1360, while 1024 gives 1.
int TCL_GL_DRAW::Scale() const { return m_rotated != 0 ? m_height / 480 : m_width / 640; }

void TCL_GL_DRAW::DrawText(TCL_POINT cell, const char* text, uint32_t colour, int align,
                           int style) {
    char work[kWorkSize];
    // Texts beyond 255 characters are cut here. Alignment and box use the filtered copy, because
    // the tabs would otherwise count towards the length.
    FilterBlink(work, sizeof work, text);
    cell = AlignPoint(cell, work, align);
    const int x = cell.x * GetCharWidth();
    int y = cell.y * GetCharHeight();
    // Bit 1 lowers the text alone; the box is placed from the cell and does not move.
    if (style & 1) y += 2 * Scale();
    // Bit 2 wins over bit 4, and style 5 gives lowered text on grey. The box is drawn before the
    // text, which would otherwise be covered.
    if (style & 2) {
        DrawTextBox(cell, work, kBlackBox);
    } else if (style & 4) {
        DrawTextBox(cell, work, kGreyBox);
    }
    DrawShadowText(x, y, colour, work);
}

void TCL_GL_DRAW::DrawShadowText(int x, int y, uint32_t colour, const char* text) {
    const int scale = Scale();
    // The shadow comes first so that the coloured text lies on top of it.
    DrawGlyphs(x + scale, y + scale, TCL_COLOUR_BLACK, text);
    DrawGlyphs(x, y, colour, text);
}

void TCL_GL_DRAW::DrawGlyphs(int x, int y, uint32_t colour, const char* text) {
    if (text == nullptr) return;
    BeginDraw2D();
    // Nested inside the 2D set-up and undone in reverse order below. It also has to come before
    // glBegin, since state changes are not allowed between glBegin and glEnd.
    BeginTextured(&m_font);
    TclGlColour(colour);
    glBegin(GL_QUADS);
    TclLayOutGlyphs(m_glyphs, float(x), float(y), float(GetCharWidth()), float(GetCharHeight()),
                    text,
                    [](unsigned char code, const TCL_GLYPH& g, float left, float top, float right,
                       float bottom) {
                        // Trims the sampled area, not the quad: the bottom edge for all glyphs and
                        // the right edge for '5' stop 0.004 short in texture coordinates, while
                        // the cell keeps its full size.
                        const float s1 = code == '5' ? g.s1 - 0.004f : g.s1;
                        const float t1 = g.t1 - 0.004f;
                        glTexCoord2f(g.s0, g.t0);
                        glVertex2f(left, top);
                        glTexCoord2f(s1, g.t0);
                        glVertex2f(right, top);
                        glTexCoord2f(s1, t1);
                        glVertex2f(right, bottom);
                        glTexCoord2f(g.s0, t1);
                        glVertex2f(left, bottom);
                    });
    glEnd();
    EndTextured();
    EndDraw2D();
}

void TCL_GL_DRAW::DrawLine(int x0, int y0, int x1, int y1, uint32_t colour) {
    BeginDraw2D();
    glLineWidth(1.0f);
    TclGlColour(colour);
    glBegin(GL_LINES);
    glVertex2i(x0, y0);
    glVertex2i(x1, y1);
    glEnd();
    EndDraw2D();
}

void TCL_GL_DRAW::FillRect(int x0, int y0, int x1, int y1, uint32_t colour) {
    FillRectGradient(x0, y0, x1, y1, colour, colour, colour, colour);
}

void TCL_GL_DRAW::DrawTextBox(TCL_POINT cell, const char* text, uint32_t colour) {
    const int x = cell.x * GetCharWidth();
    const int y = cell.y * GetCharHeight();
    // One row high whatever the text holds, and as wide as its character count: 5 characters in
    // cells of 8 pixels give 40.
    FillRect(x, y, x + GetTextWidth(text), y + GetCharHeight(), colour);
}

void TCL_GL_DRAW::DrawCursorImage(int x, int y) {
    // Rounds down, so a width of 33 spans x - 16 to x + 17.
    const int half = m_cursor.width / 2;
    BeginDraw2D();
    BeginTextured(&m_cursor);
    TclGlColour(TCL_COLOUR_WHITE);
    glBegin(GL_QUADS);
    // t is 1 at the top edge, so the first uploaded row of the image ends up at the bottom of the
    // square.
    glTexCoord2f(0, 1);
    glVertex2i(x - half, y - half);
    glTexCoord2f(1, 1);
    glVertex2i(x - half + m_cursor.width, y - half);
    glTexCoord2f(1, 0);
    glVertex2i(x - half + m_cursor.width, y - half + m_cursor.width);
    glTexCoord2f(0, 0);
    glVertex2i(x - half, y - half + m_cursor.width);
    glEnd();
    EndTextured();
    EndDraw2D();
}
