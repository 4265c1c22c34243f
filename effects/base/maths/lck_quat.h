// Quaternions and angle sets of the runtime. The signs of LckMtxFromQuat are
// the effect data's convention; rotations in effects depend on them.
#pragma once

#include "effects/base/maths/lck_maths_types.h"

// h = angle * 9.58738e-5 / 2: (axis * sinf(h) / |axis|, cosf(h)). A zero
// axis gives (0, 0, 0, cosf(h)).
void LckQuatFromAxisAngle(LckQuat* dst, const LckVec3* axis, int32_t angle);
// The axis as three floats (w 1).
void LckQuatFromAxisAngleXyz(LckQuat* dst, float x, float y, float z, int32_t angle);
// qz x qy x qx of the halved angles (arithmetic shift), the order of
// LckMtxRotateVec.
void LckQuatFromEuler16(LckQuat* dst, const LckAngles* angles);
// dst = a x b.
void LckQuatMul(LckQuat* dst, const LckQuat* a, const LckQuat* b);
// dst = dst x b.
void LckQuatMulBy(LckQuat* dst, const LckQuat* b);
// (-x, -y, -z, w) of src.
void LckQuatConjugate(LckQuat* dst, const LckQuat* src);
void LckMtxFromQuat(LckMatrix* dst, const LckQuat* q);
// Radians of the factors of M = Rz x Ry x Rx in the order {i, j, k}, each
// quantised to angle units first (an order outside 0..2 reads as the
// default).
void LckMtxToEuler(LckVec3* dst, const LckMatrix* m, int32_t i = 0, int32_t j = 1, int32_t k = 2);
// LckMtxToEuler of LckMtxFromQuat(q) in angle units, fourth word 0.
void LckQuatToEuler16(LckAngles* dst, const LckQuat* q);
// Yaw (y) and pitch (x) of a direction; z = 0.
void LckDirToAngles(LckAngles* dst, float dx, float dy, float dz);
// LckDirToAngles of to - from.
void LckLookAngles(LckAngles* dst, const LckVec3* from, const LckVec3* to);
