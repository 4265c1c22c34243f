// A chair of the Japan stage: its broken model falls apart when a shot
// leaves it without hit points (with a crash) or at once, silently, when a
// body touches it.
#pragma once

#include <cstdint>

#include "game/gimmick/tableware/gim_tableware.h"

inline constexpr int32_t GIM_CHAIR_VARIANTS = 3;

const GimTablewareRow& GimChairRow(int32_t variant);

class CGimChair : public CGimTableware {
public:
    CGimChair(MlTask* loader, const uint8_t* root, const uint8_t* record);

    void Main() override;
    // A touching body while it has hit points; no damage.
    bool CheckBodyHits();
    HyObject* GetBrokenModel() const { return m_fallModel; }

private:
    void FallApart();
};
