/*
 * Turns a direction into two angles and multiplies them onto a matrix; callers get the facing
 * first, then rotate an already translated matrix.
 */
#include "game/stage/model_fx/model_fx_facing.h"

#include "game/collision/angle/game_angle.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

QvAngleVector ModelFxFacing(const QvVector4& d) {
    QvAngleVector a{0, 0, 0};
    if (d.x == 0.0f && d.y == 0.0f) return a;
    Math::DirToYawPitch(d.x, d.y, d.z, &a.x, &a.y);
    return a;
}

void ModelFxRotate(QvMatrix* m, const QvAngleVector& facing) { qvMtxRotateZYX(m, m, facing.x, facing.y, facing.z); }
