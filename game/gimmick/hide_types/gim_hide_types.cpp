// The hide-type sets and the yaw difference.
#include "game/gimmick/hide_types/gim_hide_types.h"

#include <algorithm>
#include <initializer_list>

#include "game/gimmick/base/gim_base.h"
#include "graphics/lib/math/qv_angle.h"

namespace {

// Answers yes-or-no questions about a hide type from fixed lists of numbers, and works out a
// wrapped angle between two directions. Each set has a version for a plain number and one for a
// gimmick, which fetches the type and passes it on. No state is kept.
bool InList(int32_t type, std::initializer_list<int32_t> set) {
    return std::find(set.begin(), set.end(), type) != set.end();
}

// No set contains -1, so a null gimmick fails every test.
int32_t TypeOf(const CGimBase* g) { return g != nullptr ? g->GetHideType() : -1; }

}  // namespace

bool GimHideTypeInSetA(int32_t t) { return InList(t, {0, 2, 5, 6, 7, 8, 19, 23}); }
// Shares no type with set A; 13 and 14 are in neither.
bool GimHideTypeInSetB(int32_t t) { return InList(t, {1, 3, 4, 9, 10, 11, 12, 15, 16, 17, 18, 20, 21, 22, 24}); }
bool GimHideTypeInSetC(int32_t t) { return InList(t, {2, 3, 7, 8, 9, 10, 19, 21, 22}); }
bool GimHideTypeInSetD(int32_t t) { return t >= 0 && t <= 24 && t != 19 && t != 24; }
bool GimHideTypeInSetE(int32_t t) { return InList(t, {0, 4, 5, 6, 11, 12, 23, 25}); }
bool GimHideTypeInSetF(int32_t t) { return InList(t, {6, 8, 10, 12, 22}); }
// Each type here is one below a type of set F, such as 5 and 6 or 21 and 22.
bool GimHideTypeInSetG(int32_t t) { return InList(t, {5, 7, 9, 11, 21}); }
bool GimHideTypeInSetH(int32_t t) { return InList(t, {1, 18, 19, 21, 22, 23}); }

bool GimHideTypeInSetA(const CGimBase* g) { return GimHideTypeInSetA(TypeOf(g)); }
bool GimHideTypeInSetB(const CGimBase* g) { return GimHideTypeInSetB(TypeOf(g)); }
bool GimHideTypeInSetC(const CGimBase* g) { return GimHideTypeInSetC(TypeOf(g)); }
bool GimHideTypeInSetD(const CGimBase* g) { return GimHideTypeInSetD(TypeOf(g)); }
bool GimHideTypeInSetE(const CGimBase* g) { return GimHideTypeInSetE(TypeOf(g)); }
bool GimHideTypeInSetF(const CGimBase* g) { return GimHideTypeInSetF(TypeOf(g)); }
bool GimHideTypeInSetG(const CGimBase* g) { return GimHideTypeInSetG(TypeOf(g)); }
bool GimHideTypeInSetH(const CGimBase* g) { return GimHideTypeInSetH(TypeOf(g)); }

int32_t CalcYawDiff16(const QvVector4* a, const QvVector4* b, const QvVector4* c) {
    const QvAngle ya = qvAtan2(a->x - c->x, a->z - c->z);
    const QvAngle yb = qvAtan2(b->x - c->x, b->z - c->z);
    // Keeping the low 16 bits and reading them as signed picks the short way round: a difference
    // of 40000 becomes -25536.
    return int16_t(uint16_t(uint32_t(ya - yb) & 0xFFFFu));
}
