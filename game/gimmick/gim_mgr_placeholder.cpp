// Placeholder for the gimmick classes.
#include "game/gimmick/gim_mgr_placeholder.h"

#include <algorithm>
#include <cfloat>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// The manager the stand-ins made for themselves, deleted with the last one.
CGimmickMgr* g_standInMgr = nullptr;
int32_t g_standIns = 0;

}  // namespace

CGimHideStandIn::CGimHideStandIn(int32_t area, int32_t hideSeq, int32_t hideType, const QvVector4& position,
                                 const QvVector4& direction)
    : CGimHideBase(nullptr), m_area(area), m_hideSeq(hideSeq), m_direction(direction), m_second(position) {
    m_hideType = hideType;
    m_pos = position;
    SetActive(1);
    if (GimMgrGet() == nullptr) g_standInMgr = GimMgrCreate(nullptr);
    ++g_standIns;
    CGimmickMgr::Register(this);
    // Tests number their chains from 0: sequence 0 is listed in its area too.
    if (hideSeq == 0 && area >= 1 && area <= 3 && GimMgrGet() != nullptr) GimMgrGet()->GetList(area).Append(this);
}

// Leaves every list before the count is lowered, because the manager that owns the lists may be
// deleted a few lines further down.
CGimHideStandIn::~CGimHideStandIn() {
    if (CGimmickMgr* mgr = GimMgrGet()) {
        for (int32_t k = 0; k < GIM_MGR_LISTS; ++k) mgr->GetList(k).Remove(this);
    }
    if (--g_standIns == 0 && g_standInMgr != nullptr) {
        // Deletes the manager only while it is still the current one. If it was replaced or
        // already removed, the pointer is merely dropped.
        if (GimMgrGet() == g_standInMgr) delete g_standInMgr;
        g_standInMgr = nullptr;
    }
}

int32_t GimMgrIndexOf(const CGimBase* gimmick) {
    for (int32_t i = 0, n = GimMgrGetCount(); i < n; ++i)
        if (GimMgrGetAt(i) == gimmick) return i;
    return -1;
}

// ---- Background control ----------------------------------------------------

CGimBgGate* CGimBgGate::Create(MlTask* parent, const Record& record, int32_t flag) {
    return new CGimBgGate(parent, record, flag);
}

// ---- Zoom controllers: a gimmick's zoom object ------------------------------

namespace {
std::vector<std::pair<const CGimBase*, void*>>& GimZoomObjects() {
    // Built on first use, so the table is ready even for a call made during static initialisation.
    static std::vector<std::pair<const CGimBase*, void*>> objects;
    return objects;
}
}  // namespace

void* GimMgrGetZoomObject(const CGimBase* gimmick) {
    for (const auto& entry : GimZoomObjects()) {
        if (entry.first == gimmick) return entry.second;
    }
    return nullptr;
}

// The old entry is erased before a new one is added, which keeps at most one entry per gimmick.
// Null is never stored, so a null from the lookup means there is no entry.
void GimMgrSetPlaceholderZoomObject(const CGimBase* gimmick, void* object) {
    auto& objects = GimZoomObjects();
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (it->first == gimmick) {
            objects.erase(it);
            // The erase invalidates the iterator, so the loop must end here.
            break;
        }
    }
    if (object != nullptr) objects.emplace_back(gimmick, object);
}

// ---- The stage start ----------------------------------------------------------

void GimMgrPrepareAll() {}
