// A bottle of the Japan stage: shatters with a glass sound and an effect
// when shots or contacts leave it without hit points, and falls silently
// off the table that laid it when the table is knocked over.
#pragma once

#include <cstdint>

#include "game/gimmick/tableware/gim_tableware.h"

inline constexpr int32_t GIM_BOTTLE_VARIANTS = 11;
// Bottles from this variant on count toward the bottle statistic.
inline constexpr int32_t GIM_BOTTLE_FIRST_COUNTED = 6;
inline constexpr int32_t GIM_BOTTLE_COUNTER = 23;
inline constexpr int32_t GIM_BOTTLE_MISSION_KIND = 25;

const GimTablewareRow& GimBottleRow(int32_t variant);

class CGimBottle : public CGimTableware {
public:
    CGimBottle(MlTask* loader, const uint8_t* root, const uint8_t* record);
    CGimBottle(CGimTable* table, const GimTablewareRecord& record);

    void Main() override;
    int32_t GetFallChoice() const { return m_fallChoice; }

private:
    void Shatter(bool contact);
};
