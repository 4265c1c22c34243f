// The mission counter panel: a frame, the label of its mode and two
// two-digit counters, A at the panel's place and B to its right. In mode 0
// the counters follow the enemy crowd every frame.
#pragma once

#include <cstdint>

#include "game/sprite/task/tc_spr.h"

class TCSprMissionDigit;

class TCSprMissionCounter : public TCSpr {
public:
    TCSprMissionCounter(MlTask* parent, const float placement[4], int32_t mode);

    void Main() override;

    // Ones then tens of n on counter A's (B's) digits; missing digits skipped.
    void SetCountA(int32_t n);
    void SetCountB(int32_t n);

    int32_t GetMode() const { return m_mode; }
    // Digit 0 ones, 1 tens; null before the panel's children exist.
    TCSprMissionDigit* GetDigitA(int32_t i) const { return m_digitsA[i]; }
    TCSprMissionDigit* GetDigitB(int32_t i) const { return m_digitsB[i]; }

private:
    void BuildChildren();

    TCSprMissionDigit* m_digitsB[2] = {};
    TCSprMissionDigit* m_digitsA[2] = {};
    int32_t m_initialB = 0;
    int32_t m_mode;
};
