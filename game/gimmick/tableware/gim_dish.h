// A dish of the Japan stage: variant 1 breaks into the broken dish of
// variant 2 that stays on the table; variants 2 and 3 have no colliders and
// leave only by falling with their table, which they do with a clatter.
#pragma once

#include <cstdint>

#include "game/gimmick/tableware/gim_tableware.h"

inline constexpr int32_t GIM_DISH_VARIANTS = 4;
inline constexpr int32_t GIM_DISH_BROKEN = 2;

const GimTablewareRow& GimDishRow(int32_t variant);

class CGimDish : public CGimTableware {
public:
    CGimDish(MlTask* loader, const uint8_t* root, const uint8_t* record);
    CGimDish(CGimTable* table, const GimTablewareRecord& record);

    void Main() override;

private:
    void Break();
};
