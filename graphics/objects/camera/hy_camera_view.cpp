// The camera's lazily rebuilt view matrix, mirror views, and the projection
// of points and spheres onto a screen.
#include <cmath>

#include "graphics/lib/view/qv_view.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/screen/hy_screen.h"

// Rebuilds the matrix only when the holder is marked dirty, then hands out the holder's own
// storage. A later rebuild or reflection therefore changes what the pointer shows; GetViewMatrix
// gives a separate copy.
const QvMatrix* HyCamera::GetViewMatrixPtr() {
    if (m_holder == nullptr || m_holder->record == nullptr) return nullptr;
    if (m_holder->dirty != 0) {
        QvCamera camera{m_holder->kind, m_holder->record};
        qvCameraViewMatrix(&m_holder->view, &camera);
        m_holder->dirty = 0;
    }
    return &m_holder->view;
}

void HyCamera::GetViewMatrix(QvMatrix* out) {
    const QvMatrix* view = GetViewMatrixPtr();
    if (view != nullptr && out != nullptr) *out = *view;
}

int HyReflectionMatrix(QvMatrix* out, float a, float b, float c, float d) {
    const float n = a * a + b * b + c * c;
    // A zero normal describes no plane, and the negated test turns a NaN away too; out is then
    // left unwritten.
    if (!(n > 0.0f)) return 0;
    // Scaled to a unit normal, so that any plane gives its mirror.
    const float k = 1.0f / std::sqrt(n);
    a *= k;
    b *= k;
    c *= k;
    // The offset shrinks with the normal, so the plane stays in place. For (0, 2, 0, -4), the
    // plane y = 2, k is 0.5 and d becomes -2; the matrix then sends y to 4 - y, so 0 lands on 4.
    d *= k;
    *out = {{1.0f - 2.0f * a * a, -2.0f * a * b, -2.0f * a * c, 0.0f,  //
             -2.0f * a * b, 1.0f - 2.0f * b * b, -2.0f * b * c, 0.0f,  //
             -2.0f * a * c, -2.0f * b * c, 1.0f - 2.0f * c * c, 0.0f,  //
             -2.0f * a * d, -2.0f * b * d, -2.0f * c * d, 1.0f}};
    return 1;
}

int HyCamera::SetReflection(float a, float b, float c, float d) {
    if (m_holder == nullptr) return 0;
    QvMatrix mirror;
    if (HyReflectionMatrix(&mirror, a, b, c, d)) {
        const QvMatrix view = m_holder->view;
        qvMtxMultiply(&m_holder->view, &view, &mirror);
    }
    // Cleared so that the next GetViewMatrixPtr keeps the mirrored matrix instead of rebuilding
    // over it. The mirror lasts until the holder is marked dirty again.
    m_holder->dirty = 0;
    return 1;
}

int HyCamera::SetReflectionVec(const QvVector4* plane) {
    return SetReflection(plane->x, plane->y, plane->z, plane->w);
}

namespace {

struct ScreenFrame {
    float cx, cy, x0, y0, x1, y1;
};

bool FrameOf(const HyScreen* screen, ScreenFrame* f) {
    if (screen == nullptr) {
        const HyDrawContext* context = HyDrawContextGetCurrent();
        if (context != nullptr) screen = context->GetScreen();
    }
    if (screen == nullptr) return false;
    screen->GetCenter(&f->cx, &f->cy);
    screen->GetViewport(&f->x0, &f->y0, &f->x1, &f->y1);
    return true;
}

// Pixels per unit of view-space height at distance 1.
float Focal(const ScreenFrame& f, QvAngle fovy) {
    // A viewport 480 high with a 90 degree field of view gives 480 / (2 * tan 45) = 240.
    return (f.y1 - f.y0) / (2.0f * qvTan(fovy / 2));
}

}  // namespace

int HyCamera::ProjectPoint(const QvVector* point, float* x, float* y, const HyScreen* screen) {
    float sx = 0.0f, sy = 0.0f;
    const int answer = Project(point, &sx, &sy, screen);
    // Project answers 1 inside the viewport, 0 outside it and -1 when it has no position to give.
    // Here -1 becomes 0 and the outputs stay unwritten.
    if (answer < 0) return 0;
    if (x != nullptr) *x = sx;
    if (y != nullptr) *y = sy;
    return answer;
}

int HyCamera::ProjectPointVec(const QvVector* point, QvVector4* out, const HyScreen* screen) {
    float sx = 0.0f, sy = 0.0f;
    const int answer = Project(point, &sx, &sy, screen);
    if (answer < 0) return 0;
    if (out != nullptr) *out = {sx, sy, 0.0f, 1.0f};
    return answer;
}

int HyCamera::Project(const QvVector* point, float* x, float* y, const HyScreen* screen) {
    const QvMatrix* view = GetViewMatrixPtr();
    if (view == nullptr) return -1;
    QvVector v;
    qvPointTransform(&v, view, point);
    const QvCameraData& r = *m_holder->record;
    // The camera looks along -Z, so depths run from -nearDist down to -farDist. With 1 and 100, z
    // = -10 passes and z = 5 fails.
    if (!(v.z >= -r.farDist && v.z <= -r.nearDist)) return -1;
    ScreenFrame f;
    if (!FrameOf(screen, &f)) return -1;
    const float factor = qvViewGetScreenFactor();
    const float s = factor > 0.000001f ? 1.0f / factor : 1.0f;
    const float h = Focal(f, r.fov);
    float gx = v.x * h, gy = v.y * h;
    // z is negative in front of the camera, so the division flips both signs: that is why x is
    // then subtracted and y added. With h = 240, s = 1 and centre (320, 240), the point (1, 1,
    // -10) lands on (344, 216).
    if (std::fabs(v.z) > 0.000001f) {
        gx /= v.z;
        gy /= v.z;
    }
    *x = f.cx - s * gx;
    *y = f.cy + s * gy;
    return f.x0 <= *x && *x <= f.x1 && f.y0 <= *y && *y <= f.y1 ? 1 : 0;
}

int HyCamera::IsPointVisible(const QvVector* point, const HyScreen* screen) {
    return ProjectPoint(point, nullptr, nullptr, screen);
}

int HyCamera::IsSphereVisible(const QvVector* centre, float radius, const HyScreen* screen) {
    const QvMatrix* view = GetViewMatrixPtr();
    if (view == nullptr) return 0;
    QvVector v;
    qvPointTransform(&v, view, centre);
    const QvCameraData& r = *m_holder->record;
    // Drops a sphere only when it lies wholly nearer than the near plane or wholly beyond the far
    // one; one that straddles a plane goes on.
    if (v.z - radius > -r.nearDist || v.z + radius < -r.farDist) return 0;
    ScreenFrame f;
    if (!FrameOf(screen, &f)) return 0;
    const float g = Focal(f, r.fov);
    const float k = -1.0f / (v.z - radius);
    const float ky = -g * k;
    if ((v.y - radius) * ky + f.cy < f.y0 || (v.y + radius) * ky + f.cy > f.y1) return 0;
    const float kx = r.aspect * qvViewGetScreenFactor() * g * k;
    if ((v.x + radius) * kx + f.cx < f.x0 || (v.x - radius) * kx + f.cx > f.x1) return 0;
    return 1;
}
