// The computer player: construction, the first-frame build, sensing and the
// think objects.
#include "game/chara/cpu/cpu_controller.h"

#include <new>

#include "framework/app/screen_mode.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/chara/think/think_tables.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/base/gim_base.h"

namespace {

constexpr int32_t kSearchBaseKind = 19;
constexpr float kTargetNear = 900.0f;  // squared

bool IsTargetKind(int32_t kind) {
    return kind == 1 || kind == 2 || kind == 12 || kind == 20 || kind == 24;
}

}  // namespace

// The candidate list is null when memory runs out; ReadInput tests for that before it schedules.
CCpuController::CCpuController(CZp* owner, const ThinkSelector& selector)
    : CController(owner),
      m_selector(selector),
      m_candidates(new (std::nothrow) ThinkCandidateList()) {}

CCpuController::~CCpuController() = default;

const ThinkTable* CCpuController::GetThinkTable(int32_t n) {
    // Numbers 0 to 11 map to list entries 9 to 20.
    return n >= 0 && n <= 11 ? ThinkTables::ListEntry(9 + n) : nullptr;
}

const ThinkTable* CCpuController::GetUseThinkTable(int32_t use, int32_t n) {
    return ThinkTables::UseEntry(use, n);
}

CGimBase* CCpuController::FindTargetGimmick(const CGimBase* base) {
    if (base == nullptr) return nullptr;
    if (base->GetType() == kSearchBaseKind) {
        const QvVector4& at = *base->GetPosition();
        for (int32_t i = 0, n = GimMgrGetCount(); i < n; ++i) {
            CGimBase* g = GimMgrGetAt(i);
            if (g == nullptr || !IsTargetKind(g->GetType())) continue;
            const QvVector4& p = *g->GetPosition();
            const float dx = p.x - at.x, dy = p.y - at.y, dz = p.z - at.z;
            // The first match in the manager's order wins, even if a later one is nearer. The
            // limit itself is outside: an offset of (18, 0, 24) gives exactly 900 and is passed
            // over, while (18, 0, 23) gives 853 and is taken.
            if (dx * dx + dy * dy + dz * dz < kTargetNear) return g;
        }
    }
    // Also reached when a base of kind 19 has no match near it, so a base that exists is never
    // answered with null.
    return const_cast<CGimBase*>(base);
}

// Takes ownership in either case: a refused index deletes the object, so the caller must not use
// the pointer afterwards. Index 0 is refused because Build fills it.
void CCpuController::SetThinkObject(int32_t index, CThinkBase* think) {
    if (index < 1 || index >= kThinkObjects) {
        delete think;
        return;
    }
    m_think[index].reset(think);
}

int CCpuController::SelectThink(int32_t index) {
    if (index < 0 || index >= kThinkObjects || m_think[index] == nullptr || index == m_thinkIndex)
        return 0;
    m_thinkIndex = index;
    ResetActs();
    // The remaining acts were chosen by the old think object, so they are dropped with it.
    m_actRead = m_actCount = 0;
    return 1;
}

// Goes by character slot, whereas GetRival of the base class goes by side.
CZp* CCpuController::Rival() const {
    if (m_owner == nullptr) return nullptr;
    return CCharaMgr::GetPlayerChara(m_owner->GetCharaSlot() == 0 ? 1 : 0);
}

void CCpuController::Build() {
    m_built = true;
    ResetActs();
    m_actFlag = m_repeat = 0;
    m_actRead = m_actCount = 0;
    m_giveUp = m_friendly = m_idle = 0;
    int32_t width = 640, height = 480;
    // If the size can't be had, the members keep their 640 by 480, and the cursor starts at (320,
    // 240).
    if (ScreenModeGetSize(&width, &height) != 0) {
        m_width = width;
        m_height = height;
    }
    m_cursorX = static_cast<int16_t>(m_width / 2);
    m_cursorY = static_cast<int16_t>(m_height / 2);
    m_think[0].reset(CThinkBase::Create(this, m_selector));
    m_thinkIndex = 0;
}

// The result is overwritten first, so a missing character leaves null pointers and target state -1
// instead of last frame's values.
void CCpuController::SenseOf(const CZp* chara, CpuSense* out) const {
    *out = CpuSense{nullptr, -1, nullptr, false, false, 0, 0};
    if (chara == nullptr) return;
    out->base = chara->GetBaseGimmick();
    out->target = FindTargetGimmick(out->base);
    if (out->target != nullptr) out->targetState = out->target->GetHp();
    out->nearKind0 = chara->FindNearGimmick(0) != nullptr;
    out->nearKind1 = chara->FindNearGimmick(1) != nullptr;
    out->life = LifeBullet::GetLife(chara->GetCharaSlot());
    out->bullets = LifeBullet::GetBullets(chara->GetCharaSlot());
}

void CCpuController::Sense() {
    SenseOf(m_owner, &m_ownSense);
    SenseOf(Rival(), &m_rivalSense);
}

void CCpuController::ReadInput() {
    if (m_owner == nullptr) return;
    // The first call does nothing but build. Its frame stays empty and is not stored as sent.
    if (!m_built) {
        Build();
        return;
    }
    if (m_owner->IsActive() == 0) return;
    // Sensing comes before the scheduler because acts such as ActBreakGimmick decide by these
    // values.
    Sense();
    if (GetThink() != nullptr && m_candidates != nullptr) Schedule();
    // Reached without a think object as well, in which case the frame stored is the empty one.
    if (m_owner->GetCharaSlot() == 1) PlayerSync::StoreSentInput(&m_current, 1);
}
