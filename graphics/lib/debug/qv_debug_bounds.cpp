/*
 * Draws wire spheres and boxes for debugging, optionally coloured by the result of a view test.
 * Each shape is a fixed list of line points, placed by a matrix that temporarily replaces the view
 * matrix while the lines are drawn. The tested forms run the view test first, turn its answer into
 * a colour, draw through the plain forms and return the answer. The shape functions do not set up
 * the fixed GL state themselves, so a caller brackets a run of them with qvDebugDrawBegin and
 * qvDebugDrawEnd. A null matrix means identity throughout.
 */
#include "graphics/lib/debug/qv_debug_bounds.h"

#include <GL/gl.h>

#include <initializer_list>

#include "graphics/lib/debug/qv_debug_color.h"
#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/draw/qv_prim_internal.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/view/qv_fog.h"
#include "graphics/lib/view/qv_view.h"

namespace {

// Point pairs for the 12 edges: four at z = 1, four at z = -1, then the four that join them. The
// box reaches from -1 to 1, so scaling by half extents gives its full size.
constexpr float kBox[kQvBoxLinePoints][3] = {
    {-1, -1, 1},  {1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {1, 1, 1},  {-1, 1, 1},
    {-1, 1, 1},   {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, -1}, {1, 1, -1},
    {1, 1, -1},   {-1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}, {-1, -1, -1},
    {1, -1, 1},   {1, -1, -1}, {1, 1, 1},   {1, 1, -1},  {-1, 1, 1},  {-1, 1, -1}};

void DrawLines(const QvMatrix& m, const float* points, int32_t count, const float colour[4],
               int32_t blend) {
    // Saved by value, because setting the new matrix replaces the one held in g_qvPrim.
    const QvMatrix saved = g_qvPrim.view;
    qvDrawSetViewMatrix(&m);
    qvDrawSetColorState(colour, blend);
    qvDrawLineArray(0, points, count);
    qvPolyEnd();
    qvDrawSetViewMatrix(&saved);
}

// An outside result also gets bit 0 set; other results pass unchanged. The tested draws use this
// value for the colour and return it too.
uint32_t ColourValue(uint32_t result) { return result | ((result & kQvViewOutside) ? 1u : 0u); }

}  // namespace

// Earlier state is not saved, so a caller that needs it has to set it again.
void qvDebugDrawBegin() {
    glDisable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glDisable(GL_VERTEX_PROGRAM_TWO_SIDE_ARB);
    glDisable(GL_LIGHTING);
    qvFogEnable(0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // This entry point may be missing; the blend equation then stays as it was.
    if (qvgl::glBlendEquation != nullptr) qvgl::glBlendEquation(GL_FUNC_ADD);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    static const float kWhite[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kWhite);
}

// Turns off the texture coordinate arrays of units 1 to 3, leaving unit 0 alone and unit 3 as the
// active client unit.
void qvDebugDrawEnd() {
    if (qvgl::glClientActiveTexture == nullptr) return;
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE2, GL_TEXTURE3}) {
        qvgl::glClientActiveTexture(unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

const float* qvDebugBoxLines() { return &kBox[0][0]; }

void qvDebugDrawSphere(const QvVector* centre, float radius, const QvMatrix* matrix,
                       const float colour[4], int32_t blend) {
    const QvMatrix& base = matrix != nullptr ? *matrix : kQvMtxIdentity;
    // A sphere cannot follow uneven scaling, so the largest scale is used: scales of 1, 2 and 1
    // with radius 3 draw a radius of 6. Rotation is dropped, as it does not change a sphere's
    // extent.
    const float s = qvMtxMaxScale(&base) * radius;
    QvVector p;
    qvPointTransform(&p, &base, centre);
    QvMatrix m = kQvMtxIdentity;
    m.m[0] = m.m[5] = m.m[10] = s;
    m.m[12] = p.x, m.m[13] = p.y, m.m[14] = p.z;
    DrawLines(m, qvLibrarySphereLines(), kQvSphereLinePoints, colour, blend);
}

void qvDebugDrawBox(const QvVector* centre, float hx, float hy, float hz, const QvMatrix* matrix,
                    const float colour[4], int32_t blend) {
    const QvMatrix& base = matrix != nullptr ? *matrix : kQvMtxIdentity;
    QvMatrix local = kQvMtxIdentity;
    // Maps the unit box to the given one: with centre x 5 and hx 2, x runs from 3 to 7. The base
    // matrix is applied after this, so the box turns and stretches with it, unlike the sphere.
    local.m[0] = hx, local.m[5] = hy, local.m[10] = hz;
    local.m[12] = centre->x, local.m[13] = centre->y, local.m[14] = centre->z;
    QvMatrix m;
    qvMtxMultiply(&m, &base, &local);
    DrawLines(m, qvDebugBoxLines(), kQvBoxLinePoints, colour, blend);
}

uint32_t qvDebugDrawSphereTested(const QvVector* centre, float radius, const QvMatrix* matrix) {
    const QvMatrix& base = matrix != nullptr ? *matrix : kQvMtxIdentity;
    // The test and the drawing get the same centre, radius and matrix, so the colour describes the
    // sphere that is seen.
    const uint32_t v = ColourValue(qvCullSphereEx(centre, radius, &base));
    qvDebugDrawSphere(centre, radius, &base,
                      qvDebugGetColor(QV_DEBUG_NODE_TABLE, qvDebugTestColorIndex(v)), 1);
    return v;
}

uint32_t qvDebugDrawBoxTested(const QvVector* centre, const float halfExtents[3],
                              const QvMatrix* matrix) {
    const QvMatrix& base = matrix != nullptr ? *matrix : kQvMtxIdentity;
    // The box is tested with its half extents under the base matrix, the same values that place
    // the drawn lines.
    const uint32_t v = ColourValue(
        qvViewTestBox(centre, halfExtents[0], halfExtents[1], halfExtents[2], &base));
    qvDebugDrawBox(centre, halfExtents[0], halfExtents[1], halfExtents[2], &base,
                   qvDebugGetColor(QV_DEBUG_NODE_TABLE, qvDebugTestColorIndex(v)), 1);
    return v;
}
