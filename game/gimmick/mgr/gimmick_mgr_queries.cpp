// The gimmick manager's searches and stage-wide settings.
#include <cfloat>
#include <cmath>

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"

namespace {

// Answers lookups over the manager's lists and reads or writes its public settings. The searches
// go through List, which yields null for a missing manager or a bad list number, so each caller
// falls back to 0, null or -1. FindFirst and ForEach serve the functions that walk list 0, and
// WithMgr serves the setters. The pointers handed out are not owned by the caller.
CGimList* List(int32_t k) {
    CGimmickMgr* mgr = GimMgrGet();
    return mgr != nullptr && k >= 0 && k < GIM_MGR_LISTS ? &mgr->GetList(k) : nullptr;
}

// The first entry of list 0 the test accepts.
template <class Test>
CGimBase* FindFirst(Test test) {
    // Registration order decides between several matches: the earliest registered gimmick wins.
    const CGimList* all = List(0);
    for (int32_t i = 0; all != nullptr && i < all->GetCount(); ++i)
        if (test(all->GetAt(i))) return all->GetAt(i);
    return nullptr;
}

// Every registered gimmick in order.
template <class Action>
void ForEach(Action action) {
    // The count is read again on each step. An action that removes its own gimmick would therefore
    // not run past the end, but the entry moving into the gap would be skipped.
    const CGimList* all = List(0);
    for (int32_t i = 0; all != nullptr && i < all->GetCount(); ++i) action(all->GetAt(i));
}

float Distance(const QvVector4* a, const QvVector4* b) {
    const float dx = a->x - b->x, dy = a->y - b->y, dz = a->z - b->z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

int32_t GimMgrGetCount() { return List(0) != nullptr ? List(0)->GetCount() : 0; }

CGimBase* GimMgrGetAt(int32_t i) { return List(0) != nullptr ? List(0)->GetAt(i) : nullptr; }

// The index is good only until a removal: entries behind a removed gimmick move down by one, so 5
// becomes 4.
int32_t GimMgrIndexOf(const CGimBase* gimmick) {
    for (int32_t i = 0, n = GimMgrGetCount(); i < n; ++i)
        if (GimMgrGetAt(i) == gimmick) return i;
    return -1;
}

// List 0 is refused here, although List itself accepts it; a k of 0 gives 0 and not the full
// count.
int32_t GimMgrGetAreaCount(int32_t k) { return k >= 1 && List(k) != nullptr ? List(k)->GetCount() : 0; }

CGimBase* GimMgrGetInArea(int32_t k, int32_t i) { return k >= 1 && List(k) != nullptr ? List(k)->GetAt(i) : nullptr; }

CGimBase* GimMgrFindInArea(int32_t k, int32_t seq) {
    const CGimList* list = List(k);
    for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i)
        if (list->GetAt(i)->GetHideSeq() == seq) return list->GetAt(i);
    return nullptr;
}

CGimBase* GimMgrFindNearest(int32_t k, const QvVector4* point) {
    const CGimList* list = k >= 1 ? List(k) : nullptr;
    if (list == nullptr || point == nullptr) return nullptr;
    CGimBase* best = nullptr;
    float bestDistance = FLT_MAX;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        CGimBase* g = list->GetAt(i);
        if (!g->IsActive()) continue;
        const float d = Distance(g->GetBasePos(), point);
        // The strict comparison keeps the earlier entry on a tie. With distances 8, 5, 5 the
        // second entry is returned. If no entry is active, best stays null.
        if (d < bestDistance) {
            bestDistance = d;
            best = g;
        }
    }
    return best;
}

CGimBase* GimMgrFindNextInArea(int32_t k, int32_t seq) {
    // The area list only finds the starting gimmick; the step itself follows that gimmick's own
    // link, so the result is not checked against list k.
    const CGimBase* g = GimMgrFindInArea(k, seq);
    return g != nullptr ? g->GetNextHide(1) : nullptr;
}

CGimBase* GimMgrFindPrevInArea(int32_t k, int32_t seq) {
    const CGimBase* g = GimMgrFindInArea(k, seq);
    return g != nullptr ? g->GetPrevHide(1) : nullptr;
}

// Compares type ids, which differ from CreateByType's creation numbers: a crate is created with 5
// but found with 6.
CGimBase* GimMgrFindByType(int32_t type) {
    return FindFirst([type](const CGimBase* g) { return g->GetType() == type; });
}

CGimBase* GimMgrFindByObjectId(int32_t id) {
    return FindFirst([id](const CGimBase* g) { return g->GetId() == id; });
}

CGimBase* GimMgrFindByCollider(int32_t owner) {
    return FindFirst([owner](const CGimBase* g) { return g->OwnsCollider(owner); });
}

int32_t GimMgrGetUnreachableBank() {
    const CGimBase* stuck = FindFirst([](const CGimBase* g) {
        // The test for a negative bank comes first, so the data bank is not asked about a gimmick
        // that awaits none.
        return g->IsReady() == 0 && g->GetAwaitedBank() >= 0 &&
               DataBank_IsUnreachable(g->GetAwaitedBank());
    });
    return stuck != nullptr ? stuck->GetAwaitedBank() : -1;
}

int GimMgrAreAllReady() {
    // Needed because FindFirst also answers null without a manager, which would otherwise count as
    // everything being ready.
    if (GimMgrGet() == nullptr) return 0;
    return FindFirst([](const CGimBase* g) { return g->IsReady() == 0; }) == nullptr ? 1 : 0;
}

// Points into the manager, so it is valid only as long as the manager lives, and its contents
// change when ComputeSideVectors runs again.
const QvVector4* GimMgrGetPlayer1Vector() { return GimMgrGet() != nullptr ? &GimMgrGet()->m_sideVec[0] : nullptr; }
const QvVector4* GimMgrGetPlayer2Vector() { return GimMgrGet() != nullptr ? &GimMgrGet()->m_sideVec[1] : nullptr; }

// ---- Settings ------------------------------------------------------------------

namespace {

// Runs the setter only when a manager exists; otherwise the value is dropped, not kept for a later
// manager.
template <class Set>
void WithMgr(Set set) {
    if (CGimmickMgr* mgr = GimMgrGet()) set(mgr);
}

}  // namespace

void GimMgrEnableDraw() { WithMgr([](CGimmickMgr* m) { m->m_drawOn = 1; }); }
void GimMgrDisableDraw() { WithMgr([](CGimmickMgr* m) { m->m_drawOn = 0; }); }
// Without a manager this is 0, so gimmicks that ask here before drawing are not drawn.
int32_t GimMgrIsDrawEnabled() { return GimMgrGet() != nullptr ? GimMgrGet()->m_drawOn : 0; }
// The value switches the see-through pass: MainPost returns at once while it is 0.
void GimMgrSetEnable(int32_t value) { WithMgr([value](CGimmickMgr* m) { m->m_seeThroughOn = value; }); }
int32_t GimMgrGetEnable() { return GimMgrGet() != nullptr ? GimMgrGet()->m_seeThroughOn : 0; }
void GimMgrSetFocus(int32_t value) { WithMgr([value](CGimmickMgr* m) { m->m_focus = value; }); }
int32_t GimMgrGetFocus() { return GimMgrGet() != nullptr ? GimMgrGet()->m_focus : 0; }
void GimMgrSetHitLock(int32_t value) { WithMgr([value](CGimmickMgr* m) { m->m_hitLock = value; }); }
int32_t GimMgrIsHitLocked() { return GimMgrGet() != nullptr ? GimMgrGet()->m_hitLock : 0; }
void GimMgrSetStageEnded(int32_t value) { WithMgr([value](CGimmickMgr* m) { m->m_stageEnded = value; }); }

void GimMgrMarkAll() {
    ForEach([](CGimBase* g) { g->SetVisible(1); });
}
void GimMgrPauseAll(int32_t value) {
    ForEach([value](CGimBase* g) { g->SetPause(value); });
}
void GimMgrStopAll() {
    ForEach([](CGimBase* g) { g->StopAction(); });
}

// Fixed answers from here down. This one is 1 even without a manager, since none is looked up.
int GimMgrCanDrawEffects() { return 1; }
int32_t GimMgrGetRollLimit() { return 0; }
int32_t GimMgrGetRollStep() { return 0; }
int32_t GimMgrIsTestBgOn() { return 0; }
int32_t GimMgrGetTestBgIndex() { return 0; }
