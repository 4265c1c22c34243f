// Stands in for the HUD manager until it is built: its display switch,
// which the HUD sprites test before they draw (on at start), and the
// recovery hint's panel switch (hidden at start).
#pragma once

#include <cstdint>

class THudMgr {
public:
    static int32_t IsDrawEnabled();
    static void SetDrawEnabled(int32_t on);
    // Shows (1) or hides (0) the recovery-hint panel.
    static void SetPanelVisible(int32_t on);
    static int32_t IsPanelVisible();
};
