// A GLX window with the graphics system started on it (its display, window
// and context), the GL entry points loaded and the graphics library set to
// the window size: for tests that execute draw contexts and render passes
// and read pixels back (from GL_BACK, before any swap). The effect runtime is
// started first, as the game does, for the draw contexts' views.
#pragma once

#include <GL/gl.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/memory/address_reservation.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/graphics/lib/gl/glx_test_window.h"
#include "tests/support/lck_runtime_scope.h"

class GlGraphics {
public:
    // objectHeap: the object manager's heap, which holds the data of every
    // loaded bank item (the game's own set-up gives it 100 MiB).
    GlGraphics(int width, int height, uint32_t frameMemory = 1 << 20, uint32_t openPool = 64 * 1024,
               uint32_t objectHeap = 1 << 20)
        : m_window(width, height) {
        if (!m_window.Ok()) return;
        qvGlLoadEntryPoints(0);
        qvGlCheckEntryPoints();
        qvLibraryInit(width, height);
        HyGraphicsSetup s = {};
        s.refreshRate = 60.0f;
        s.screenWidth = s.layoutWidth = uint32_t(width);
        s.screenHeight = s.layoutHeight = uint32_t(height);
        s.uniformCount = 8;
        s.objectHeapSize = objectHeap;
        s.textureHeapSize = 1 << 20;
        s.textureEntryCount = 64;
        s.frameMemorySize = frameMemory;
        s.systemHeapSize = 4 << 20;
        s.openPoolSize = openPool;
        // From the address reservation, as the game's work memory: address
        // words of copies reach between it and the framework heaps.
        m_memory = PlReservationAlloc(HyWorkMemorySize(&s), 64);
        m_started = m_memory != nullptr &&
                    HySystemInit(m_window.GetDisplay(), glXGetCurrentDrawable(), glXGetCurrentContext(),
                                 &s, m_memory) == 1;
    }
    ~GlGraphics() {
        if (m_started) HySystemEnd();
        PlReservationFree(m_memory);
    }
    GlGraphics(const GlGraphics&) = delete;
    GlGraphics& operator=(const GlGraphics&) = delete;

    GlxTestWindow& Window() { return m_window; }
    bool Started() const { return m_started; }

    // Fills the middle of the viewport (extent 1: all of it) with a colour
    // (0xRRGGBBAA), with identity matrices and no depth test, texture,
    // lighting or blending: what test packet callbacks draw.
    static void Fill(uint32_t rgba, float extent = 1.0f) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glColor4ub(GLubyte(rgba >> 24), GLubyte(rgba >> 16), GLubyte(rgba >> 8), GLubyte(rgba));
        glRectf(-extent, -extent, extent, extent);
    }

    // The back buffer's RGB bytes, rows from the window's bottom.
    static std::vector<uint8_t> BackBufferRgb(int width, int height) {
        std::vector<uint8_t> p(size_t(width) * size_t(height) * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

    // The same, rows from the window's top (as pictures are written and read).
    static std::vector<uint8_t> BackBufferRgbFromTop(int width, int height) {
        const std::vector<uint8_t> p = BackBufferRgb(width, height);
        std::vector<uint8_t> flipped(p.size());
        const size_t row = size_t(width) * 3;
        for (int y = 0; y < height; ++y)
            std::copy_n(&p[size_t(height - 1 - y) * row], row, &flipped[size_t(y) * row]);
        return flipped;
    }

    // RGBA of a window pixel, read from the back buffer.
    static uint32_t Pixel(int x, int y) {
        uint8_t p[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }

private:
    LckRuntimeScope m_runtime;
    GlxTestWindow m_window;
    void* m_memory = nullptr;
    bool m_started = false;
};

#define REQUIRE_GL_GRAPHICS(gl)                             \
    do {                                                    \
        REQUIRE_GLX_WINDOW((gl).Window());                  \
        ASSERT_TRUE((gl).Started()) << "HySystemInit failed"; \
    } while (0)
