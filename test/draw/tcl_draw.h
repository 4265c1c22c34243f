// The drawing interface of the test menu: a grid of character cells, text
// alignment and blinking, colours as 0xRRGGBBAA words (alpha ignored). Every
// item draws through the current drawing: the last one constructed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "test/menu/tcl_point.h"

class TCL_DRAW {
public:
    static constexpr int DEFAULT_COLUMNS = 53;
    static constexpr int DEFAULT_ROWS = 24;

    TCL_DRAW();
    virtual ~TCL_DRAW();
    TCL_DRAW(const TCL_DRAW&) = delete;
    TCL_DRAW& operator=(const TCL_DRAW&) = delete;

    // The current drawing, or null.
    static TCL_DRAW* GetCurrent();

    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    virtual int IsRotated() { return m_rotated; }
    virtual int GetTextWidth(const char* /*text*/) { return 0; }
    // Pixels: the text with its black shadow.
    virtual void DrawShadowText(int /*x*/, int /*y*/, uint32_t /*colour*/, const char* /*text*/) {}
    // Cells: the text filtered for blinking, aligned, in the style's box.
    virtual void DrawText(TCL_POINT /*cell*/, const char* /*text*/, uint32_t /*colour*/,
                          int /*align*/, int /*style*/) {}
    virtual void DrawLine(int /*x0*/, int /*y0*/, int /*x1*/, int /*y1*/, uint32_t /*colour*/) {}
    virtual void FillRect(int /*x0*/, int /*y0*/, int /*x1*/, int /*y1*/, uint32_t /*colour*/) {}
    virtual void DrawTextBox(TCL_POINT /*cell*/, const char* /*text*/, uint32_t /*colour*/) {}
    virtual int GetCharWidth() { return 0; }
    virtual int GetCharHeight() { return 0; }

    // The blink phase: while set, text between pairs of tabs shows as spaces.
    void SetBlink(int32_t blink) { m_blink = blink; }
    int32_t GetBlink() const { return m_blink; }
    // Copies the text without its tabs into the destination (at most size - 1
    // characters, terminated); while blinking, characters between an odd
    // tab and the next become spaces.
    void FilterBlink(char* destination, size_t size, const char* text) const;
    // Align 1 and 3 centre the text on the screen's columns (rows when
    // rotated), align 2 ends it just before the cell's column; the row stays.
    TCL_POINT AlignPoint(TCL_POINT cell, const char* text, int align);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }

protected:
    int32_t m_blink = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_columns = DEFAULT_COLUMNS;
    int32_t m_rows = DEFAULT_ROWS;
    int32_t m_rotated = 0;
};
