// A GLX window of the screen's size, the backup manager of that size and our
// boot font in a fresh state directory, for tests of the OpenGL drawing.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "platform/state_paths.h"
#include "test/draw/tcl_boot_paths.h"
#include "test/draw/tcl_gl_draw.h"
#include "tests/graphics/lib/gl/glx_test_window.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/boot_images.h"

// Gives OpenGL tests a window to draw in and a way to judge the drawing by its pixels. Open builds
// window, boot images, backup manager and drawing in that order; Read then copies the back buffer,
// and Pixel, Lit, Find and CellLit look at that copy alone. PixelRect starts with crossed bounds,
// so the first Add sets all four and an untouched one counts as empty. Its maxima are inclusive: a
// width is maxX - minX + 1.
struct PixelRect {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool Empty() const { return maxX < 0; }
    void Add(int x, int y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

class TclGlTest : public ::testing::Test {
protected:
    // Opens the window, writes the boot font and sets the drawing up.
    void Open(int width, int height, int rotated = 0) {
        m_window = std::make_unique<GlxTestWindow>(width, height);
        // Returns from Open only, before the drawing is made, so callers must check IsSkipped and
        // HasFatalFailure before using m_draw.
        if (!m_window->Skip().empty()) GTEST_SKIP() << m_window->Skip();
        ASSERT_TRUE(m_window->Ok()) << m_window->Error();
        ASSERT_TRUE(WriteBootImages(PlatformMapPath(TCL_FONT_TEXTURE_PATH),
                                    PlatformMapPath(TCL_GLYPH_TABLE_PATH),
                                    PlatformMapPath(TCL_LOGO_PATH), m_state.Path() + "/cursor.tga",
                                    false));
        // A manager left from before is dropped first, so that the new one has this window's size.
        CBackupMgr::Destroy();
        CBackupMgr::Create(uint32_t(width), uint32_t(height));
        m_draw = std::make_unique<TCL_GL_DRAW>();
        m_draw->Setup(rotated);
        Clear(0, 0, 0);
    }
    void TearDown() override {
        // The drawing goes before the window, so its destructor still runs while the window
        // exists.
        m_draw.reset();
        CBackupMgr::Destroy();
        m_window.reset();
    }
    void Clear(float r, float g, float b) {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The back buffer, top row first, 3 bytes per pixel.
    void Read() {
        glFinish();
        const int w = m_window->Width(), h = m_window->Height();
        std::vector<uint8_t> bottomUp(size_t(w) * h * 3);
        // Rows are packed without padding, because the buffer holds exactly w * 3 bytes for each.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
        m_pixels.resize(bottomUp.size());
        for (int y = 0; y < h; ++y) {
            // GL delivers the bottom row first: at height 480, row 0 of the copy comes from row
            // 479.
            std::copy_n(&bottomUp[size_t(h - 1 - y) * w * 3], size_t(w) * 3,
                        &m_pixels[size_t(y) * w * 3]);
        }
    }
    const uint8_t* Pixel(int x, int y) const {
        // There is no range check: Read must have run, and the point must lie inside the window.
        return &m_pixels[(size_t(y) * m_window->Width() + x) * 3];
    }
    bool Lit(int x, int y, int threshold = 60) const {
        const uint8_t* p = Pixel(x, y);
        return p[0] > threshold || p[1] > threshold || p[2] > threshold;
    }
    // Pixels of the rectangle (x0..x1-1, y0..y1-1) that pass the test.
    template <typename Test>
    PixelRect Find(int x0, int y0, int x1, int y1, Test test) const {
        PixelRect r;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (test(Pixel(x, y))) r.Add(x, y);
        return r;
    }
    bool CellLit(int column, int row) const {
        const int cw = m_draw->GetCharWidth(), ch = m_draw->GetCharHeight();
        // With cells of 8 x 16, column 1 of row 0 covers x 8 to 15 and y 0 to 15.
        return !Find(column * cw, row * ch, (column + 1) * cw, (row + 1) * ch,
                     [](const uint8_t* p) { return p[0] > 60 || p[1] > 60 || p[2] > 60; })
                    .Empty();
    }

    // Declared first and so destroyed last: the state directory outlives the window and the
    // drawing.
    ScopedStateDir m_state;
    std::unique_ptr<GlxTestWindow> m_window;
    std::unique_ptr<TCL_GL_DRAW> m_draw;
    std::vector<uint8_t> m_pixels;
};
