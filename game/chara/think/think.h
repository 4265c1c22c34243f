// The think layer of the computer player: it chooses the row of its think
// table that fits the situation, offers the row's weighted act lists, arms a
// reaction delay when its character is hit or knocked down, and makes act
// templates concrete. Kinds differ in their table and their triggers.
#pragma once

#include <cstdint>

#include "game/chara/think/think_sense.h"
#include "game/chara/think/think_selector.h"
#include "game/chara/think/think_table.h"

class CController;
class CZp;

class CThinkBase {
public:
    CThinkBase(CController* cpu, const ThinkTable* table) : m_cpu(cpu), m_table(table) {}
    virtual ~CThinkBase() = default;
    CThinkBase(const CThinkBase&) = delete;
    CThinkBase& operator=(const CThinkBase&) = delete;

    // One candidate per entry of the chosen row whose condition holds and
    // whose weight at the rank is not 0: weight x 100; at most 50.
    virtual void FillCandidates(ThinkCandidateList* list);
    // After an interrupt: STANDUP when down, RECOVER (move code 0 or 1) when
    // vanishing, RECOVER (move code 2) when damaged; weight 100000 each.
    virtual void AddRecoveryCandidates(ThinkCandidateList* list);
    // 1 in the frame the reaction delay runs out.
    virtual int CheckInterrupt();
    // Situation, flags and row; 1 when the row changed since the last frame.
    virtual int Evaluate();
    virtual void DebugDraw() {}
    virtual void SetTable(const ThinkTable*) {}

    // The template made concrete for the current rank and fighters.
    void Expand(const ThinkTemplate& t, ThinkActRecord* out) const;

    // Kind 1 builds the external kind without a table, kind 2 the scene
    // kind, any other the standard kind; kinds 0 and 2 take the versus table
    // of the own type for scene code -1, else the scene table.
    static CThinkBase* Create(CController* cpu, const ThinkSelector& selector);

    const ThinkTable* GetTable() const { return m_table; }
    // The chosen row's index, -1 when no row holds.
    int32_t GetRowIndex() const { return m_row; }
    int32_t GetRowChanged() const { return m_rowChanged; }
    int32_t IsArmed() const { return m_armed; }
    int32_t GetCountdown() const { return m_countdown; }
    const ThinkSituation& GetSituation() const { return m_situation; }
    // The flags of the character in player slot 0 or 1.
    uint32_t GetFlags(int32_t slot) const { return slot == 0 || slot == 1 ? m_flags[slot] : 0; }

protected:
    // Whether the own character gives a reason to arm the delay.
    virtual bool Triggered(const CZp* own) const;
    CZp* Own() const;
    CZp* Rival() const;
    bool RowHolds(const ThinkRow& row) const;
    bool EntryHolds(const ThinkEntry& entry) const;

    CController* m_cpu;
    const ThinkTable* m_table;
    int32_t m_countdown = 0;
    int32_t m_armed = 0;
    int32_t m_row = -1;
    int32_t m_rowChanged = 0;
    ThinkSituation m_situation{};
    uint32_t m_flags[2] = {};
};

// Kind 0: the table of its scene or type; armed by down, vanishing,
// GoOffSmall and damaged.
class CThinkStandard : public CThinkBase {
public:
    using CThinkBase::CThinkBase;
};

// Kind 2: as kind 0, but a damaged character arms nothing.
class CThinkScene : public CThinkBase {
public:
    using CThinkBase::CThinkBase;

protected:
    bool Triggered(const CZp* own) const override;
};

// Kind 1: the table the owning game-flow unit sets.
class CThinkExternal : public CThinkBase {
public:
    explicit CThinkExternal(CController* cpu) : CThinkBase(cpu, nullptr) {}
    void SetTable(const ThinkTable* table) override { m_table = table; }
};
