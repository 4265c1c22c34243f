/*
 * Builds rotations that turn a matrix's +Z toward a given direction or toward the camera's eye, by
 * quaternion or by rebuilding the axes.
 */
#include "effects/modules/common/lck_camera_facing.h"

#include <cmath>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_quat.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/view/lck_camera.h"

void LckModZTurn(LckMatrix* turn, const LckVec3& d) {
    const LckVec3 z = {0.0f, 0.0f, 1.0f, 0.0f};
    // With a the angle between +Z and d, s is 2cos(a/2), so cross / s has length sin(a/2) and s /
    // 2 is cos(a/2). For d along +X this gives the quaternion (0, 0.707, 0, 0.707).
    const float s = std::sqrt(2.0f * (1.0f + LckVecDot(&z, &d)));
    if (!(s >= 0.01f)) {
        LckMtxRotateY(turn, 0x8000, LckMtxIdentityConst());
    } else {
        LckVec3 c;
        LckVecCross(&c, &z, &d);
        const LckQuat q = {c.x / s, c.y / s, c.z / s, s * 0.5f};
        LckMtxFromQuat(turn, &q);
    }
}

void LckModTurnZOnto(LckMatrix* matrix, const LckVec3& d) {
    LckMatrix turn;
    LckModZTurn(&turn, d);
    LckMtxMul(matrix, &turn, nullptr);
}

void LckModAlignWithCamera(LckMatrix* matrix, LckCamera* camera, const LckVec3& position,
                           const LckVec3& eye) {
    LckVec3 forward, up, right;
    LckVecSub(&forward, &eye, &position);
    LckVecNormalize(&forward, &forward);
    LckMtxGetAxis(&up, camera->ViewMatrix(), 1);
    LckVecNormalize(&up, &up);
    LckVecCross(&right, &up, &forward);
    // Up and forward need not be perpendicular, so their cross product can be shorter than 1.
    LckVecNormalize(&right, &right);
    LckMtxSetAxis(matrix, 0, &right);
    LckMtxSetAxis(matrix, 1, &up);
    LckMtxSetAxis(matrix, 2, &forward);
}
