// The light camera and projection fitted to the focused body.
#include "engine/maths/shadow_focus.h"

#include <cmath>

#include "engine/maths/math_mtx4.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/camera/hy_camera.h"

namespace {

// Close to parallel, the warp's 1 / sin(angle) grows steeply: at a cosine of 0.999 it is already
// about 22.4, and at 1 it would divide by zero. From here on the plain fit is used.
constexpr float kPlainFitCosine = 0.999f;

QvVector Xyz(const QvVector4& v) { return QvVector{v.x, v.y, v.z}; }

// The light camera's values, put back when the fit fails after moving it.
struct CameraState {
    QvVector4 eye, target, up;
    QvAngle fovy;
    float aspect, nearZ, farZ;

    explicit CameraState(const HyCamera* camera)
        : fovy(camera->GetFovy()), aspect(camera->GetAspect()), nearZ(camera->GetNear()), farZ(camera->GetFar()) {
        camera->GetPosition(&eye);
        camera->GetTarget(&target);
        camera->GetUpVector(&up);
    }
    void Restore(HyCamera* camera) const {
        const QvVector e = Xyz(eye), t = Xyz(target), u = Xyz(up);
        camera->SetPosition(&e);
        camera->SetTarget(&t);
        camera->SetUpVector(&u);
        camera->SetFovy(fovy);
        camera->SetAspect(aspect);
        camera->SetNear(nearZ);
        camera->SetFar(farZ);
    }
};

// Bounding box of the points under m (with the w division); list unchanged.
bool BoundsUnder(const PointList* points, const QvMatrix* m, QvVector* min, QvVector* max) {
    // The transform overwrites its points, and the warped path measures the same body twice, so
    // the work is done on a copy.
    PointList copy;
    if (!PointList_AppendAll(&copy, points)) {
        PointList_Free(&copy);
        return false;
    }
    PointList_Transform(&copy, m);
    PointList_Bounds(&copy, min, max);
    PointList_Free(&copy);
    return true;
}

void Ortho(QvMatrix* out, const QvVector& min, const QvVector& max) {
    // Points ahead of the camera have negative z, so the near and far distances are the negated
    // bounds in swapped order: z from -50 to -2 gives near 2 and far 50.
    qvMtxOrtho(out, min.x, max.x, min.y, max.y, -max.z, -min.z);
}

bool IsFinite(const QvMatrix& m) {
    for (float v : m.m) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

}  // namespace

int ShadowFocus_Compute(QvMatrix* outProjection, HyCamera* lightCamera, HyScreen* /*screen*/, HyCamera* viewCamera,
                        const QvVector* lightDir, const ShadowSceneBox* box, int32_t warp) {
    QvVector light;
    qvVecNormalize(&light, lightDir);
    const float lightLengthSq = qvVecDot(&light, &light);
    // The negated comparison also rejects a squared length that is not a number.
    if (!(lightLengthSq > 0.0f) || !std::isfinite(lightLengthSq)) return 0;

    const QvMatrix* viewMatrix = viewCamera->GetViewMatrixPtr();
    // Both matrices are checked before the light camera is moved, so this exit has nothing to
    // restore.
    if (viewMatrix == nullptr || lightCamera->GetViewMatrixPtr() == nullptr) return 0;
    QvMatrix projection;
    QvMatrix inverse;
    MathMtxPerspective(&projection, viewCamera->GetFovy(), viewCamera->GetAspect(), viewCamera->GetNear(),
                       viewCamera->GetFar());
    // The view is applied first and the perspective second, so the inverse takes the clip cube
    // back to world space.
    MathMtxMul(&projection, &projection, viewMatrix);
    if (!MathMtxInverse4(&inverse, &projection)) return 0;
    PointList body;
    if (!ShadowFocus_BodyPoints(&body, &inverse, &light, box)) return 0;
    if (body.count == 0) return 0;

    QvVector4 eye4;
    QvVector4 target4;
    viewCamera->GetPosition(&eye4);
    viewCamera->GetTarget(&target4);
    const QvVector eye = Xyz(eye4);
    QvVector view{target4.x - eye.x, target4.y - eye.y, target4.z - eye.z};
    qvVecNormalize(&view, &view);
    // The summed offsets from the eye point toward where the body mostly lies. Only the direction
    // matters, so there is no division by the count.
    QvVector sum{0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < body.count; ++i) {
        sum.x += body.points[i].x - eye.x;
        sum.y += body.points[i].y - eye.y;
        sum.z += body.points[i].z - eye.z;
    }
    QvVector side;
    QvVector up;
    qvVecCross(&side, &light, &sum);
    // The two cross products leave the part of the sum that is perpendicular to the light. For
    // light (0, -1, 0) and sum (3, -4, 0), up becomes (1, 0, 0).
    MathVecUnitCross(&up, &side, &light);

    // Must be taken before the first setter below, since a failed fit puts these values back.
    const CameraState saved(lightCamera);
    const QvVector target{eye.x + light.x, eye.y + light.y, eye.z + light.z};
    lightCamera->SetPosition(&eye);
    lightCamera->SetTarget(&target);
    lightCamera->SetUpVector(&up);
    QvMatrix lightView = *lightCamera->GetViewMatrixPtr();

    bool ok = true;
    QvVector min{};
    QvVector max{};
    const float c = qvVecDot(&view, &light);
    if (warp != 0 && std::fabs(c) < kPlainFitCosine) {
        // The first measurement, without the warp, supplies the body's extent d along the light
        // view's y axis, from which the warp's planes are derived.
        ok = BoundsUnder(&body, &lightView, &min, &max);
        const float s = 1.0f / std::sqrt(1.0f - c * c);
        const float d = std::fabs(max.y - min.y);
        // With the view at right angles to the light, s = 1; an extent of d = 8 then gives n =
        // sqrt(9) + 1 = 4 and f = 12.
        const float n = (std::sqrt((d * s + s) * s) + s) * s;
        const float f = d + n;
        // Moves eye and target together, so the light direction stays the same. A point one unit
        // along up from the old eye ends at y = n, where the warp's near plane lies.
        const QvVector shift{-up.x * (n - 1.0f), -up.y * (n - 1.0f), -up.z * (n - 1.0f)};
        const QvVector movedEye{eye.x + shift.x, eye.y + shift.y, eye.z + shift.z};
        const QvVector movedTarget{target.x + shift.x, target.y + shift.y, target.z + shift.z};
        lightCamera->SetPosition(&movedEye);
        lightCamera->SetTarget(&movedTarget);
        QvMatrix warpMatrix = kQvMtxIdentity;
        // A perspective along y, with y as the divisor. For n = 4 and f = 12 the elements are 2
        // and -12, so y = 4 maps to (8 - 12) / 4 = -1 and y = 12 to (24 - 12) / 12 = 1.
        warpMatrix.m[5] = (n + f) / (f - n);
        warpMatrix.m[7] = 1.0f;
        warpMatrix.m[13] = -2.0f * f * n / (f - n);
        warpMatrix.m[15] = 0.0f;
        // The view matrix is fetched again because the camera has moved since lightView was
        // copied.
        MathMtxMul(&lightView, &warpMatrix, lightCamera->GetViewMatrixPtr());
        if (ok) ok = BoundsUnder(&body, &lightView, &min, &max);
        QvMatrix ortho;
        Ortho(&ortho, min, max);
        // The light view is left out, as the camera supplies it; the projection holds only the
        // warp followed by the orthographic fit.
        MathMtxMul(&projection, &ortho, &warpMatrix);
    } else {
        ok = BoundsUnder(&body, &lightView, &min, &max);
        Ortho(&projection, min, max);
        lightCamera->SetFovy(0);
    }
    PointList_Free(&body);
    if (!ok || !IsFinite(projection)) {
        saved.Restore(lightCamera);
        return 0;
    }
    // Both paths leave min and max in the space the orthographic fit was made in, so the camera's
    // range matches the projection. Far is kept at 1 or more.
    lightCamera->SetNear(-max.z);
    lightCamera->SetFar(std::fmax(-min.z, 1.0f));
    lightCamera->SetAspect(1.0f);
    *outProjection = projection;
    return 1;
}
