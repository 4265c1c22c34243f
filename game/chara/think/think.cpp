// Row choice, filling, interrupts, recovery and expansion.
#include "game/chara/think/think.h"

#include <new>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/controller/controller.h"
#include "game/chara/cpu/cpu_controller.h"
#include "game/chara/think/think_rank.h"
#include "game/chara/think/think_tables.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/base/gim_base.h"
#include "graphics/lib/math/qv_random.h"

using namespace ZpAction;

namespace {

// Equal to a table weight of 1000, since FillCandidates multiplies table weights by 100.
constexpr int32_t kRecoveryWeight = 100000;

int32_t Coin() { return static_cast<int32_t>(qvRandomInt(2)); }

// The acts for which Expand looks for a near gimmick on either side before it picks a mode at
// random.
bool IsMoveAttackAct(int32_t act) {
    return act == ACT_MOVE_DEFENSE || act == ACT_MOVE_ATTACK_SHOT_ENEMY || act == ACT_MOVE_ATTACK_SHOT_GIMMICK ||
           act == ACT_JUMP_DEFENSE || act == ACT_JUMP_ATTACK;
}

int32_t RegistryIndex(const CGimBase* gimmick) { return gimmick != nullptr ? GimMgrIndexOf(gimmick) : -1; }

}  // namespace

bool ThinkCandidateList::Add(const ThinkTemplate* templates, int32_t n, int32_t weight) {
    if (count >= kMax) return false;
    ThinkCandidate& c = items[count++];
    // The count is held to 0 .. kMaxTemplates and extra templates are dropped. They are copied, so
    // the caller may pass a local one, as AddRecoveryCandidates does.
    c.count = n < ThinkCandidate::kMaxTemplates ? (n > 0 ? n : 0) : ThinkCandidate::kMaxTemplates;
    for (int32_t i = 0; i < c.count; ++i) c.templates[i] = templates[i];
    c.weight = weight;
    return true;
}

CThinkBase* CThinkBase::Create(CController* cpu, const ThinkSelector& selector) {
    // Kind 1 needs no table, so it leaves before the lookup. For the others the scene code alone
    // picks the table: -1 takes the versus table by character type, any other value a scene table
    // by slot. Without an owner, 0 stands in for type or slot. The result is null when allocation
    // fails.
    if (selector.thinkKind == 1) return new (std::nothrow) CThinkExternal(cpu);
    const CZp* own = cpu != nullptr ? cpu->GetOwner() : nullptr;
    const ThinkTable* table =
        selector.sceneCode == -1 ? ThinkTables::Versus(own != nullptr ? own->GetCharaType() : 0)
                                 : ThinkTables::Scene(own != nullptr ? own->GetCharaSlot() : 0, selector.sceneCode);
    if (selector.thinkKind == 2) return new (std::nothrow) CThinkScene(cpu, table);
    return new (std::nothrow) CThinkStandard(cpu, table);
}

CZp* CThinkBase::Own() const { return m_cpu != nullptr ? m_cpu->GetOwner() : nullptr; }
CZp* CThinkBase::Rival() const { return m_cpu != nullptr ? m_cpu->GetRival() : nullptr; }

// Life, seconds and gimmick conditions are upper limits that include the value: 30 holds at 30 but
// not at 31. Stage and rival type must match exactly, and an unknown condition does not hold.
bool CThinkBase::RowHolds(const ThinkRow& row) const {
    const ThinkSituation& s = m_situation;
    switch (row.condition) {
        case THINK_ROW_ALWAYS: return true;
        case THINK_ROW_OWN_LIFE: return s.ownLife <= row.value;
        case THINK_ROW_OTHER_LIFE: return s.otherLife <= row.value;
        case THINK_ROW_SECONDS: return s.seconds <= row.value;
        case THINK_ROW_GIMMICKS: return s.liveGimmicks <= row.value;
        case THINK_ROW_STAGE: return s.stage == row.value;
        case THINK_ROW_RIVAL_TYPE: return s.rivalType == row.value;
        default: return false;
    }
}

bool CThinkBase::EntryHolds(const ThinkEntry& entry) const {
    if (entry.condition == THINK_ENTRY_ALWAYS) return true;
    if (entry.condition != THINK_ENTRY_SLOT0_FLAG && entry.condition != THINK_ENTRY_SLOT1_FLAG) return false;
    // The range check keeps the shift below valid; flag 3 tests bit 3 of the word. The words
    // belong to player characters 0 and 1, not to own and rival.
    if (entry.flag < 0 || entry.flag >= THINK_FLAGS) return false;
    return (m_flags[entry.condition == THINK_ENTRY_SLOT0_FLAG ? 0 : 1] >> entry.flag) & 1u;
}

// Takes a fresh view of the fight, then picks the row. It must run before FillCandidates, which
// relies on the row and the flags stored here.
int CThinkBase::Evaluate() {
    const CZp* own = Own();
    m_situation = ThinkSense::Situation(own, Rival());
    m_flags[0] = ThinkSense::Flags(CCharaMgr::GetPlayerChara(0));
    m_flags[1] = ThinkSense::Flags(CCharaMgr::GetPlayerChara(1));
    int32_t chosen = -1;
    for (int32_t i = 0; m_table != nullptr && i < m_table->rowCount; ++i) {
        const ThinkRow& row = m_table->rows[i];
        // Only a higher priority replaces the choice, so the earlier row wins a tie: priorities 1,
        // 3, 3 choose index 1. The choice stays -1 when no row holds.
        if (RowHolds(row) && (chosen < 0 || row.priority > m_table->rows[chosen].priority)) chosen = i;
    }
    m_rowChanged = chosen != m_row ? 1 : 0;
    m_row = chosen;
    return m_rowChanged;
}

void CThinkBase::FillCandidates(ThinkCandidateList* list) {
    if (m_table == nullptr || m_row < 0 || m_row >= m_table->rowCount) return;
    const ThinkRow& row = m_table->rows[m_row];
    const int32_t rank = ThinkRank::Current();
    for (int32_t i = 0; i < row.entryCount; ++i) {
        const ThinkEntry& entry = row.entries[i];
        // A weight of 0 switches the entry off for the current rank.
        if (!EntryHolds(entry) || entry.weights[rank] == 0) continue;
        if (!list->Add(entry.templates, entry.templateCount, entry.weights[rank] * 100)) return;
    }
}

// The three states are tested independently, so a character in several of them gets several
// candidates.
void CThinkBase::AddRecoveryCandidates(ThinkCandidateList* list) {
    const CZp* own = Own();
    if (own == nullptr) return;
    if (own->IsDown()) {
        const ThinkTemplate standUp{ACT_STANDUP, 0, 0, 0, 0, 0, 0};
        list->Add(&standUp, 1, kRecoveryWeight);
    }
    if (own->IsVanishing()) {
        const ThinkTemplate recover{ACT_RECOVER, Coin(), 0, 0, 0, 0, 0};
        list->Add(&recover, 1, kRecoveryWeight);
    }
    if (own->IsDamaged()) {
        const ThinkTemplate recover{ACT_RECOVER, 2, 0, 0, 0, 0, 0};
        list->Add(&recover, 1, kRecoveryWeight);
    }
}

bool CThinkBase::Triggered(const CZp* own) const {
    return own->IsDown() || own->IsVanishing() || own->GetActionState() == GoOffSmall || own->IsDamaged();
}

// Unlike the base test, damage alone does not start the countdown in a scene.
bool CThinkScene::Triggered(const CZp* own) const {
    return own->IsDown() || own->IsVanishing() || own->GetActionState() == GoOffSmall;
}

// The first triggered call only draws a delay and arms; each later call counts down without
// testing the trigger again. A delay of 3 answers 1 on the third call after arming, a delay of 0
// or 1 on the first.
int CThinkBase::CheckInterrupt() {
    if (m_armed == 0) {
        const CZp* own = Own();
        if (own == nullptr || !Triggered(own)) return 0;
        const int32_t rank = ThinkRank::Current();
        const int32_t low = ThinkRank::DelayMin(rank), high = ThinkRank::DelayMax(rank);
        // The random part is used only when high exceeds low, so the unsigned difference cannot
        // wrap or be 0.
        m_countdown = high > low ? low + static_cast<int32_t>(qvRandomInt(uint32_t(high - low))) : low;
        m_armed = 1;
        return 0;
    }
    if (--m_countdown > 0) return 0;
    m_countdown = 0;
    m_armed = 0;
    return 1;
}

// Turns a template into a concrete act. Random picks, positions and rank are read at this moment,
// so the same template can give different records.
void CThinkBase::Expand(const ThinkTemplate& t, ThinkActRecord* out) const {
    const CZp* own = Own();
    const CZp* rival = Rival();
    *out = ThinkActRecord{};
    out->act = t.act;

    if (t.moveCode == 1) {
        out->mode = 1;
    } else if (t.moveCode == 2) {
        if (IsMoveAttackAct(t.act) && own != nullptr) {
            // Nothing near for 0 gives mode 1, even if 1 has nothing either; nothing near for 1
            // alone gives 0; with both present a coin decides.
            out->mode = own->FindNearGimmick(0) == nullptr ? 1 : own->FindNearGimmick(1) == nullptr ? 0 : Coin();
        } else {
            out->mode = Coin();
        }
    } else if (t.moveCode >= 3) {
        const int32_t value = own != nullptr ? own->GetBaseId() : 0;
        // Compares the own base id with moveCode - 3. For code 5 the goal is 2: base 1 gives mode
        // 0, base 2 gives 2 and base 3 gives 1.
        out->mode = value < t.moveCode - 3 ? 0 : value == t.moveCode - 3 ? 2 : 1;
    }
    out->destination = t.moveCode >= 4 ? t.moveCode - 3 : 0;

    // Codes 3 and 4 choose between two neighbouring parts, 3 or 4 and 7 or 8; codes without a
    // case, such as 2, take part 11.
    switch (t.targetCode) {
        case 0: out->part = 1 + static_cast<int32_t>(qvRandomInt(14)); break;
        case 1: out->part = 2; break;
        case 3: out->part = 3 + Coin(); break;
        case 4: out->part = 7 + Coin(); break;
        default: out->part = 11; break;
    }

    const int32_t area = rival != nullptr ? rival->GetAreaNo() : -1;
    if (t.targetCode == 6) {
        // Without a rival the area is -1 and the count 0, so no random index is drawn from an
        // empty area.
        const int32_t count = area >= 0 ? GimMgrGetAreaCount(area) : 0;
        out->gimmick = count > 0 ? RegistryIndex(GimMgrGetInArea(area, int32_t(qvRandomInt(uint32_t(count))))) : -1;
    } else if (t.targetCode == 7 || t.targetCode == 8) {
        const CGimBase* base = rival != nullptr ? rival->GetBaseGimmick() : nullptr;
        out->gimmick = RegistryIndex(CCpuController::FindTargetGimmick(base));
    } else if (t.targetCode >= 9 && t.targetCode <= 14) {
        // Codes 9 to 14 become 1 to 6 for the search.
        out->gimmick = RegistryIndex(area >= 0 ? GimMgrFindInArea(area, t.targetCode - 8) : nullptr);
    } else {
        // The remaining codes take registry index 0 if it is filled, else -1.
        out->gimmick = GimMgrGetAt(0) != nullptr ? 0 : -1;
    }

    out->repeat = t.repeat;
    out->interval = t.interval;
    // The flag makes the wait depend on the current rank; otherwise the template's value is used
    // as it is.
    out->finalWait = (t.flags & THINK_WAIT_BY_RANK) ? ThinkRank::Wait(t.finalWait, ThinkRank::Current()) : t.finalWait;
    if (t.targetCode == 5) {
        out->aimOffset[0] = 10.0f;
        out->aimOffset[1] = 3.0f;
    } else if (t.targetCode == 8) {
        out->aimOffset[1] = 35.0f;
    }
    out->flags = t.flags;
}
