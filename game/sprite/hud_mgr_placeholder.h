// Stands in for the HUD manager until it is built: only its display switch,
// which the HUD sprites test before they draw (on at start).
#pragma once

#include <cstdint>

class THudMgr {
public:
    static int32_t IsDrawEnabled();
    static void SetDrawEnabled(int32_t on);
    // The sprite tasks' hide-all switch (on at start).
    static void SetAllVisible(int32_t on);
    static int32_t IsAllVisible();
};
