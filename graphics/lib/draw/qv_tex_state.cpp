/*
 * Keeps one global texture state that the setters fill and other code reads through a const
 * pointer. The setters only store, copying matrices in; GL is called only when a shadow map is
 * bound, which applies whatever was stored last. Values must therefore be set before the units of
 * a draw are applied.
 */
#include "graphics/lib/draw/qv_tex_state.h"

#include <GL/gl.h>

#include "graphics/lib/gl/qv_gl_entry.h"

namespace {

QvTexState MakeInitial() {
    // Zeroing gives each override mode 0, meaning none; only defaults that are not zero need
    // setting below.
    QvTexState s{};
    for (QvShadowMap& m : s.shadows) qvMtxIdentity(&m.matrix);
    s.dualParaboloid[0] = s.dualParaboloid[4] = s.dualParaboloid[8] = 1.0f;
    s.sphereMap = 1;
    qvMtxIdentity(&s.envMatrix);
    return s;
}

QvTexState g_state = MakeInitial();

}  // namespace

const QvTexState* qvTexStateCurrent() { return &g_state; }

void qvTexSetShadowMap(int32_t index, uint32_t texture, const QvMatrix* matrix, float r, float g,
                       float b) {
    QvShadowMap& m = g_state.shadows[index];
    m.texture = texture;
    m.matrix = *matrix;
    m.colour[0] = r, m.colour[1] = g, m.colour[2] = b;
}

void qvTexBindShadowMap(int32_t unit, int32_t index) {
    // The bind and the texture matrix both belong to the active unit, so the unit is selected
    // first.
    if (qvgl::glActiveTexture != nullptr) qvgl::glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, g_state.shadows[index].texture);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(g_state.shadows[index].matrix.m);
}

void qvTexSetDualParaboloidMatrix(const QvMatrix* matrix) {
    for (int c = 0; c < 3; ++c) {
        // Drops the fourth row: c = 1, r = 2 copies m[6] to element 5.
        for (int r = 0; r < 3; ++r) g_state.dualParaboloid[3 * c + r] = matrix->m[4 * c + r];
    }
}

void qvTexSetExtraSampler(int32_t index, uint32_t texture) { g_state.extraSamplers[index] = texture; }

void qvTexSetEnvProjection(int32_t sphereMap, const QvMatrix* matrix) {
    g_state.sphereMap = sphereMap;
    g_state.envMatrix = *matrix;
}

void qvTexSetUnitOffsetOverride(int32_t unit, int32_t mode, float u, float v) {
    g_state.unitOffsets[unit] = {mode, u, v};
}

void qvTexSetRoleOffsetOverride(int32_t role, int32_t mode, float u, float v) {
    g_state.roleOffsets[role] = {mode, u, v};
}

void qvTexSetRoleLodOverride(int32_t role, int32_t mode, float value) {
    g_state.roleLods[role] = {mode, value};
}
