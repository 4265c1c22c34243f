// A frame whose draws run up to the rasteriser and colour no pixel: the
// play is the same, at a fraction of the software renderer's cost. For the
// frames whose picture a test does not read.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

class UndrawnFrame {
public:
    explicit UndrawnFrame(bool undrawn = true) : m_undrawn(undrawn) {
        if (m_undrawn) glEnable(GL_RASTERIZER_DISCARD);
    }
    ~UndrawnFrame() {
        if (m_undrawn) glDisable(GL_RASTERIZER_DISCARD);
    }
    UndrawnFrame(const UndrawnFrame&) = delete;
    UndrawnFrame& operator=(const UndrawnFrame&) = delete;

private:
    bool m_undrawn;
};
