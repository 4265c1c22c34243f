// The current view record and the operations that set it.
#include "graphics/lib/view/qv_view.h"

#include <GL/gl.h>

#include <cmath>
#include <initializer_list>

namespace {

constexpr QvView InitialView() {
    QvView v{};
    v.screenFactor = 1.0f;
    return v;
}

constinit QvView g_view = InitialView();

// (sign, k) / sqrt(1 + k^2): a side plane through the eye whose edge has
// slope k against -z.
QvViewPlane PerspectivePlane(float sign, float k) {
    const float n = std::sqrt(1.0f + k * k);
    return {sign / n, k / n};
}

}  // namespace

QvView* qvViewCurrent() { return &g_view; }

void qvViewSetRect(const float rect[4]) {
    QvView& v = g_view;
    const float centre[4] = {v.centerX, v.centerY, v.centerX, v.centerY};
    for (int i = 0; i < 4; ++i) {
        v.rect[i] = rect[i];
        v.rectOffset[i] = rect[i] - centre[i];
    }
    qvViewUpdatePlanes();
}

void qvViewSetNearFar(float near, float far) {
    QvView& v = g_view;
    v.nearPrim = v.nearTest = near;
    v.farPrim = v.farTest = far;
}

void qvViewSetProjection(const QvMatrix* projection, int32_t kind) {
    g_view.projection = *projection;
    g_view.projectionKind = kind;
    qvViewUpdatePlanes();
    qvViewLoadProjection(projection);
}

void qvViewRemapDepth(QvMatrix* dst, const QvMatrix* src) {
    QvMatrix m = *src;
    for (int i : {2, 6, 10, 14}) m.m[i] = 2.0f * m.m[i] + m.m[i + 1];
    *dst = m;
}

void qvViewLoadProjection(const QvMatrix* projection) {
    QvMatrix m;
    qvViewRemapDepth(&m, projection);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m.m);
}

// The rectangle would enter each coefficient as the ratio of an edge's offset
// from the centre to that same offset: 1, or 0/0 for an edge on the centre.
// It is left out, so that such an edge cannot turn a plane into NaNs.
void qvViewUpdatePlanes() {
    QvView& v = g_view;
    const float* m = v.projection.m;
    if (v.projectionKind == kQvProjectionOrtho) {
        v.top = {1.0f / m[5], -m[13] / m[5]};
        v.bottom = {-1.0f / m[5], -m[13] / m[5]};
        v.right = {1.0f / m[0], -m[12] / m[0]};
        v.left = {-1.0f / m[0], -m[12] / m[0]};
        return;
    }
    const float kx = 1.0f / m[0], ky = 1.0f / m[5];
    v.top = PerspectivePlane(1.0f, ky);
    v.bottom = PerspectivePlane(-1.0f, ky);
    v.right = PerspectivePlane(1.0f, kx);
    v.left = PerspectivePlane(-1.0f, kx);
}

void qvViewSetScreenFactorValue(float factor) { g_view.screenFactor = factor; }

float qvViewGetScreenFactor() { return g_view.screenFactor; }
