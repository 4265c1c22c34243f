// A direction arrow at a side of the screen (bank 211): direction 0 or 1.
#pragma once

#include <cstdint>

#include "game/sprite/task/tc_spr.h"

class TCSprMissionArrow : public TCSpr {
public:
    TCSprMissionArrow(MlTask* parent, const float placement[4], int32_t direction);

    void Main() override;
    void Draw() override;

    int32_t GetDirection() const { return m_direction; }

private:
    int32_t m_direction;
};
