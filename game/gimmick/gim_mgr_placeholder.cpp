// Placeholder for the gimmick manager.
#include "game/gimmick/gim_mgr_placeholder.h"

#include <algorithm>
#include <cfloat>
#include <initializer_list>
#include <vector>

namespace {

std::vector<CGimBase*>& Registered() {
    static std::vector<CGimBase*> list;
    return list;
}

struct SideVectors {
    QvVector4 v[2];
    bool present[2];
};
SideVectors g_side{};

bool InList(int32_t type, std::initializer_list<int32_t> set) {
    return std::find(set.begin(), set.end(), type) != set.end();
}

}  // namespace

CGimBase::CGimBase(int32_t area, int32_t hideSeq, int32_t hideType, const QvVector4& position,
                   const QvVector4& direction)
    : m_area(area), m_hideSeq(hideSeq), m_hideType(hideType), m_position(position),
      m_direction(direction), m_second(position) {
    Registered().push_back(this);
}

CGimBase::~CGimBase() {
    std::vector<CGimBase*>& list = Registered();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

CGimBase* CGimBase::Neighbour(int32_t step) const {
    for (int32_t seq = m_hideSeq + step, n = 0; n < 64; seq += step, ++n) {
        CGimBase* g = GimMgrFindInArea(m_area, seq);
        if (g == nullptr) return nullptr;
        if (g->IsActive()) return g;
    }
    return nullptr;
}

CGimBase* CGimBase::GetNextHide(int) const { return Neighbour(1); }
CGimBase* CGimBase::GetPrevHide(int) const { return Neighbour(-1); }

CGimCrane::CGimCrane(const QvVector4& position) : CGimBase(0, -1, 25, position, position) {
    m_type = 10;
}

CGimBase* GimMgrFindInArea(int32_t area, int32_t seq) {
    for (CGimBase* g : Registered()) {
        if (g->GetAreaNo() == area && g->GetHideSeq() == seq) return g;
    }
    return nullptr;
}

CGimBase* GimMgrFindById(int32_t id) {
    for (CGimBase* g : Registered()) {
        if (g->GetHideSeq() == id) return g;
    }
    return nullptr;
}

CGimBase* GimMgrFindNearest(int32_t area, const QvVector4* point) {
    CGimBase* best = nullptr;
    float bestDistance = FLT_MAX;
    for (CGimBase* g : Registered()) {
        if (g->GetAreaNo() != area || !g->IsActive()) continue;
        const QvVector4* p = g->GetPosition();
        const float dx = p->x - point->x, dy = p->y - point->y, dz = p->z - point->z;
        const float d = dx * dx + dy * dy + dz * dz;
        if (d < bestDistance) {
            bestDistance = d;
            best = g;
        }
    }
    return best;
}

CGimBase* GimMgrFindByType(int32_t type) {
    for (CGimBase* g : Registered()) {
        if (g->GetType() == type) return g;
    }
    return nullptr;
}

int32_t GimMgrGetKindCount(int32_t area) {
    return static_cast<int32_t>(std::count_if(Registered().begin(), Registered().end(),
                                              [area](CGimBase* g) { return g->GetAreaNo() == area; }));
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

const QvVector4* GimMgrGetPlayer1Vector() { return g_side.present[0] ? &g_side.v[0] : nullptr; }

const QvVector4* GimMgrGetPlayer2Vector() { return g_side.present[1] ? &g_side.v[1] : nullptr; }

void GimMgrSetPlaceholderSideVectors(const QvVector4* first, const QvVector4* second) {
    g_side.present[0] = first != nullptr;
    g_side.present[1] = second != nullptr;
    if (first != nullptr) g_side.v[0] = *first;
    if (second != nullptr) g_side.v[1] = *second;
}

// ---- The camera states' focus word ------------------------------------------

namespace {

int32_t g_focus = 0;

}  // namespace

void GimMgrSetFocus(int32_t value) { g_focus = value; }
int32_t GimMgrGetPlaceholderFocus() { return g_focus; }

CGimBase* GimMgrGetInKind(int32_t area, int32_t i) {
    for (CGimBase* g : Registered()) {
        if (g->GetAreaNo() == area && i-- == 0) return g;
    }
    return nullptr;
}

CGimBase* GimMgrGetAt(int32_t i) {
    const std::vector<CGimBase*>& list = Registered();
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : nullptr;
}

int32_t GimMgrIndexOf(const CGimBase* gimmick) {
    const std::vector<CGimBase*>& list = Registered();
    const auto it = std::find(list.begin(), list.end(), gimmick);
    return it != list.end() ? static_cast<int32_t>(it - list.begin()) : -1;
}

// ---- Background control --------------------------------------------------------------

int32_t GimMgrGetCount() { return int32_t(Registered().size()); }

void GimMgrClearLists() { Registered().clear(); }

CGimSignPart::CGimSignPart(const QvVector4& position) : CGimBase(0, -1, 25, position, position) {
    m_type = kKind;
}

CGimBgGate* CGimBgGate::Create(MlTask* parent, const Record& record, int32_t flag) {
    return new CGimBgGate(parent, record, flag);
}

// ---- Placed gimmicks ------------------------------------------------------------

namespace {

std::vector<CEntity*>& PlacedGimmicks() {
    static std::vector<CEntity*> list;
    return list;
}

}  // namespace

void CGimmickMgr::Register(CEntity* gimmick) {
    std::vector<CEntity*>& list = PlacedGimmicks();
    if (gimmick != nullptr && std::find(list.begin(), list.end(), gimmick) == list.end())
        list.push_back(gimmick);
}

void CGimmickMgr::Unregister(const MlTask* gimmick) {
    std::vector<CEntity*>& list = PlacedGimmicks();
    list.erase(std::remove(list.begin(), list.end(), gimmick), list.end());
}

int32_t GimMgrGetPlacedCount() { return int32_t(PlacedGimmicks().size()); }

CEntity* GimMgrGetPlaced(int32_t i) {
    const std::vector<CEntity*>& list = PlacedGimmicks();
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : nullptr;
}

int GimMgrAllReady() { return 1; }

// ---- The computer player's pick and the notice machine's query -----------------

bool CGimBase::IsWeakCover() const {
    if (!InList(m_type, {1, 2, 12, 20, 24})) return false;
    return m_state == 2 || (GetHp() >= 1 && GetHp() <= 30);
}

CGimBase* GimMgrFindByCollider(int32_t owner) {
    for (CGimBase* g : Registered()) {
        if (g->OwnsCollider(owner)) return g;
    }
    return nullptr;
}
