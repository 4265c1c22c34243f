// Back end of the debug text: character quads over the built-in font.
#include "graphics/lib/debug/qv_debug_text.h"

#include <GL/glx.h>

#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "graphics/lib/debug/qv_debug_font.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/lib/view/qv_fog.h"
#include "graphics/lib/view/qv_view.h"
#include "graphics/lib/gl/qv_tex_generation.h"

namespace {

// The queue fills quads from the front, four vertices per character, and count never exceeds
// capacity. The quad buffer belongs to the caller; the texture is deleted on release only when
// ownsTexture is set.
struct BackEnd {
    float cellW = 16.0f;
    float cellH = 16.0f;
    uint8_t colour[4] = {192, 192, 192, 255};
    QvDebugTextVertex* quads = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    GLuint texture = 0;
    bool ownsTexture = false;
};
BackEnd g_text;

constexpr float kGlyphStep = 1.0f / 16.0f;

// Uploads the index image as RGBA through the pixel maps: index 0 becomes transparent, 1 opaque
// black, 2 opaque white. Entry 3 is padding, since OpenGL requires a power-of-two size for these
// maps. Needs a current context and leaves the texture bound.
GLuint CreateFontTexture() {
    static const GLushort kIndexToColour[4] = {0, 0, 0xFFFF, 0};
    static const GLushort kIndexToAlpha[4] = {0, 0xFFFF, 0xFFFF, 0};
    glPixelMapusv(GL_PIXEL_MAP_I_TO_R, 4, kIndexToColour);
    glPixelMapusv(GL_PIXEL_MAP_I_TO_G, 4, kIndexToColour);
    glPixelMapusv(GL_PIXEL_MAP_I_TO_B, 4, kIndexToColour);
    glPixelMapusv(GL_PIXEL_MAP_I_TO_A, 4, kIndexToAlpha);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Saves GL_MAP_COLOR, so that it does not stay enabled for later pixel transfers.
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPixelTransferi(GL_MAP_COLOR, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA2, QV_DEBUG_FONT_SIZE, QV_DEBUG_FONT_SIZE, 0,
                 GL_COLOR_INDEX, GL_UNSIGNED_BYTE, qvDebugFontImage());
    qvTexContentChanged();
    glPopAttrib();
    return texture;
}

// The fixed state the quads are drawn with.
void SetDrawState() {
    // Nothing set here is restored, so code drawing after a flush must set its own state. Flat
    // shading is enough because a quad's four vertices share one colour.
    glShadeModel(GL_FLAT);
    glDisable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glDisable(GL_VERTEX_PROGRAM_TWO_SIDE_ARB);
    glDisable(GL_LIGHTING);
    qvFogEnable(0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (qvgl::glBlendEquation != nullptr) qvgl::glBlendEquation(GL_FUNC_ADD);
    // Discards fully transparent texels, which would otherwise still write depth.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    // The test must be on because OpenGL writes depth only while it is enabled; GL_ALWAYS lets the
    // text cover whatever is already there.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_COLOR_MATERIAL);
    if (qvgl::glDisableVertexAttribArrayARB != nullptr) {
        for (GLuint attribute : {6u, 7u, 1u, 5u}) qvgl::glDisableVertexAttribArrayARB(attribute);
    }
    // With an array buffer bound, glInterleavedArrays would take the quads pointer as an offset
    // into that buffer.
    if (qvgl::glBindBuffer != nullptr) {
        qvgl::glBindBuffer(GL_ARRAY_BUFFER, 0);
        qvgl::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    qvShaderBindPrim(1);
    static const GLfloat kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kWhite);
    // Unit 0 must be selected last, because glInterleavedArrays sets the coordinate array of the
    // active client unit.
    if (qvgl::glClientActiveTexture != nullptr) {
        for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE2, GL_TEXTURE3}) {
            qvgl::glClientActiveTexture(unit);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        qvgl::glClientActiveTexture(GL_TEXTURE0);
    }
    if (qvgl::glActiveTexture != nullptr) qvgl::glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g_text.texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Glyph coordinates must pass through unchanged. The matrix mode stays at GL_TEXTURE until
    // qvDebugTextFlush selects its own.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
}

}  // namespace

// Call qvDebugTextRelease before setting up again, since only that deletes an owned texture.
// Without a current context the texture stays 0 and is not created later.
void qvDebugTextInit(void* quadBuffer, int32_t capacity, uint32_t texture) {
    g_text.capacity = quadBuffer != nullptr && capacity > 0 ? capacity : 0;
    g_text.quads = static_cast<QvDebugTextVertex*>(quadBuffer);
    g_text.colour[0] = g_text.colour[1] = g_text.colour[2] = 192;
    g_text.colour[3] = 255;
    g_text.cellW = g_text.cellH = 16.0f;
    if (texture != 0) {
        g_text.texture = texture;
        g_text.ownsTexture = false;
    } else if (glXGetCurrentContext() != nullptr) {
        g_text.texture = CreateFontTexture();
        g_text.ownsTexture = true;
    } else {
        g_text.texture = 0;
        g_text.ownsTexture = false;
    }
    g_text.count = 0;
}

void qvDebugTextRelease() {
    if (g_text.ownsTexture && g_text.texture != 0 && glXGetCurrentContext() != nullptr) {
        glDeleteTextures(1, &g_text.texture);
    }
    g_text.texture = 0;
    g_text.ownsTexture = false;
    g_text.quads = nullptr;
    g_text.capacity = 0;
    g_text.count = 0;
}

void qvDebugTextSetCellSize(float w, float h) {
    g_text.cellW = w;
    g_text.cellH = h;
}

void qvDebugTextSetColor(uint32_t rgba) {
    g_text.colour[0] = uint8_t(rgba >> 24);
    g_text.colour[1] = uint8_t(rgba >> 16);
    g_text.colour[2] = uint8_t(rgba >> 8);
    g_text.colour[3] = uint8_t(rgba);
}

// Colour and cell size are copied into the quad now, so later changes affect only later
// characters. Code 65 is font column 1, row 4, giving s0 = 0.0625 and t0 = 0.25; at cell column 2,
// row 3 with 16 x 16 cells the quad spans x 32 to 48 and y 48 to 64.
void qvDebugTextPutChar(int32_t column, int32_t row, int32_t c) {
    if (g_text.count >= g_text.capacity) return;
    const float s0 = float(c & 15) * kGlyphStep;
    const float t0 = float((c >> 4) & 15) * kGlyphStep;
    const float x0 = float(column) * g_text.cellW;
    const float y0 = float(row) * g_text.cellH;
    // The corners run round the quad's edge, as GL_QUADS needs; another order would fold the quad
    // over itself.
    const float corners[4][4] = {
        {s0, t0, x0, y0},
        {s0 + kGlyphStep, t0, x0 + g_text.cellW, y0},
        {s0 + kGlyphStep, t0 + kGlyphStep, x0 + g_text.cellW, y0 + g_text.cellH},
        {s0, t0 + kGlyphStep, x0, y0 + g_text.cellH},
    };
    QvDebugTextVertex* v = g_text.quads + 4 * g_text.count;
    for (const auto& corner : corners) {
        *v++ = QvDebugTextVertex{corner[0],        corner[1],        g_text.colour[0],
                                 g_text.colour[1], g_text.colour[2], g_text.colour[3],
                                 corner[2],        corner[3],        0.0f};
    }
    ++g_text.count;
}

void qvDebugTextPuts(int32_t column, int32_t row, const char* text) {
    if (row < 0 || text == nullptr) return;
    for (int32_t j = 0; text[j] != '\0'; ++j) {
        // 64 bits keep column + j from overflowing. From column -2 the first two characters are
        // skipped and the third lands in column 0. A newline is queued as a glyph and does not
        // move to the next row.
        const int64_t at = int64_t(column) + j;
        if (at >= 0 && at <= INT32_MAX) qvDebugTextPutChar(int32_t(at), row, uint8_t(text[j]));
    }
}

int32_t qvDebugTextPrintf(int32_t column, int32_t row, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return 0;
    if (row >= 0) qvDebugTextPuts(column, row, text);
    // vsnprintf answers the full length, so 300 formatted characters return 255. A negative row
    // queues nothing but still returns the length.
    return n < int(sizeof text) ? n : int(sizeof text) - 1;
}

void qvDebugTextFlush() {
    if (g_text.count == 0) return;
    // Without a context the queue is dropped, so that it cannot stay full.
    if (glXGetCurrentContext() == nullptr) {
        g_text.count = 0;
        return;
    }
    // Must come before the GL_TEXTURE_2D query and enable below, which act on the texture unit
    // selected here.
    SetDrawState();
    const QvView* view = qvViewCurrent();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom is the screen height and top is 0, so y grows downward in pixels, as the cell rows
    // do.
    glOrtho(0.0, view->screenWidth, view->screenHeight, 0.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    // Only the projection is pushed and popped; the modelview matrix is still the identity after
    // the flush.
    glLoadIdentity();
    // The fixed pipeline samples the font only with the 2-D target on; it is
    // switched back off afterwards when it was off.
    const GLboolean textured = glIsEnabled(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_2D);
    glInterleavedArrays(GL_T2F_C4UB_V3F, 0, g_text.quads);
    glDrawArrays(GL_QUADS, 0, 4 * g_text.count);
    if (!textured) glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    g_text.count = 0;
}

int32_t qvDebugTextQueued() { return g_text.count; }
uint32_t qvDebugTextTexture() { return g_text.texture; }
