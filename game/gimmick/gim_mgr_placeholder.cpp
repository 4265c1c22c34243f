// Placeholder for the gimmick manager.
#include "game/gimmick/gim_mgr_placeholder.h"

#include <algorithm>
#include <cfloat>
#include <initializer_list>
#include <utility>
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

// ---- The enemy crowd's counts (HUD kill counter) ------------------------------

CGimEnemys::CGimEnemys(const QvVector4& position) : CGimBase(0, -1, 0, position, position) { m_type = 9; }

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

// ---- The game main and the stage start --------------------------------------

namespace {
int32_t g_gimEnable = 1;
int32_t g_gimStageEnded = 0;
int32_t g_gimMarks = 0;
int32_t g_gimPrepares = 0;
}  // namespace

void GimMgrSetEnable(int32_t value) { g_gimEnable = value; }
int32_t GimMgrGetEnable() { return g_gimEnable; }
void GimMgrSetStageEnded(int32_t value) { g_gimStageEnded = value; }
int32_t GimMgrGetStageEnded() { return g_gimStageEnded; }
void GimMgrMarkAll() { ++g_gimMarks; }
void GimMgrPrepareAll() { ++g_gimPrepares; }
int32_t GimMgrGetPlaceholderMarkCount() { return g_gimMarks; }
int32_t GimMgrGetPlaceholderPrepareCount() { return g_gimPrepares; }

// ---- The game-play set-up ----------------------------------------------------------

#include "game/chara/player_sync/player_sync.h"

namespace {

// Stands in for the manager task: forgets itself when deleted.
class GimMgrStandInTask : public ApTask {
public:
    explicit GimMgrStandInTask(MlTask* parent) : ApTask(parent) { s_task = this; }
    ~GimMgrStandInTask() override {
        if (s_task == this) s_task = nullptr;
    }
    static inline GimMgrStandInTask* s_task = nullptr;
};

// Rows 0..10 by stage: side 1's record, then side 2's.
constexpr int32_t kGimSideTable[11][2][5] = {
    {{7, 3, 0, 0, 0}, {7, 3, 0, 0, 0}}, {{7, 3, 0, 0, 0}, {7, 4, 0, 0, 0}}, {{7, 2, 0, 0, 0}, {7, 2, 0, 0, 0}},
    {{7, 3, 0, 0, 0}, {7, 3, 0, 0, 0}}, {{7, 2, 0, 0, 0}, {7, 4, 0, 0, 0}}, {{7, 2, 0, 0, 0}, {7, 2, 0, 0, 0}},
    {{7, 2, 0, 1, 1}, {7, 2, 0, 2, 2}}, {{7, 2, 0, 3, 3}, {7, 2, 0, 3, 3}}, {{7, 1, 0, 0, 0}, {7, 1, 0, 0, 0}},
    {{7, 1, 0, 0, 0}, {7, 1, 0, 0, 0}}, {{7, 1, 0, 0, 0}, {7, 1, 0, 0, 0}},
};

constexpr const char* kGimStageFirstNames[9] = {
    "stage_souko_01.mxe",  "pos_test_01.mxe", "stage_hongkong_01.mxe", "stage_desert_01.mxe", "stage_subway_01.mxe",
    "stage_ship_01.mxe", "stage_factory_01.mxe", "stage_japan_01.mxe", "stage_boss_01.mxe",
};

int32_t g_gimStageIndex = 0;
int32_t g_gimStageSelected = 0;

}  // namespace

MlTask* GimMgrCreate(MlTask* parent) {
    if (GimMgrStandInTask::s_task == nullptr) new GimMgrStandInTask(parent);
    return GimMgrStandInTask::s_task;
}

int GimMgrAreAllReady() { return GimMgrAllReady(); }

const int32_t* GimMgrGetSideRecord(int32_t side) {
    PlayerStatus status{};
    PlayerSync::GetStatus(&status, 0);
    const int32_t stage = static_cast<int8_t>(status.byte[8]);
    const int32_t row = stage >= 0 && stage < 11 ? stage : 0;
    return kGimSideTable[row][side == 1 ? 0 : 1];
}

int32_t GimMgrGetStageIndex() { return g_gimStageIndex; }
int32_t GimMgrIsStageSelected() { return g_gimStageSelected; }
const char* GimMgrGetStageFirstName() {
    return g_gimStageIndex >= 0 && g_gimStageIndex < 9 ? kGimStageFirstNames[g_gimStageIndex] : nullptr;
}
int32_t* GimMgrGetStageIndexPtr() { return &g_gimStageIndex; }
int32_t* GimMgrGetStageSelectedPtr() { return &g_gimStageSelected; }
