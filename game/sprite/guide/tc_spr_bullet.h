// Player 1's remaining bullets as a row of icons (bank 487), kinds 0 to 4
// with their scene and spacing; the spacing is halved on a narrow screen.
#pragma once

#include <cstdint>

#include "game/sprite/task/tc_spr.h"

constexpr int32_t SPR_HUD_BANK = 487;  // "test_spr"
constexpr int32_t SPR_BULLET_KINDS = 5;

class TCSprBullet : public TCSpr {
public:
    TCSprBullet(MlTask* parent, const TCSprInfo* info, int32_t kind);

    void Main() override;
    // One icon per bullet, each the spacing right of the one before.
    void Draw() override;

    int32_t GetKind() const { return m_kind; }
    float GetSpacing() const { return m_spacing; }

private:
    int32_t m_kind;
    float m_spacing = 0.0f;
};
