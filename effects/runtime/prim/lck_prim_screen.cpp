// The screen-space primitive drawers.
#include <GL/gl.h>

#include <cmath>

#include "effects/base/heap/lck_heap.h"
#include "effects/runtime/prim/lck_prim_draw.h"
#include "effects/runtime/prim/lck_prim_view.h"
#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/gl/qv_gl_entry.h"

namespace {

constexpr uint32_t kScreenFillTag = 0x4C4C4946;  // "FILL"

// Pixels to points of the view at Z = -1 through its projection.
class ScreenPlacer {
public:
    // Only a reference is kept, so the view must outlive the placer.
    explicit ScreenPlacer(const LckPrimView& view) : m_view(view) {}
    // Turns the pixel into -1..1 coordinates with y up, then solves the projection for the point
    // at Z = -1 that lands there. On a 640 by 480 screen, pixel (480, 120) gives x = 160 * 2 / 640
    // = 0.5 and y = 120 * 2 / 480 = 0.5. p[15] - p[11] is the clip w at that depth. p[0] and p[5]
    // must not be zero, and x and y are solved separately, so a projection that mixes them does
    // not fit.
    void Vertex(float px, float py) const {
        const float* p = m_view.projection->m;
        const float w = m_view.width, h = m_view.height;
        const float x = (px - w / 2) * 2 / w, y = (h / 2 - py) * 2 / h;
        glVertex3f((x * (p[15] - p[11]) + p[8] - p[12]) / p[0],
                   (y * (p[15] - p[11]) + p[9] - p[13]) / p[5], -1.0f);
    }

private:
    const LckPrimView& m_view;
};

void ScreenVertex(const ScreenPlacer& placer, const LckStripVertex& v, float px, float py) {
    // Colour and texture coordinates come before the position, because glVertex takes the values
    // current at that moment. Each cast keeps the low byte: 0xFF804020 gives 255, 128, 64, 32.
    glColor4ub(GLubyte(v.colour >> 24), GLubyte(v.colour >> 16), GLubyte(v.colour >> 8),
               GLubyte(v.colour));
    glTexCoord2f(v.u, v.v);
    placer.Vertex(px, py);
}

// Four vertices as one rectangle, scaled and moved by the node matrix.
void Rectangle(const ScreenPlacer& placer, const LckStripVertex* v, const LckMatrix* node) {
    float sx = 1.0f, sy = 1.0f, cx = 0.0f, cy = 0.0f;
    if (node != nullptr) {
        const float* m = node->m;
        // A pure rotation leaves these row lengths at 1, so it neither turns nor resizes the
        // rectangle.
        sx = std::sqrt(m[0] * m[0] + m[4] * m[4] + m[8] * m[8]);
        sy = std::sqrt(m[1] * m[1] + m[5] * m[5] + m[9] * m[9]);
        cx = m[12], cy = m[13];
    }
    // Vertex 3 gives only its colour and texture coordinates; its position is not read. With
    // corners (100, 50) to (180, 90) the size is 80 by 40 and the centre (140, 70); a scale of 2
    // then spans x 60 to 220 and y 30 to 110.
    const float w = v[2].x - v[0].x, h = v[1].y - v[0].y;
    cx += v[0].x + w / 2, cy += v[0].y + h / 2;
    const float hw = w * sx / 2, hh = h * sy / 2;
    glBegin(GL_TRIANGLE_STRIP);
    ScreenVertex(placer, v[0], cx - hw, cy - hh);
    ScreenVertex(placer, v[1], cx - hw, cy + hh);
    ScreenVertex(placer, v[2], cx + hw, cy - hh);
    ScreenVertex(placer, v[3], cx + hw, cy + hh);
    glEnd();
}

// A strip through the vertices' own pixels.
void ScreenPixelStrip(const ScreenPlacer& placer, const LckStripVertex* vertices, int32_t count) {
    glBegin(GL_TRIANGLE_STRIP);
    for (int32_t i = 0; i < count; ++i) ScreenVertex(placer, vertices[i], vertices[i].x, vertices[i].y);
    glEnd();
}

struct FillVertex {
    float x, y;
    uint32_t colour;
};
static_assert(sizeof(FillVertex) == 12);

}  // namespace

void LckPrimDrawScreenStrip(const LckStripVertex* vertices, int32_t count, const LckMatrix* matrix) {
    LckPrimView view;
    if (vertices == nullptr || count <= 0 || !LckPrimGetView(&view)) return;
    const ScreenPlacer placer(view);
    // The matrix matters only for four vertices; other counts ignore it.
    if (count == 4) {
        Rectangle(placer, vertices, matrix);
        return;
    }
    ScreenPixelStrip(placer, vertices, count);
}

void LckPrimDrawScreenPixels(const LckStripVertex* vertices, int32_t count) {
    LckPrimView view;
    if (vertices == nullptr || count <= 0 || !LckPrimGetView(&view)) return;
    ScreenPixelStrip(ScreenPlacer(view), vertices, count);
}

void LckPrimDrawScreenQuads(const LckStripVertex* vertices, int32_t count, int32_t n,
                            const LckMatrix* matrix) {
    LckPrimView view;
    // Requiring n of at least 4 also keeps the division below from meeting zero. Leftover vertices
    // are dropped: 10 vertices with n = 4 make two rectangles.
    if (vertices == nullptr || n < 4 || !LckPrimGetView(&view)) return;
    const ScreenPlacer placer(view);
    for (int32_t q = 0; q < count / n; ++q) Rectangle(placer, vertices + q * n, matrix);
}

void LckPrimDrawScreenFill(const LckStripVertex* vertices, int32_t count, const LckMatrix* matrix) {
    LckPrimView view;
    // The upper bound keeps the list's byte size within int32_t.
    if (vertices == nullptr || count <= 0 || count > INT32_MAX / int32_t(sizeof(FillVertex)) ||
        !LckPrimGetView(&view)) {
        return;
    }
    // glDisable acts on the active texture unit, so unit 0 is selected first where the entry point
    // is loaded.
    if (qvgl::glActiveTexture != nullptr) qvgl::glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    FillVertex* list =
        static_cast<FillVertex*>(LckHeapAlloc(uint32_t(count) * sizeof(FillVertex), kScreenFillTag));
    if (list == nullptr) return;
    const float dx = matrix != nullptr ? matrix->m[12] : 0.0f;
    const float dy = matrix != nullptr ? matrix->m[13] : 0.0f;
    // Only the translation is applied; the matrix's scale and rotation have no effect here.
    for (int32_t i = 0; i < count; ++i) list[i] = {vertices[i].x + dx, vertices[i].y + dy, vertices[i].colour};
    qvDrawPrimitives(1, list, count, -1.0f);
    LckHeapFree(list, kScreenFillTag);
}
