// The computer player's scheduler: candidates, the weighted choice, the act
// list, the low-action queue and the frame's input flags.
#include <cstring>

#include "game/chara/cpu/cpu_controller.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "graphics/lib/math/qv_random.h"

namespace {

constexpr int32_t kChoiceRange = 8;
constexpr int32_t kRivalPart = 7;
constexpr int32_t kRivalPartDrop = 32;

// Highest weight first: quicksort with the middle element as pivot.
void SortByWeight(const ThinkCandidateList& list, int32_t* order, int32_t low, int32_t high) {
    int32_t i = low, j = high;
    const int32_t pivot = list.items[order[(low + high) / 2]].weight;
    while (i <= j) {
        while (list.items[order[i]].weight > pivot) ++i;
        while (list.items[order[j]].weight < pivot) --j;
        if (i <= j) {
            const int32_t t = order[i];
            order[i++] = order[j];
            order[j--] = t;
        }
    }
    if (low < j) SortByWeight(list, order, low, j);
    if (i < high) SortByWeight(list, order, i, high);
}

}  // namespace

// Draws among the eight heaviest candidates in proportion to weight. With weights 60, 30 and 10
// and a draw of 75, the first leaves 15 and the second brings it below zero, so the second is
// chosen. A sum below 1 falls back to item 0.
int32_t CCpuController::ChooseCandidate(ThinkCandidateList* list) {
    int32_t order[ThinkCandidateList::kMax];
    for (int32_t i = 0; i < ThinkCandidateList::kMax; ++i) order[i] = i;
    SortByWeight(*list, order, 0, ThinkCandidateList::kMax - 1);
    list->count = 0;
    int32_t sum = 0;
    for (int32_t k = 0; k < kChoiceRange; ++k) sum += list->items[order[k]].weight;
    if (sum < 1) return 0;
    float draw = qvRandomFloat(100.0f);
    int32_t chosen = kChoiceRange;
    for (int32_t k = 0; k < kChoiceRange; ++k) {
        draw -= float(list->items[order[k]].weight) / float(sum) * 100.0f;
        if (draw < 0.0f) {
            chosen = k;
            break;
        }
    }
    const int32_t index = order[chosen];
    return index >= 0 && index < ThinkCandidateList::kMax ? index : 0;
}

// Both counters restart together with the empty ring, since they are only comparable while they
// count the same records. The act list and its read position are left alone; callers that want a
// new list reset those too.
void CCpuController::ResetActs() {
    m_actMode = -1;
    m_actionUid = m_finishUid = 0;
    m_ring.Clear();
    m_currentAct = ACT_NONE;
    m_actExec = 0;
    m_lowLoaded = false;
}

// Appends to the act list, so callers zero m_actCount first for a fresh one. Templates beyond
// kActs are dropped.
void CCpuController::Choose() {
    const int32_t index = ChooseCandidate(m_candidates.get());
    const ThinkCandidate& chosen = m_candidates->items[index];
    for (int32_t i = 0; i < chosen.count && m_actCount < kActs; ++i) {
        GetThink()->Expand(chosen.templates[i], &m_actList[m_actCount++]);
    }
}

void CCpuController::NextAct() {
    m_actMode = 0;
    m_repeat = 0;
    // An exhausted list leaves an empty record, whose destination of 0 also makes HoldMovePedal do
    // nothing.
    if (m_actRead >= m_actCount) {
        m_act = ThinkActRecord{};
        m_currentAct = ACT_NONE;
        return;
    }
    m_act = m_actList[m_actRead++];
    m_currentAct = m_act.act;
}

// The number advances only when the record was stored, so m_finishUid can catch up with it. The
// third record pushed after a reset has uid 2 and is done once m_finishUid is 3.
void CCpuController::Push(int32_t type, int32_t flags, int32_t p0, int32_t p1, int32_t p2,
                          int32_t p3, int32_t p4) {
    CpuLowAction low{type, 0, m_actionUid, 0.0f, 0, flags, {p0, p1, p2, p3, p4}};
    if (m_ring.Push(low)) ++m_actionUid;
}

void CCpuController::PushWait(float frames, int32_t flags) {
    CpuLowAction low{CPU_LOW_WAIT, 0, m_actionUid, frames, 0, flags, {}};
    if (m_ring.Push(low)) ++m_actionUid;
}

bool CCpuController::TakeLowAction() {
    m_lowLoaded = m_ring.Take(&m_low);
    return m_lowLoaded;
}

void CCpuController::ApplyInputFlags(const CpuLowAction& low) {
    if (low.flags & CPU_IN_KEEP_CURSOR) {
        m_current.x = m_previous.x;
        m_current.y = m_previous.y;
        m_current.onScreen = 1;
    }
    if (low.flags & CPU_IN_LEFT_EDGE) m_current.x = 0;
    if (low.flags & CPU_IN_RIGHT_EDGE) m_current.x = static_cast<int16_t>(m_width);
    if (low.flags & CPU_IN_RIVAL_PART7) {
        int32_t x = 0, y = 0;
        if (ProjectRivalPart(kRivalPart, nullptr, &x, &y)) SetCursor(x, y + kRivalPartDrop);
    }
    if (low.flags & CPU_IN_SPECIAL) m_current.specialHeld = 1;
}

void CCpuController::RunLowActions() {
    // Loading into an empty slot uses up the frame; the record first runs on the next one.
    if (!m_lowLoaded) {
        TakeLowAction();
        return;
    }
    ApplyInputFlags(m_low);
    // Copied before the handler runs, because TakeLowAction may replace m_low and the trigger hold
    // belongs to the record that just ran.
    const int32_t flags = m_low.flags;
    // A type outside the table runs as a wait.
    const LowHandler handler =
        kLowHandlers[m_low.type >= 0 && m_low.type < CPU_LOW_TYPES ? m_low.type : 0];
    if ((this->*handler)(&m_low) != 0) {
        m_low.phase = -1;
        ++m_finishUid;
        TakeLowAction();
    }
    if ((flags & CPU_IN_HOLD_TRIGGER) && (m_current.triggerPressed || m_current.triggerHeld)) {
        m_current.triggerHeld = 1;
    }
}

void CCpuController::HoldMovePedal() {
    if (m_act.destination == 0) return;
    const CGimBase* base = m_ownSense.base;
    if (base != nullptr && base->GetHideSeq() == m_act.destination) return;
    if (m_act.mode == 0 && m_ownSense.nearKind0) m_current.pedalAHeld = 1;
    if (m_act.mode == 1 && m_ownSense.nearKind1) m_current.pedalBHeld = 1;
}

// Handles one frame: interrupts first, then the act, then the low actions. The act handler runs
// before RunLowActions, so a record it pushes can be loaded in the same frame.
void CCpuController::Schedule() {
    CThinkBase* think = GetThink();
    ThinkCandidateList& candidates = *m_candidates;
    std::memset(&candidates, 0, sizeof candidates);
    // Item 0 is a fallback with weight 1, so there is something to choose even if no candidate
    // gets added.
    candidates.items[0].count = 1;
    candidates.items[0].weight = 1;
    candidates.count = 1;
    if (think->Evaluate() != 0) ResetActs();

    bool chosen = false;
    if (think->CheckInterrupt() != 0) {
        ResetActs();
        m_actRead = m_actCount = 0;
        think->AddRecoveryCandidates(&candidates);
        Choose();
        chosen = true;
    } else if (think->IsArmed() != 0 && m_currentAct != ACT_STANDUP &&
               m_currentAct != ACT_RECOVER) {
        ResetActs();
        m_actRead = m_actCount = 0;
        Choose();
        chosen = true;
    }
    if (m_actExec == 0) {
        if (!chosen && m_actRead >= m_actCount) {
            m_actRead = m_actCount = 0;
            think->FillCandidates(&candidates);
            Choose();
        }
        NextAct();
    }

    const int32_t act = m_currentAct;
    const ActHandler handler = act > ACT_NONE && act <= ACT_FINISH ? kActHandlers[act] : nullptr;
    // An act without a handler counts as finished, and the next frame moves on to the following
    // one.
    m_actExec = handler != nullptr ? (this->*handler)() : 0;

    RunLowActions();

    if (m_actExec != 0) {
        if (m_actFlag & 1) HoldMovePedal();
        m_idle = 0;
        return;
    }
    if (!m_lowLoaded) {
        // The first idle frame repeats the previous input; later idle frames leave m_current as it
        // is.
        if (m_idle == 0) m_current = m_previous;
        ++m_idle;
    } else {
        m_idle = 0;
    }
}
