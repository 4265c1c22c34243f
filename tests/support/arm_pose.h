// Whether a body holds an arm out level to the side, from the world (or
// model) matrices of its chest, a shoulder and that arm's hand: the arm from
// shoulder to hand runs along the chest's x axis and level. That is the
// characters' rest pose of the arms, which a body shows wherever its motion
// leaves a shoulder unkeyed.
#pragma once

#include <cmath>

#include "graphics/lib/math/qv_matrix.h"

inline bool ArmHeldOutLevel(const QvMatrix& chest, const QvMatrix& shoulder, const QvMatrix& hand) {
    const float d[3] = {hand.m[12] - shoulder.m[12], hand.m[13] - shoulder.m[13], hand.m[14] - shoulder.m[14]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const float axis = std::sqrt(chest.m[0] * chest.m[0] + chest.m[1] * chest.m[1] + chest.m[2] * chest.m[2]);
    if (!(length > 0.0f) || !(axis > 0.0f)) return false;
    const float sideways = std::fabs(d[0] * chest.m[0] + d[1] * chest.m[1] + d[2] * chest.m[2]) / (length * axis);
    return sideways > 0.9f && std::fabs(d[1]) / length < 0.3f;
}
