// Stands in for the HUD manager until it is built: its display switch,
// which the HUD sprites test before they draw (on at start), and the
// recovery hint's panel switch (hidden at start).
#pragma once

#include <cstdint>

class TCSpr;
class MlTask;

class THudMgr {
public:
    static int32_t IsDrawEnabled();
    static void SetDrawEnabled(int32_t on);

    // The life-hold word (0 at start; the result pages' tally mode) and the
    // life and timer gauge fractions the result pages set.
    static void SetLifeHold(int32_t on);
    static void SetLifeGaugeRate(float rate);
    static void SetTimerRate(float rate);
    static int32_t GetLifeHold();
    static float GetLifeGaugeRate();
    static float GetTimerRate();
    // ---- What the indicators, timer and gauges read -------------------------
    // The danger rate (0.2 at start).
    static float GetDangerRate();
    // The visible word of the registered kind-25 indicator; 0 without one.
    static int32_t IsOverrideIndicatorShown();
    // SetVisible on the registered kind-27 indicator, if any.
    static void SetIndicator27Visible(int32_t visible);
    // Tests: the danger rate, and the indicators of kinds 25 and 27 (null: none).
    static void SetPlaceholderDangerRate(float rate);
    static void SetPlaceholderIndicator(int32_t kind, TCSpr* indicator);
    // The sprite tasks' hide-all switch (on at start).
    static void SetAllVisible(int32_t on);
    static int32_t IsAllVisible();
    // Shows (1) or hides (0) the recovery-hint panel.
    static void SetPanelVisible(int32_t on);
    static int32_t IsPanelVisible();
    // ---- The mission point panel ----------------------------------------------
    // The mission point count the HUD shows (0 at start).
    static void SetPanelValue(int32_t value);
    static int32_t GetPanelValue();
    // ---- The game main: create, build, delete, groups ------------------------
    // Here the manager is a flag: made once, built (1) while made, deleted;
    // the groups' visible words are kept as bits.
    static void Create(MlTask* parent);
    static int32_t Build();
    static void Delete();
    static void ShowGroup(int32_t group);
    static void HideGroup(int32_t group);
};
