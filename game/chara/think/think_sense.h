// What the think layer reads of the fight each frame: the situation values
// and the 24 flags of a fighter.
#pragma once

#include <cstdint>

class CZp;

struct ThinkSituation {
    int32_t ownLife;
    int32_t otherLife;      // the other player slot's life
    int32_t seconds;        // remaining game time in whole seconds, plus 1
    int32_t liveGimmicks;   // of the own area's list
    int32_t stage;
    int32_t rivalType;      // -1 without a rival
};

namespace ThinkSense {

ThinkSituation Situation(const CZp* own, const CZp* rival);
// Bit n set for flag n; 0 without a character.
uint32_t Flags(const CZp* chara);

}  // namespace ThinkSense
