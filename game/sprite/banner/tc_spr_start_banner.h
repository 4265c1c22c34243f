// The banner the game main shows 70 frames after a fight starts, from bank
// 162 "commonspr" (scene 0 or 1 by variant), at the origin. It finishes when
// its animation has ended. It waits for bank 162 before it builds.
#pragma once

#include <cstdint>

#include "game/sprite/task/tc_spr.h"

constexpr int32_t SPR_START_BANNER_BANK = 162;  // "commonspr"
constexpr int32_t SPR_START_BANNER_PRIORITY = 800;

class TCSprStartBanner : public TCSpr {
public:
    TCSprStartBanner(MlTask* parent, int32_t variant);

    void Main() override;
    void Draw() override;

    int32_t GetVariant() const { return m_variant; }
    int32_t GetState() const { return m_state; }

private:
    int32_t m_state = 0;
    int32_t m_variant;
};
