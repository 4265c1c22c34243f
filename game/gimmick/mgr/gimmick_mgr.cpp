// The gimmick manager: lifetime, registration, creation by type and the
// two per-frame passes.
#include "game/gimmick/mgr/gimmick_mgr.h"

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/drum/gim_drum.h"
#include "game/gimmick/rock_wall/gim_rock_wall.h"
#include "game/gimmick/wooden_box/gim_wooden_box.h"
#include "game/gimmick/valve/gim_vulve.h"
#include "game/gimmick/valve/gim_vulve_pipe.h"

namespace {

// Owns the registry of gimmicks and the pointer through which the rest of the game reaches it.
// Register fills list 0 and, for hiding places, an area list; MainPost and FinishPost then walk
// list 0 each frame. Breaking takes two marks: a request on the gimmick itself and g_breakFlag,
// without which FinishPost does not look at the list.
CGimmickMgr* g_gimMgr = nullptr;
int32_t g_breakFlag = 0;

}  // namespace

CGimmickMgr::CGimmickMgr(MlTask* parent) : ApTask(parent) {
    // The constructor publishes the object itself, which is why GimMgrCreate can drop the result
    // of new.
    g_gimMgr = this;
    ComputeSideVectors();
}

CGimmickMgr::~CGimmickMgr() {
    if (m_lists[0].GetCount() != 0)
        for (CGimList& list : m_lists) list.Clear();
    // From here on the free functions find no manager, so a late GimMgrForget does nothing. The
    // comparison keeps another manager's pointer intact.
    if (g_gimMgr == this) g_gimMgr = nullptr;
}

CGimmickMgr* GimMgrCreate(MlTask* parent) {
    if (g_gimMgr == nullptr) new CGimmickMgr(parent);
    if (g_gimMgr != nullptr) g_gimMgr->ComputeSideVectors();
    return g_gimMgr;
}

CGimmickMgr* GimMgrGet() { return g_gimMgr; }

void GimMgrClear() {
    if (g_gimMgr == nullptr) return;
    for (int32_t k = 0; k < GIM_MGR_LISTS; ++k) g_gimMgr->GetList(k).Clear();
}

void GimMgrForget(const CGimBase* gimmick) {
    if (g_gimMgr == nullptr) return;
    for (int32_t k = 0; k < GIM_MGR_LISTS; ++k) {
        // Repeats until Remove finds nothing, because Append does not refuse duplicates and a
        // single left-over entry would point to a deleted gimmick.
        while (g_gimMgr->GetList(k).Remove(gimmick)) {
        }
    }
}

void CGimmickMgr::Register(CGimBase* gimmick) {
    if (g_gimMgr == nullptr || gimmick == nullptr) return;
    if (!g_gimMgr->m_lists[0].Append(gimmick)) return;
    // Tested only now, at registration: a gimmick that becomes active or gets its sequence number
    // later is not added to an area list by this.
    if (!gimmick->IsActive() || gimmick->GetHideSeq() == 0) return;
    const int32_t area = gimmick->GetAreaNo();
    if (area >= 1 && area <= 3) g_gimMgr->m_lists[area].Append(gimmick);
}

CGimBase* CGimmickMgr::CreateByType(int32_t type) {
    if (g_gimMgr == nullptr) return nullptr;
    CGimBase* gimmick = nullptr;
    switch (type) {
    case GIM_TYPE_BASE:
        gimmick = new CGimBase(g_gimMgr);
        break;
    case GIM_TYPE_ROCK_WALL:
        gimmick = new CGimRockWall(g_gimMgr);
        break;
    // Creation numbers, not type ids: 2 drum, 3 valve, 4 valve pipe, 5 crate (type id 6).
    case 2:
        gimmick = new CGimDrum(g_gimMgr);
        break;
    case 3:
        gimmick = new CGimVulve(g_gimMgr);
        break;
    case 4:
        gimmick = new CGimVulvePipe(g_gimMgr);
        break;
    case 5:
        gimmick = new CGimWoodenBox(g_gimMgr);
        break;
    default:
        return nullptr;
    }
    if (gimmick != nullptr) Register(gimmick);
    return gimmick;
}

void CGimmickMgr::MainPost() {
    if (m_seeThroughOn == 0) return;
    CGimList& all = m_lists[0];
    for (int32_t i = 0; i < all.GetCount(); ++i) all.GetAt(i)->UpdateSeeThrough();
}

void CGimmickMgr::FinishPost() {
    if (g_breakFlag == 0) return;
    // Lowered before the walk, so a flag raised while the walk runs is kept for the next pass.
    g_breakFlag = 0;
    CGimList& all = m_lists[0];
    for (int32_t i = 0; i < all.GetCount();) {
        CGimBase* p = all.GetAt(i);
        if (p->IsBreakRequested() == 0) {
            ++i;
            continue;
        }
        // The broken gimmick itself leaves its area list.
        const int32_t area = p->GetAreaNo();
        // Done before Kill, while the gimmick can still be used.
        if (area >= 1 && area <= 3) m_lists[area].Remove(p);
        // A gimmick that keeps its task leaves the lists but is not killed here.
        if (p->KeepsTask() == 0) p->Kill();
        // The entry that moves into this place is examined next.
        all.RemoveAt(i);
    }
}

void GimMgrSetBreakFlag() { g_breakFlag = 1; }
void GimMgrClearBreakFlag() { g_breakFlag = 0; }
int32_t GimMgrGetBreakFlag() { return g_breakFlag; }
