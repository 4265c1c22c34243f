// The chain walks over the hiding places listed in one area. An inactive
// neighbour is passed through its own walk; beyond the immediate neighbour
// the nearest active sequence number wins, whatever the list order.
#include "framework/core/debug.h"
#include "game/gimmick/hide/gim_hide_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"

namespace {

// Compares squared distances and so needs no root: 14 units apart gives 196 and is near, 15 gives
// 225 and is not.
bool StandsNear(const CGimBase* a, const CGimBase* b) {
    const QvVector4* p = a->GetPosition();
    const QvVector4* q = b->GetPosition();
    const float dx = p->x - q->x, dy = p->y - q->y, dz = p->z - q->z;
    return dx * dx + dy * dy + dz * dz < 200.0f;
}

}  // namespace

CGimBase* CGimHideBase::GetNextHide(int32_t skipNear) const { return WalkNext(skipNear, 1); }

CGimBase* CGimHideBase::GetPrevHide(int32_t skipNear) const { return WalkPrev(skipNear, 1); }

// Takes the lowest active number above its own. From 2, with 5 and 4 listed in that order, 5
// lowers the bound and 4 then replaces it. If 3 is listed as well, it decides the result wherever
// it stands in the list.
CGimBase* CGimHideBase::WalkNext(int32_t skipNear, int32_t lowest) const {
    const int32_t s = GetHideSeq();
    const int32_t k = GetAreaNo();
    if (s < lowest || GimMgrGetAreaCount(k) == 0) return nullptr;
    int32_t bound = GIM_HIDE_SEQ_BOUND;
    CGimBase* result = nullptr;
    for (int32_t i = 0; i < GimMgrGetAreaCount(k); ++i) {
        CGimBase* c = GimMgrGetInArea(k, i);
        if (c == nullptr) continue;
        const int32_t d = c->GetHideSeq();
        if (d <= s) continue;
        if (d == s + 1) {
            // The neighbour continues with its own walk, so nearness is then measured from it and
            // not from this place. The number rises with each hand-over, which ends the recursion.
            if (!c->IsActive()) return c->GetNextHide(1);
            if (skipNear != 0 && IsActive() && StandsNear(this, c)) return c->GetNextHide(1);
            return c;
        }
        // An inactive place does not narrow the search.
        if (d < bound && c->IsActive()) {
            // The comparison is strict, so of two places with the same number the first listed
            // wins. Number 64 fails it and is reached only as the direct neighbour of 63.
            bound = d;
            result = c;
        }
    }
    if (result == nullptr) return nullptr;
    if (result->GetHideSeq() == 0) {
        PlDebugPrintf("INVALID HIDEGIMMICK ID");
        return nullptr;
    }
    return result;
}

CGimBase* CGimHideBase::WalkPrev(int32_t skipNear, int32_t lowest) const {
    const int32_t s = GetHideSeq();
    const int32_t k = GetAreaNo();
    if (s <= lowest || GimMgrGetAreaCount(k) == 0) return nullptr;
    // Starts one below the lowest number so that the lowest itself can still win.
    int32_t bound = lowest - 1;
    CGimBase* result = nullptr;
    for (int32_t i = 0; i < GimMgrGetAreaCount(k); ++i) {
        CGimBase* c = GimMgrGetInArea(k, i);
        if (c == nullptr) continue;
        const int32_t d = c->GetHideSeq();
        if (d >= s || d < lowest) continue;
        if (d == s - 1) {
            // Here the number falls with each hand-over, until a walk stops at its lowest number.
            if (!c->IsActive()) return c->GetPrevHide(1);
            if (skipNear != 0 && IsActive() && StandsNear(this, c)) return c->GetPrevHide(1);
            return c;
        }
        if (d > bound && c->IsActive()) {
            bound = d;
            result = c;
        }
    }
    return result;
}
