// Whether a body holds an arm out level to the side, from the world (or
// model) matrices of its chest, a shoulder and that arm's hand: the arm from
// shoulder to hand runs along the chest's x axis and level. That is the
// characters' rest pose of the arms, which a body shows wherever its motion
// leaves a shoulder unkeyed.
#pragma once

#include <cmath>

#include "effects/runtime/model_node/lck_object_node.h"
#include "game/fighter/types/zp_skeleton.h"
#include "game/fighter/zp/zp.h"
#include "graphics/lib/math/qv_matrix.h"

inline bool ArmHeldOutLevel(const QvMatrix& chest, const QvMatrix& shoulder, const QvMatrix& hand) {
    const float d[3] = {hand.m[12] - shoulder.m[12], hand.m[13] - shoulder.m[13], hand.m[14] - shoulder.m[14]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const float axis = std::sqrt(chest.m[0] * chest.m[0] + chest.m[1] * chest.m[1] + chest.m[2] * chest.m[2]);
    if (!(length > 0.0f) || !(axis > 0.0f)) return false;
    const float sideways = std::fabs(d[0] * chest.m[0] + d[1] * chest.m[1] + d[2] * chest.m[2]) / (length * axis);
    return sideways > 0.9f && std::fabs(d[1]) / length < 0.3f;
}

// Whether either arm of a skeleton is held out level, from the matrices of
// its chest, shoulders and hands that `bone` gives.
template <class Bone>
bool SkeletonArmOutLevel(Bone bone) {
    QvMatrix m[5];
    const int32_t bones[5] = {ZpSkeleton::kChest, ZpSkeleton::kLeftShoulder, ZpSkeleton::kLeftHand,
                              ZpSkeleton::kRightShoulder, ZpSkeleton::kRightHand};
    for (int i = 0; i < 5; ++i) bone(&m[i], bones[i]);
    return ArmHeldOutLevel(m[0], m[1], m[2]) || ArmHeldOutLevel(m[0], m[3], m[4]);
}

// The fighter's skeleton as his motion player poses it.
inline bool FighterArmOutLevel(const CZp* f) {
    return SkeletonArmOutLevel([f](QvMatrix* m, int32_t bone) { f->GetBoneWorldMatrix(m, bone); });
}

// An effect's figure of the fighters' skeleton as its motion poses it (one
// without a motion stands in the bind pose, both arms out).
inline bool FigureArmOutLevel(LckObjectNode* figure) {
    return SkeletonArmOutLevel([figure](QvMatrix* m, int32_t bone) { figure->GetNodeMatrix(m, bone); });
}
