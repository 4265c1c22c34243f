// Drawing operations of the OpenGL drawing that the pages do not use.
#include <GL/gl.h>

#include "test/draw/tcl_colour.h"
#include "test/draw/tcl_gl_draw.h"
#include "test/draw/tcl_gl_internal.h"

namespace {

// TclGlColour takes the three high bytes of such a word, so the last byte, FF here, has no effect
// on the gradient's colours.
constexpr uint32_t kScreenGrey = 0x4B4B4BFF;
constexpr uint32_t kGradientBottom = 0x878787FF;  // 135 / 255

}  // namespace

void TCL_GL_DRAW::DrawLogo(int x, int y, uint32_t colour) {
    // This also keeps the division by the logo's width below from dividing by zero.
    if (m_logo.width <= 0) return;
    // A rotated cabinet swaps the two sides, so screenW is the width as the viewer sees it.
    const float screenW = float(m_rotated != 0 ? m_height : m_width);
    const float screenH = float(m_rotated != 0 ? m_width : m_height);
    // The logo is scaled to 80% of the width, or 90% when rotated, and keeps its proportions. With
    // m_width 1000 and a logo 400 wide, s is 2 and the logo is drawn 800 wide.
    const float s = (m_rotated != 0 ? float(m_height) * 0.9f : float(m_width) * 0.8f) /
                    float(m_logo.width);
    const float halfW = float(m_logo.width) * s / 2, halfH = float(m_logo.height) * s / 2;
    // x and y shift the logo from the centre of the screen; (0, 0) centres it.
    const float cx = float(x) + screenW / 2, cy = float(y) + screenH / 2;
    BeginDraw2D();
    BeginTextured(&m_logo);
    TclGlColour(colour);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(cx - halfW, cy - halfH);
    glTexCoord2f(1, 0);
    glVertex2f(cx + halfW, cy - halfH);
    glTexCoord2f(1, 1);
    glVertex2f(cx + halfW, cy + halfH);
    glTexCoord2f(0, 1);
    glVertex2f(cx - halfW, cy + halfH);
    glEnd();
    EndTextured();
    EndDraw2D();
}

void TCL_GL_DRAW::DrawTexturedQuad(int x0, int y0, int x1, int y1, uint32_t colour,
                                   const TCL_TEXTURE* texture, float s0, float t0, float s1,
                                   float t1) {
    BeginDraw2D();
    BeginTextured(texture);
    TclGlColour(colour);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2i(x0, y0);
    glTexCoord2f(s1, t0);
    glVertex2i(x1, y0);
    glTexCoord2f(s1, t1);
    glVertex2i(x1, y1);
    glTexCoord2f(s0, t1);
    glVertex2i(x0, y1);
    glEnd();
    EndTextured();
    EndDraw2D();
}

// The corners come as x0, x1, y0, y1 here, unlike the x0, y0, x1, y1 of the other rectangle calls.
void TCL_GL_DRAW::DrawRectOutline(int x0, int x1, int y0, int y1, uint32_t colour,
                                  float lineWidth) {
    BeginDraw2D();
    // The width has to be set before glBegin, since OpenGL refuses glLineWidth between glBegin and
    // glEnd. It is context state, so it is put back to 1 afterwards or later lines would inherit
    // it.
    glLineWidth(lineWidth);
    TclGlColour(colour);
    glBegin(GL_LINE_LOOP);
    glVertex2i(x0, y0);
    glVertex2i(x1, y0);
    glVertex2i(x1, y1);
    glVertex2i(x0, y1);
    glEnd();
    glLineWidth(1.0f);
    EndDraw2D();
}

void TCL_GL_DRAW::FillRectGradient(int x0, int y0, int x1, int y1, uint32_t topLeft,
                                   uint32_t topRight, uint32_t bottomRight, uint32_t bottomLeft) {
    BeginDraw2D();
    glBegin(GL_QUADS);
    // OpenGL takes the current colour at each vertex, so each colour call must precede its corner;
    // smooth shading then blends between the four.
    TclGlColour(topLeft);
    glVertex2i(x0, y0);
    TclGlColour(topRight);
    glVertex2i(x1, y0);
    TclGlColour(bottomRight);
    glVertex2i(x1, y1);
    TclGlColour(bottomLeft);
    glVertex2i(x0, y1);
    glEnd();
    EndDraw2D();
}

void TCL_GL_DRAW::ClearScreenGrey() { FillRect(0, 0, m_width, m_height, kScreenGrey); }

void TCL_GL_DRAW::DrawBackgroundGradient() {
    FillRectGradient(0, 0, m_width, m_height, TCL_COLOUR_WHITE, TCL_COLOUR_WHITE, kGradientBottom,
                     kGradientBottom);
}

// On a rotated screen the caller's width runs along the other axis, so it is stored as the height;
// SetCharHeight mirrors this.
void TCL_GL_DRAW::SetCharWidth(int32_t width) {
    if (m_rotated != 0) {
        m_charHeight = width;
    } else {
        m_charWidth = width;
    }
}

void TCL_GL_DRAW::SetCharHeight(int32_t height) {
    if (m_rotated != 0) {
        m_charWidth = height;
    } else {
        m_charHeight = height;
    }
}
