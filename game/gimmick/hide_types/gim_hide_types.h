// The hide-type sets: how a fighter stands behind a hiding place of each
// hide type (0..24; 25 = none), and the yaw difference the fighters use.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

class CGimBase;

// On a type value: types outside the set (25 too unless listed) answer false.
bool GimHideTypeInSetA(int32_t type);
bool GimHideTypeInSetB(int32_t type);
bool GimHideTypeInSetC(int32_t type);
bool GimHideTypeInSetD(int32_t type);
bool GimHideTypeInSetE(int32_t type);
bool GimHideTypeInSetF(int32_t type);
bool GimHideTypeInSetG(int32_t type);
bool GimHideTypeInSetH(int32_t type);
// On a gimmick: its GetHideType; false for null.
bool GimHideTypeInSetA(const CGimBase* gimmick);
bool GimHideTypeInSetB(const CGimBase* gimmick);
bool GimHideTypeInSetC(const CGimBase* gimmick);
bool GimHideTypeInSetD(const CGimBase* gimmick);
bool GimHideTypeInSetE(const CGimBase* gimmick);
bool GimHideTypeInSetF(const CGimBase* gimmick);
bool GimHideTypeInSetG(const CGimBase* gimmick);
bool GimHideTypeInSetH(const CGimBase* gimmick);

// yaw(a - c) - yaw(b - c), each yaw qvAtan2 (dx, dz), wrapped to a signed
// 16-bit angle.
int32_t CalcYawDiff16(const QvVector4* a, const QvVector4* b, const QvVector4* c);
