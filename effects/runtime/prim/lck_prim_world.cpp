// The world-space primitive drawers.
#include <GL/gl.h>

#include <cstring>
#include <type_traits>

#include "effects/base/maths/lck_angle.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/runtime/prim/lck_prim_draw.h"
#include "effects/runtime/prim/lck_prim_view.h"
#include "graphics/lib/draw/qv_prim.h"

namespace {

// V x N, or false when nothing may be drawn.
bool WorldMatrix(const LckMatrix* node, LckMatrix* out) {
    // The output is left unset on failure, so callers must return before using it.
    LckPrimView view;
    if (!LckPrimGetView(&view)) return false;
    LckMtxMul(out, view.matrix, node != nullptr ? node : LckMtxIdentityConst());
    return true;
}

void VertexColour(uint32_t colour) {
    glColor4ub(GLubyte(colour >> 24), GLubyte(colour >> 16), GLubyte(colour >> 8), GLubyte(colour));
}

void StripVertex(const LckStripVertex& v) {
    VertexColour(v.colour);
    glTexCoord2f(v.u, v.v);
    glVertex3f(v.x, v.y, v.z);
}

// The four corners of a billboard at p facing the camera, turned by its
// rotation: top left, bottom left, bottom right, top right.
struct Corners {
    // Corners 0 and 2 lie opposite each other about p, as do 1 and 3, so two offset pairs give all
    // four.
    float x[4], y[4];
    float s, c;  // sine and cosine of the rotation
};

Corners BillboardCorners(const LckVec3& p, float width, float height, int32_t rotation) {
    Corners k;
    const float hw = width * 0.5f, hh = height * 0.5f;
    LckSinCos16(&k.s, &k.c, rotation);
    // Rotates the half extents counter-clockwise with y up. For width 4 and height 2 (hw = 2, hh =
    // 1), rotation 0 puts corner 0 at (-2, +1) from p. A quarter turn, 16384, has s = 1 and c = 0,
    // so a = 1 and b = -2, and corner 0 moves to (-1, -2).
    const float a = hh * k.s + hw * k.c, b = hh * k.c - hw * k.s;
    const float d = hw * k.c - hh * k.s, e = hw * k.s + hh * k.c;
    k.x[0] = p.x - a, k.y[0] = p.y + b;
    k.x[1] = p.x - d, k.y[1] = p.y - e;
    k.x[2] = p.x + a, k.y[2] = p.y - b;
    k.x[3] = p.x + d, k.y[3] = p.y + e;
    return k;
}

// Billboards of either record kind: lit ones get per-corner normals.
template <class Record>
void DrawBillboardBatch(const Record* records, int32_t count, const LckMatrix* node) {
    // The choice must be made at compile time, since only LckLitBillboard has a tilt member.
    constexpr bool kLit = std::is_same_v<Record, LckLitBillboard>;
    LckMatrix m;
    if (records == nullptr || count <= 0 || !WorldMatrix(node, &m)) return;
    glMatrixMode(GL_MODELVIEW);
    // The corners are already in view space when they reach GL; leaving a matrix loaded would
    // transform them twice.
    glLoadIdentity();
    glBegin(GL_QUADS);
    for (int32_t i = 0; i < count; ++i) {
        const Record& r = records[i];
        const LckVec3 at = {r.x, r.y, r.z, 1.0f};
        LckVec3 p;
        // Only the centre goes through the matrix. Width and height are added afterwards, so the
        // node's scale spreads the billboards apart without enlarging them, and all four corners
        // share the centre's z.
        LckVecTransform(&p, &m, &at);
        const Corners k = BillboardCorners(p, r.width, r.height, r.rotation);
        VertexColour(r.colour);
        // Listed in the corner order of BillboardCorners; change one and the other must follow.
        const float u[4] = {r.uLeft, r.uLeft, r.uRight, r.uRight};
        const float v[4] = {r.vTop, r.vBottom, r.vBottom, r.vTop};
        float normals[4][3] = {};
        if constexpr (kLit) {
            float s2, c2;
            LckSinCos16(&s2, &c2, r.tilt);
            // The sideways lean turns with the corners because it uses the same sine and cosine.
            // At rotation 0 and tilt 8192, an eighth of a turn, s2 and c2 are about 0.707 and the
            // top left corner gets (-0.707, 0.707, 0.707), leaning outwards. Tilt 0 gives (0, 0,
            // 1) at all four corners.
            const float nx = (k.s + k.c) * s2, ny = (k.c - k.s) * s2;
            const float n[4][3] = {{-nx, ny, c2}, {-ny, -nx, c2}, {nx, -ny, c2}, {ny, nx, c2}};
            std::memcpy(normals, n, sizeof n);
        }
        for (int j = 0; j < 4; ++j) {
            if constexpr (kLit) glNormal3fv(normals[j]);
            glTexCoord2f(u[j], v[j]);
            glVertex3f(k.x[j], k.y[j], p.z);
        }
    }
    glEnd();
}

}  // namespace

void LckPrimDrawStrip(const LckStripVertex* vertices, int32_t count, const LckMatrix* matrix) {
    LckMatrix m;
    if (vertices == nullptr || count <= 0 || !WorldMatrix(matrix, &m)) return;
    glMatrixMode(GL_MODELVIEW);
    // Here GL does the transform, unlike the billboards: the vertices are sent as they are given.
    glLoadMatrixf(m.m);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glBegin(GL_TRIANGLE_STRIP);
    for (int32_t i = 0; i < count; ++i) StripVertex(vertices[i]);
    glEnd();
}

void LckPrimDrawStrips(const LckStripVertex* vertices, int32_t count, int32_t n,
                       const LckMatrix* matrix) {
    LckMatrix m;
    // The test on n comes before the division by it. An incomplete last strip is dropped: 7
    // vertices with n = 3 draw two strips.
    if (vertices == nullptr || n < 1 || count < n || !WorldMatrix(matrix, &m)) return;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m.m);
    for (int32_t strip = 0; strip < count / n; ++strip) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int32_t i = 0; i < n; ++i) StripVertex(vertices[strip * n + i]);
        glEnd();
    }
}

void LckPrimDrawBillboards(const LckBillboard* records, int32_t count, const LckMatrix* matrix) {
    DrawBillboardBatch(records, count, matrix);
}

void LckPrimDrawLitBillboards(const LckLitBillboard* records, int32_t count,
                              const LckMatrix* matrix) {
    LckPrimView view;
    // DrawBillboardBatch makes the same checks, but testing here first leaves the material
    // untouched when nothing will be drawn.
    if (records == nullptr || count <= 0 || !LckPrimGetView(&view)) return;
    static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, kWhite);
    // While colour material is enabled, each glColor sets the ambient and diffuse material, which
    // is how record colours show under lighting. The tracked parameters are chosen before
    // enabling, so that no other material value picks up the current colour.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    DrawBillboardBatch(records, count, matrix);
    glDisable(GL_COLOR_MATERIAL);
}

void LckPrimDrawLineArray(const float* positions, const float colour[4], int32_t count,
                          const LckMatrix* matrix) {
    LckMatrix m;
    if (positions == nullptr || colour == nullptr || count <= 0 || !WorldMatrix(matrix, &m)) return;
    // The library gets the combined matrix and does the drawing, so no GL matrix is loaded here.
    // The blend mode also goes straight to the library, and the kind held by LckPrimGetState does
    // not change.
    qvDrawSetViewMatrix(&m);
    qvDrawSetBlendMode(1);
    qvDrawSetColorState(colour, 1);
    qvDrawLineArray(0, positions, count);
    qvPolyEnd();
}
