// Draw calls of the simple primitives.
#include <GL/gl.h>
#include <GL/glext.h>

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

namespace {

// Screen quads go to GL as vertex arrays: in immediate mode each vertex would
// also carry every attribute the presets set outside glBegin (the material
// above all), which the driver copies per vertex. Vertices in
// GL_T2F_C4UB_V3F order, the layout's parts only.
constexpr int32_t kArrayQuads = 256;
constexpr GLenum kArrayFormat[3] = {GL_V3F, GL_C4UB_V3F, GL_T2F_C4UB_V3F};
alignas(16) uint8_t g_array[kArrayQuads * 4 * 24];

// Only the arrays of the format are read: the others that mesh, skin and
// polygon drawing enable are switched off (the caller's are restored).
void DrawArray(int32_t layout, int32_t vertices) {
    static GLint attribs = -1;
    if (attribs < 0) {
        attribs = 0;
        if (qvgl::glDisableVertexAttribArrayARB != nullptr) glGetIntegerv(GL_MAX_VERTEX_ATTRIBS_ARB, &attribs);
    }
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    if (qvgl::glBindBuffer != nullptr) qvgl::glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (GLint a = 1; a < attribs; ++a) qvgl::glDisableVertexAttribArrayARB(GLuint(a));
    if (qvgl::glSecondaryColorPointer != nullptr) {  // both arrays came with OpenGL 1.4
        glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
        glDisableClientState(GL_FOG_COORD_ARRAY);
    }
    if (qvgl::glClientActiveTexture != nullptr) {
        for (GLenum unit = GL_TEXTURE1; unit <= GL_TEXTURE7; ++unit) {
            qvgl::glClientActiveTexture(unit);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        qvgl::glClientActiveTexture(GL_TEXTURE0);
    }
    glInterleavedArrays(kArrayFormat[layout], 0, g_array);
    glDrawArrays(GL_QUADS, 0, vertices);
    glPopClientAttrib();
}

// Whether a quad whose four vertex alphas are 0 leaves no fragment: the alpha
// test passes no alpha of 0 and the texture stage keeps the vertex alpha as a
// factor (the primitive shader multiplies it too).
bool ClearQuadsDrawNothing() {
    if (glIsEnabled(GL_ALPHA_TEST) == GL_FALSE) return false;
    GLint function = GL_ALWAYS;
    GLfloat reference = 0.0f;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &function);
    glGetFloatv(GL_ALPHA_TEST_REF, &reference);
    const bool culls = function == GL_NEVER || function == GL_GREATER ||
                       ((function == GL_GEQUAL || function == GL_EQUAL) && reference > 0.0f);
    if (!culls) return false;
    if (glIsEnabled(GL_TEXTURE_2D) == GL_FALSE) return true;
    GLint env = GL_REPLACE;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    return env == GL_MODULATE || env == GL_BLEND || env == GL_ADD || env == GL_DECAL;
}

bool QuadAlphasZero(const uint8_t* v, int32_t in) {
    for (int32_t i = 0; i < 4; ++i)
        if ((U(v + i * in + 8) & 0xFFu) != 0) return false;
    return true;
}

}  // namespace

void qvDrawScreenQuads(const void* vertices, const float* depths, int32_t quads) {
    const QvView* view = qvViewCurrent();
    const int32_t layout = g_qvPrim.screenLayout;
    if (layout < 0 || layout > 2 || quads <= 0) return;
    const int32_t in = kLayoutBytes[layout];
    const uint8_t* v = static_cast<const uint8_t*>(vertices);
    uint8_t* a = g_array;
    int32_t inArray = 0;
    uint32_t colour = 0;
    float uv[2] = {0.0f, 0.0f};
    bool any = false;
    int32_t clearDrawsNothing = -1;  // asked of GL at the first clear quad
    for (int32_t q = 0; q < quads; ++q, v += 4 * in) {
        const float z = depths[q];
        if (z < -view->farPrim || z > -view->nearPrim) continue;
        // A quad that leaves no fragment (a sprite faded out, at rest) is not
        // sent: a full-screen one costs the rasteriser a whole frame's pixels.
        if (layout >= 1 && QuadAlphasZero(v, in)) {
            if (clearDrawsNothing < 0) clearDrawsNothing = ClearQuadsDrawNothing() ? 1 : 0;
            if (clearDrawsNothing == 1) {
                const uint8_t* r = v + 3 * in;
                colour = U(r + 8);
                if (layout == 2) uv[0] = F(r + 12), uv[1] = F(r + 16);
                any = true;
                continue;
            }
        }
        const ScreenMap map(view, z);
        for (int32_t i = 0; i < 4; ++i) {
            const uint8_t* r = v + i * in;
            if (layout == 2) {
                uv[0] = F(r + 12), uv[1] = F(r + 16);
                std::memcpy(a, uv, 8);
                a += 8;
            }
            if (layout >= 1) {
                colour = U(r + 8);
                const uint8_t rgba[4] = {uint8_t(colour >> 24), uint8_t(colour >> 16), uint8_t(colour >> 8),
                                         uint8_t(colour)};
                std::memcpy(a, rgba, 4);
                a += 4;
            }
            float xyz[3] = {0.0f, 0.0f, z};
            map.Map(F(r), F(r + 4), &xyz[0], &xyz[1]);
            std::memcpy(a, xyz, 12);
            a += 12;
        }
        any = true;
        if (++inArray == kArrayQuads) {
            DrawArray(layout, 4 * inArray);
            a = g_array, inArray = 0;
        }
    }
    if (inArray > 0) DrawArray(layout, 4 * inArray);
    // The current colour and texture coordinates as immediate mode leaves them.
    if (any && layout >= 1) Colour(colour);
    if (any && layout == 2) glTexCoord2f(uv[0], uv[1]);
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
