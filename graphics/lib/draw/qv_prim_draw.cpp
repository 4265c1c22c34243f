// Draw calls of the simple primitives.
#include <GL/gl.h>

#include <cstring>

#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/draw/qv_prim_internal.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/view/qv_view.h"

namespace {

void Colour(uint32_t packed) {
    glColor4ub(GLubyte(packed >> 24), GLubyte(packed >> 16), GLubyte(packed >> 8), GLubyte(packed));
}

float F(const uint8_t* at) {
    float v;
    std::memcpy(&v, at, 4);
    return v;
}
uint32_t U(const uint8_t* at) {
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

// The eye-space X, Y that project onto screen pixels at one eye depth:
// the terms of the depth worked out once.
struct ScreenMap {
    const float* m;
    float z, cx, cy, sx, sy;
    ScreenMap(const QvView* view, float depth) : m(view->projection.m), z(depth) {
        // y grows downwards on the screen.
        const float w = m[11] * z + m[15];
        cx = view->centerX, cy = view->centerY;
        sx = 2.0f / view->screenWidth * w, sy = 2.0f / view->screenHeight * w;
    }
    void Map(float x, float y, float* outX, float* outY) const {
        *outX = ((x - cx) * sx - m[12] - m[8] * z) / m[0];
        *outY = ((cy - y) * sy - m[13] - m[9] * z) / m[5];
    }
};

constexpr int32_t kLayoutBytes[3] = {8, 12, 20};

// The vertices of one primitive between glBegin and glEnd; the current
// colour changes only where the vertex colour does (*colour, *haveColour).
const uint8_t* Emit(const uint8_t* v, int32_t count, int32_t layout, const ScreenMap& map,
                    uint32_t* colour, bool* haveColour) {
    for (int32_t i = 0; i < count; ++i, v += kLayoutBytes[layout]) {
        if (layout >= 1 && (!*haveColour || U(v + 8) != *colour)) {
            *colour = U(v + 8);
            *haveColour = true;
            Colour(*colour);
        }
        if (layout == 2) glTexCoord2f(F(v + 12), F(v + 16));
        float X, Y;
        map.Map(F(v), F(v + 4), &X, &Y);
        glVertex3f(X, Y, map.z);
    }
    return v;
}

}  // namespace

void qvDrawPrimitivesMode(GLenum mode, const void* vertices, int32_t count, float z) {
    const QvView* view = qvViewCurrent();
    if (z < -view->farPrim || z > -view->nearPrim) return;
    const int32_t layout = g_qvPrim.screenLayout;
    if (layout < 0 || layout > 2) return;
    uint32_t colour = 0;
    bool haveColour = false;
    glBegin(mode);
    Emit(static_cast<const uint8_t*>(vertices), count, layout, ScreenMap(view, z), &colour,
         &haveColour);
    glEnd();
}

void qvDrawScreenQuads(const void* vertices, const float* depths, int32_t quads) {
    const QvView* view = qvViewCurrent();
    const int32_t layout = g_qvPrim.screenLayout;
    if (layout < 0 || layout > 2 || quads <= 0) return;
    const uint8_t* v = static_cast<const uint8_t*>(vertices);
    uint32_t colour = 0;
    bool haveColour = false;
    glBegin(GL_QUADS);
    for (int32_t q = 0; q < quads; ++q) {
        const float z = depths[q];
        if (z < -view->farPrim || z > -view->nearPrim) {
            v += 4 * kLayoutBytes[layout];
            continue;
        }
        v = Emit(v, 4, layout, ScreenMap(view, z), &colour, &haveColour);
    }
    glEnd();
}

void qvDrawScreenPoint(float x, float y, float z, float* outX, float* outY) {
    ScreenMap(qvViewCurrent(), z).Map(x, y, outX, outY);
}

void qvDrawPrimitives(int32_t strip, const void* vertices, int32_t count, float depth) {
    qvDrawPrimitivesMode(strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, vertices, count, depth);
}
void qvDrawLines(int32_t strip, const void* vertices, int32_t count, float depth) {
    qvDrawPrimitivesMode(strip ? GL_LINE_STRIP : GL_LINES, vertices, count, depth);
}
void qvDrawPoints(const void* vertices, int32_t count, float depth) {
    qvDrawPrimitivesMode(GL_POINTS, vertices, count, depth);
}

void qvDrawArrayMode(GLenum mode, const void* vertices, int32_t count) {
    const uint8_t* v = static_cast<const uint8_t*>(vertices);
    switch (g_qvPrim.polyLayout) {
        case 2:
        case 4: {
            const int32_t size = g_qvPrim.polyLayout == 2 ? 16 : 24;
            glBegin(mode);
            for (int32_t i = 0; i < count; ++i, v += size) {
                Colour(U(v + 12));
                if (g_qvPrim.polyLayout == 4) glTexCoord2f(F(v + 16), F(v + 20));
                glVertex3f(F(v), F(v + 4), F(v + 8));
            }
            glEnd();
            return;
        }
        case 1:
            glVertexPointer(3, GL_FLOAT, 24, v);
            glNormalPointer(GL_FLOAT, 24, v + 12);
            break;
        case 3:
            glVertexPointer(3, GL_FLOAT, 32, v);
            glNormalPointer(GL_FLOAT, 32, v + 12);
            if (qvgl::glClientActiveTexture != nullptr) qvgl::glClientActiveTexture(GL_TEXTURE0);
            glTexCoordPointer(2, GL_FLOAT, 32, v + 24);
            break;
        default:
            glVertexPointer(3, GL_FLOAT, 12, v);
            break;
    }
    glDrawArrays(mode, 0, count);
}

void qvDrawTriangleArray(int32_t strip, const void* vertices, int32_t count) {
    qvDrawArrayMode(strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, vertices, count);
}
void qvDrawLineArray(int32_t strip, const void* vertices, int32_t count) {
    qvDrawArrayMode(strip ? GL_LINE_STRIP : GL_LINES, vertices, count);
}
void qvDrawPointArray(const void* vertices, int32_t count) {
    qvDrawArrayMode(GL_POINTS, vertices, count);
}
