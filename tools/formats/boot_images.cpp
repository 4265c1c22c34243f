/*
 * Draws the boot font, its glyph table, a logo and a cursor in memory and writes them to four
 * files. Glyph shapes come from the debug font through BootFontDot, which both the font texture
 * and the logo's text use. Pictures are drawn on a Canvas and encoded as TGA, while the glyph
 * table is computed from the same cell constants as the texture, so the two must stay in step.
 */
#include "tools/formats/boot_images.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "graphics/lib/debug/qv_debug_font.h"
#include "platform/atomic_file.h"
#include "tools/formats/glyph_table_writer.h"
#include "tools/formats/tga_writer.h"

namespace {

constexpr int kFirstCode = 32;
constexpr int kCodes = 128;

struct Rgba {
    uint8_t r, g, b, a;
};

// A pixel buffer of four bytes per pixel, red first, stored row by row from y = 0.
class Canvas {
public:
    Canvas(int width, int height, Rgba fill)
        : m_width(width), m_height(height), m_pixels(size_t(width) * height * 4) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) Set(x, y, fill);
    }
    void Set(int x, int y, Rgba c) {
        // Pixels outside the canvas are dropped, so drawing may run over an edge.
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
        uint8_t* p = &m_pixels[(size_t(y) * m_width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    // The text's dots, each a scale x (2 scale) block, from (x, y).
    void Text(int x, int y, const char* text, int scale, Rgba ink) {
        // Characters advance by 6 dots, five for the glyph and one for the gap. At scale 2 a glyph
        // covers 10 x 28 pixels and the next starts 12 further on.
        for (int i = 0; text[i] != '\0'; ++i)
            for (int dy = 0; dy < 7; ++dy)
                for (int dx = 0; dx < 5; ++dx) {
                    // The cast keeps bytes above 127 from turning negative where char is signed,
                    // which BootFontDot would reject as out of range.
                    if (!BootFontDot(static_cast<unsigned char>(text[i]), dx, dy)) continue;
                    for (int sy = 0; sy < 2 * scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx)
                            Set(x + (i * 6 + dx) * scale + sx, y + dy * 2 * scale + sy, ink);
                }
    }
    std::vector<uint8_t> Tga(bool runLength) const {
        return TgaWriteImage(uint16_t(m_width), uint16_t(m_height), 32, m_pixels, runLength);
    }

private:
    int m_width, m_height;
    std::vector<uint8_t> m_pixels;
};

std::vector<uint8_t> MakeFont() {
    Canvas canvas(BOOT_FONT_SIZE, BOOT_FONT_SIZE, {255, 255, 255, 0});
    for (int code = kFirstCode; code < kFirstCode + kCodes; ++code) {
        // Code 65 is cell 33, which is column 1 of row 2, so its corner is at (8, 32).
        const int cell = code - kFirstCode;
        const int x0 = cell % BOOT_FONT_COLUMNS * BOOT_FONT_CELL_WIDTH;
        const int y0 = cell / BOOT_FONT_COLUMNS * BOOT_FONT_CELL_HEIGHT;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x) {
                if (!BootFontDot(code, x, y)) continue;
                // Each dot row fills two texel rows: y = 0 goes to rows 1 and 2, y = 6 to rows 13
                // and 14. The cell's outer texels stay transparent, which keeps neighbouring
                // glyphs apart.
                canvas.Set(x0 + 1 + x, y0 + 1 + 2 * y, {255, 255, 255, 255});
                canvas.Set(x0 + 1 + x, y0 + 2 + 2 * y, {255, 255, 255, 255});
            }
    }
    return canvas.Tga(false);
}

std::vector<uint8_t> MakeGlyphTable() {
    std::vector<GlyphTableEntry> entries;
    // Held as a float so that the divisions below are not cut to whole numbers.
    const float size = BOOT_FONT_SIZE;
    for (int cell = 0; cell < kCodes; ++cell) {
        // Cells run in the order of MakeFont, so record n belongs to code 32 + n. Cell 33 starts
        // at (0.0625, 0.25) and ends at (0.125, 0.375).
        const float s0 = float(cell % BOOT_FONT_COLUMNS * BOOT_FONT_CELL_WIDTH) / size;
        const float t0 = float(cell / BOOT_FONT_COLUMNS * BOOT_FONT_CELL_HEIGHT) / size;
        entries.push_back({s0, t0, s0 + BOOT_FONT_CELL_WIDTH / size,
                           t0 + BOOT_FONT_CELL_HEIGHT / size, 1, 8, 7});
    }
    return GlyphTableWrite(entries, "5x7 boot font, 8x16 cells");
}

std::vector<uint8_t> MakeLogo() {
    Canvas canvas(256, 64, {16, 24, 72, 255});
    for (int x = 0; x < 256; ++x) {
        // Rows 2 and 61 lie equally far from the top and bottom edges.
        canvas.Set(x, 2, {200, 160, 40, 255});
        canvas.Set(x, 61, {200, 160, 40, 255});
    }
    const char* title = "LIGHT-GUN DUEL";
    // The 14 is the title's length and must change with it: 14 * 6 * 2 = 168 pixels, which leaves
    // a left margin of 44.
    canvas.Text((256 - 14 * 6 * 2) / 2, 18, title, 2, {255, 255, 255, 255});
    return canvas.Tga(true);
}

std::vector<uint8_t> MakeCursor() {
    Canvas canvas(32, 32, {255, 255, 255, 0});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The middle of a 32-pixel canvas lies between pixels 15 and 16, hence 15.5.
            const double d = std::hypot(x - 15.5, y - 15.5);
            if (d >= 10.5 && d <= 13.0) canvas.Set(x, y, {255, 64, 32, 255});
        }
    // The arms are two pixels thick and symmetric about 15.5, with the gap from 13 to 18. Drawn
    // after the ring, they cover it where they cross.
    for (int i = 4; i < 28; ++i) {
        if (i >= 13 && i <= 18) continue;  // open centre
        canvas.Set(i, 15, {255, 255, 255, 255});
        canvas.Set(i, 16, {255, 255, 255, 255});
        canvas.Set(15, i, {255, 255, 255, 255});
        canvas.Set(16, i, {255, 255, 255, 255});
    }
    return canvas.Tga(false);
}

bool Exists(const std::string& path) {
    struct stat st;
    // Any stat failure counts as absent, and a directory of that name counts as present.
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

bool BootFontDot(int code, int x, int y) {
    // The limits keep the index below inside the 16 x 16 cells of the font image and the dots
    // inside one glyph.
    if (code < 0 || code > 255 || x < 0 || x > 4 || y < 0 || y > 6) return false;
    // The debug font holds glyph c in the 8 x 8 cell (c & 15, c >> 4), its
    // dots from the cell's second column.
    const uint8_t* image = qvDebugFontImage();
    // Code 65 lies in column 1 of row 4, so its dot (0, 0) is read at (9, 32).
    const int px = (code & 15) * 8 + 1 + x;
    const int py = (code >> 4) * 8 + y;
    return image[py * QV_DEBUG_FONT_SIZE + px] == QV_FONT_INK;
}

// The values are matched by position, so their order must follow the fields of BootImages.
BootImages MakeBootImages() { return {MakeFont(), MakeGlyphTable(), MakeLogo(), MakeCursor()}; }

bool WriteBootImages(const std::string& fontPath, const std::string& glyphPath,
                     const std::string& logoPath, const std::string& cursorPath,
                     bool onlyMissing, std::vector<std::string>* problems) {
    const BootImages images = MakeBootImages();
    const std::pair<const std::string*, const std::vector<uint8_t>*> files[] = {
        {&fontPath, &images.font},
        {&glyphPath, &images.glyphs},
        {&logoPath, &images.logo},
        {&cursorPath, &images.cursor}};
    bool ok = true;
    for (const auto& [path, bytes] : files) {
        if (onlyMissing && Exists(*path)) continue;
        // A failure is noted and the loop goes on, so one bad path does not stop the other files.
        if (PlatformWriteFileAtomic(*path, bytes->data(), bytes->size())) continue;
        ok = false;
        if (problems != nullptr) problems->push_back(*path + ": " + std::strerror(errno));
    }
    return ok;
}
