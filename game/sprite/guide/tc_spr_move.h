// The move guides, kinds 0 to 6: prompts to move (0, 1), to step to the
// neighbouring hiding place with pedal A (2, upper) or B (3, lower), and the
// reactions to being hit (4) and the HUD manager's panels (5, 6). They act
// only in the game main's play state and stop once the battle is decided.
#pragma once

#include <cstdint>

#include "game/sprite/task/tc_spr.h"

class CGimBase;

constexpr int32_t SPR_MOVE_KINDS = 7;
// Pedal cue of the step guides.
constexpr uint32_t SPR_MOVE_STEP_CUE = 0x80002784;

class TCSprMove : public TCSpr {
public:
    TCSprMove(MlTask* parent, const TCSprInfo* info, int32_t kind);

    void Main() override;
    void Draw() override;

    int32_t GetKind() const { return m_kind; }
    // Kinds 0 and 1: 1 or 2 by the cover side the character moved from; 0 none.
    int32_t GetSide() const { return m_side; }

private:
    // Frame step x game speed.
    void AdvanceScaled();
    void RunCoverRule();
    // Kinds 2 and 3: the pedal of the side starts the guide's animation.
    void RunStepRule(bool upper);
    void RunHitRule();
    // Kinds 2 and 3 at the screen corner of their side.
    void DrawStepGuide(const CGimBase* g, bool upper, bool narrow, int32_t code);

    int32_t m_kind;
    int32_t m_side = 0;
    [[maybe_unused]] int32_t m_spare[2] = {};
};

// The battle outcome byte (status byte 26 of player slot 0); 0 without the
// synchronisation block.
int32_t SprBattleOutcome();
