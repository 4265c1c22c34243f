// The OpenGL drawing of the test menu: a fixed-pitch bitmap font (TGA texture
// plus glyph table) in 80 columns, drawn in a two-dimensional set-up that
// leaves the caller's matrices and lights as they were; optionally rotated
// by 90 degrees. Used on the thread that owns the OpenGL context.
#pragma once

#include <cstdint>

#include "test/draw/tcl_draw.h"
#include "test/draw/tcl_glyph_table.h"
#include "test/draw/tcl_texture.h"

class TCL_GL_DRAW : public TCL_DRAW {
public:
    static constexpr int COLUMNS = 80;
    static constexpr int MAX_SAVED_LIGHTS = 32;

    TCL_GL_DRAW();
    ~TCL_GL_DRAW() override;

    // The current OpenGL drawing, or null.
    static TCL_GL_DRAW* GetCurrentGl();

    // Screen size from the backup manager, 80 columns, 30 rows on a 4:3
    // screen and 24 otherwise; then the font and images.
    void Setup(int32_t rotated);
    // Font, logo and cursor textures, then the glyph table.
    void LoadImages();
    // 0, or -1 when the file is not a usable TGA (no texture then).
    int LoadTexture(TCL_TEXTURE* texture, const char* path);
    // 0, or -1 with "Can't Open .abc file!" when the file cannot be opened.
    int LoadGlyphTable(const char* path);

    int IsRotated() override { return m_rotated; }
    int GetCharWidth() override { return m_rotated != 0 ? m_charHeight : m_charWidth; }
    int GetCharHeight() override { return m_rotated != 0 ? m_charWidth : m_charHeight; }
    int GetTextWidth(const char* text) override;
    void DrawText(TCL_POINT cell, const char* text, uint32_t colour, int align,
                  int style) override;
    void DrawShadowText(int x, int y, uint32_t colour, const char* text) override;
    void DrawLine(int x0, int y0, int x1, int y1, uint32_t colour) override;
    void FillRect(int x0, int y0, int x1, int y1, uint32_t colour) override;
    void DrawTextBox(TCL_POINT cell, const char* text, uint32_t colour) override;

    // The cursor image as a white square of its width centred on (x, y).
    void DrawCursorImage(int x, int y);
    // One textured quad per character from (x, y), a cell per character; a
    // line feed starts the next line.
    void DrawGlyphs(int x, int y, uint32_t colour, const char* text);

    // Drawing operations that the pages do not use.
    void DrawLogo(int x, int y, uint32_t colour);
    void DrawTexturedQuad(int x0, int y0, int x1, int y1, uint32_t colour,
                          const TCL_TEXTURE* texture, float s0, float t0, float s1, float t1);
    void DrawRectOutline(int x0, int x1, int y0, int y1, uint32_t colour, float lineWidth);
    void FillRectGradient(int x0, int y0, int x1, int y1, uint32_t topLeft, uint32_t topRight,
                          uint32_t bottomRight, uint32_t bottomLeft);
    void ClearScreenGrey();
    void DrawBackgroundGradient();
    void SetCharWidth(int32_t width);
    void SetCharHeight(int32_t height);

    const TCL_GLYPH (&GetGlyphTable() const)[TCL_GLYPH_COUNT] { return m_glyphs; }
    const TCL_TEXTURE& GetFont() const { return m_font; }
    const TCL_TEXTURE& GetLogo() const { return m_logo; }
    const TCL_TEXTURE& GetCursor() const { return m_cursor; }

private:
    // Orthographic pixel projection (y down), lights saved and switched off,
    // the rotation; EndDraw2D restores everything.
    void BeginDraw2D();
    void EndDraw2D();
    // Blending and the texture for a textured draw; EndTextured undoes them.
    void BeginTextured(const TCL_TEXTURE* texture);
    void EndTextured();
    // The shadow offset: screen width / 640 (height / 480 when rotated).
    int Scale() const;

    struct SavedLight {
        uint32_t light;
        float ambient[4], diffuse[4], specular[4];
    };
    int32_t m_lightingSaved = 0;
    int32_t m_savedCount = 0;
    SavedLight m_saved[MAX_SAVED_LIGHTS];
    int32_t m_blendWasOn = 0, m_textureWasOn = 0;

    TCL_GLYPH m_glyphs[TCL_GLYPH_COUNT];
    TCL_TEXTURE m_font, m_logo, m_cursor;
    int32_t m_charWidth = 0, m_charHeight = 0;
};
