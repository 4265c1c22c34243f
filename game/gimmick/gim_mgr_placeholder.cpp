// Placeholder for the gimmick classes.
#include "game/gimmick/gim_mgr_placeholder.h"

#include <algorithm>
#include <cfloat>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

bool InList(int32_t type, std::initializer_list<int32_t> set) {
    return std::find(set.begin(), set.end(), type) != set.end();
}

// The manager the stand-ins made for themselves, deleted with the last one.
CGimmickMgr* g_standInMgr = nullptr;
int32_t g_standIns = 0;

}  // namespace

CGimHideStandIn::CGimHideStandIn(int32_t area, int32_t hideSeq, int32_t hideType, const QvVector4& position,
                                 const QvVector4& direction)
    : CGimBase(nullptr), m_area(area), m_hideSeq(hideSeq), m_hideType(hideType), m_direction(direction),
      m_second(position) {
    m_pos = position;
    SetActive(1);
    if (GimMgrGet() == nullptr) g_standInMgr = GimMgrCreate(nullptr);
    ++g_standIns;
    CGimmickMgr::Register(this);
    // Tests number their chains from 0: sequence 0 is listed in its area too.
    if (hideSeq == 0 && area >= 1 && area <= 3 && GimMgrGet() != nullptr) GimMgrGet()->GetList(area).Append(this);
}

CGimHideStandIn::~CGimHideStandIn() {
    if (CGimmickMgr* mgr = GimMgrGet()) {
        for (int32_t k = 0; k < GIM_MGR_LISTS; ++k) mgr->GetList(k).Remove(this);
    }
    if (--g_standIns == 0 && g_standInMgr != nullptr) {
        if (GimMgrGet() == g_standInMgr) delete g_standInMgr;
        g_standInMgr = nullptr;
    }
}

CGimBase* CGimHideStandIn::Neighbour(int32_t step) const {
    for (int32_t seq = m_hideSeq + step, n = 0; n < 64; seq += step, ++n) {
        CGimBase* g = GimMgrFindInArea(m_area, seq);
        if (g == nullptr) return nullptr;
        if (g->IsActive()) return g;
    }
    return nullptr;
}

CGimBase* CGimHideStandIn::GetNextHide(int32_t) const { return Neighbour(1); }
CGimBase* CGimHideStandIn::GetPrevHide(int32_t) const { return Neighbour(-1); }

CGimCrane::CGimCrane(const QvVector4& position) : CGimHideStandIn(0, -1, 25, position, position) {
    m_type = 10;
}

int32_t GimMgrIndexOf(const CGimBase* gimmick) {
    for (int32_t i = 0, n = GimMgrGetCount(); i < n; ++i)
        if (GimMgrGetAt(i) == gimmick) return i;
    return -1;
}

bool GimHideTypeInSetA(int32_t t) { return InList(t, {0, 2, 5, 6, 7, 8, 19, 23}); }
bool GimHideTypeInSetB(int32_t t) {
    return InList(t, {1, 3, 4, 9, 10, 11, 12, 15, 16, 17, 18, 20, 21, 22, 24});
}
bool GimHideTypeInSetC(int32_t t) { return InList(t, {2, 3, 7, 8, 9, 10, 19, 21, 22}); }
bool GimHideTypeInSetD(int32_t t) { return t >= 0 && t <= 25 && t != 19 && t != 24; }
bool GimHideTypeInSetE(int32_t t) { return InList(t, {0, 4, 5, 6, 11, 12, 23, 25}); }
bool GimHideTypeInSetF(int32_t t) { return InList(t, {6, 8, 10, 12, 22}); }
bool GimHideTypeInSetG(int32_t t) { return InList(t, {5, 7, 9, 11, 21}); }
bool GimHideTypeInSetH(int32_t t) { return InList(t, {1, 18, 19, 21, 22, 23}); }

// ---- Background control ----------------------------------------------------

CGimSignPart::CGimSignPart(const QvVector4& position) : CGimHideStandIn(0, -1, 25, position, position) {
    m_type = kKind;
}

CGimBgGate* CGimBgGate::Create(MlTask* parent, const Record& record, int32_t flag) {
    return new CGimBgGate(parent, record, flag);
}

// ---- The enemy crowd's counts (HUD kill counter) ------------------------------

CGimEnemys::CGimEnemys(const QvVector4& position) : CGimHideStandIn(0, -1, 0, position, position) { m_type = 9; }

void CGimEnemys::GetCounts(int32_t* kills, int32_t* limit) const {
    if (kills != nullptr) *kills = m_kills;
    if (limit != nullptr) *limit = m_limit;
}

// ---- Zoom controllers: a gimmick's zoom object ------------------------------

namespace {
std::vector<std::pair<const CGimBase*, void*>>& GimZoomObjects() {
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

void GimMgrSetPlaceholderZoomObject(const CGimBase* gimmick, void* object) {
    auto& objects = GimZoomObjects();
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (it->first == gimmick) {
            objects.erase(it);
            break;
        }
    }
    if (object != nullptr) objects.emplace_back(gimmick, object);
}

// ---- The stage start ----------------------------------------------------------

void GimMgrPrepareAll() {}
