// The stage's part models: made from the stage bank's items of the part
// list on the first frame, then drawn every frame into the Game pass with
// the factory's group shifts, the ship's sky scroll and deck matrix, shadows
// received on floor parts and the stage's hidden-part rules.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/stage/bg_ctrl/bg_stage_table.h"

class HyObject;
class TBGCtrl;

class TBGModel : public ApTask {
public:
    enum : int32_t { STATE_BUILD = 0, STATE_DRAW = 1 };
    static constexpr uint32_t kHoldBit = 0x2;  // status word: no drawing

    static TBGModel* Create(MlTask* parent, TBGCtrl* owner);
    TBGModel(MlTask* parent, TBGCtrl* owner);
    ~TBGModel() override;
    TBGModel(const TBGModel&) = delete;
    TBGModel& operator=(const TBGModel&) = delete;

    void Main() override;
    void Draw() override;

    int32_t GetState() const { return m_state; }
    int32_t GetCount() const { return m_count; }
    HyObject* GetPart(int32_t i) const { return i >= 0 && i < m_count ? m_parts[i] : nullptr; }
    // The part's drawn position after the factory shift (tests, benchmark).
    void PartPosition(int32_t i, const BGPartRecord* parts, float out[4]) const;
    static int32_t GetFactoryGroup(const char* name) { return BGTable::FactoryGroup(name); }

private:
    void BuildParts();
    void FollowDeck();
    const BGPartRecord* DrawList() const;
    bool Hidden(int32_t i, const BGPartRecord& part) const;

    int32_t m_state = STATE_BUILD;
    TBGCtrl* m_owner = nullptr;
    HyObject* m_parts[BG_PARTS_MAX] = {};
    int32_t m_count = 0;
};
