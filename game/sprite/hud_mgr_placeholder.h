// Stands in for the HUD manager until it is built: only its display switch,
// which the HUD sprites test before they draw (on at start).
#pragma once

#include <cstdint>

class THudMgr {
public:
    static int32_t IsDrawEnabled();
    static void SetDrawEnabled(int32_t on);

    // The result pages' tally: the life-hold mode word and the life and
    // timer gauge fractions, kept for the gauges to read.
    static void SetLifeHold(int32_t on);
    static void SetLifeGaugeRate(float rate);
    static void SetTimerRate(float rate);
    static int32_t GetLifeHold();
    static float GetLifeGaugeRate();
    static float GetTimerRate();
};
