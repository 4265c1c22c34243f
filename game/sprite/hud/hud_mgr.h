// The HUD manager: one task under the game main that builds the fight's
// display (the sprites, its children, in six lists and a table of slots) and
// through which the game, the tutorial, gimmicks, characters and the result
// screen reach it. Every operation is a free function on the singleton that
// does nothing (or answers 0) without a manager; the display switch and the
// sprite base's hide-all switch work without one.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/hud/hud_sprite_list.h"

class TCSpr;

// The sprite slots, in table order.
enum HudSlot : int32_t {
    HUD_SLOT_RESERVED,
    HUD_SLOT_MOVE1, HUD_SLOT_MOVE2, HUD_SLOT_MOVE0, HUD_SLOT_MOVE3, HUD_SLOT_MOVE4, HUD_SLOT_MOVE5,
    HUD_SLOT_MOVE6,
    HUD_SLOT_OWN_GAUGE2, HUD_SLOT_OWN_GAUGE4, HUD_SLOT_OWN_GAUGE6, HUD_SLOT_OWN_GAUGE8,
    HUD_SLOT_OPP_GAUGE3, HUD_SLOT_OPP_GAUGE5, HUD_SLOT_OPP_GAUGE7, HUD_SLOT_OPP_GAUGE11, HUD_SLOT_OPP_GAUGE9,
    HUD_SLOT_RIVAL_GAUGE3, HUD_SLOT_RIVAL_GAUGE5, HUD_SLOT_RIVAL_GAUGE7, HUD_SLOT_RIVAL_GAUGE11,
    HUD_SLOT_RIVAL_GAUGE9,
    HUD_SLOT_OWN_PORTRAIT, HUD_SLOT_OPP_PORTRAIT, HUD_SLOT_RIVAL_PORTRAIT,
    HUD_SLOT_ICON1, HUD_SLOT_ICON2,
    HUD_SLOT_BULLET, HUD_SLOT_TIMER, HUD_SLOT_WIN_SYMBOL,
    HUD_SLOT_IND26, HUD_SLOT_IND0, HUD_SLOT_IND22, HUD_SLOT_IND23, HUD_SLOT_IND1, HUD_SLOT_IND20,
    HUD_SLOT_IND25, HUD_SLOT_IND27,
    HUD_SLOT_MISSION_COUNTER, HUD_SLOT_MISSION_ICONS,
    HUD_SLOT_COUNT
};

// The six lists.
enum HudList : int32_t {
    HUD_LIST_GAUGE,
    HUD_LIST_PORTRAIT,
    HUD_LIST_MOVE,
    HUD_LIST_TIMER,
    HUD_LIST_INDICATOR,
    HUD_LIST_MISSION,
    HUD_LIST_COUNT,
    HUD_LIST_NONE = -1
};

// The task flag bits the indicator pause sets and the resume's mask.
constexpr uint32_t HUD_PAUSE_BITS = 0x0EF08000;
constexpr uint32_t HUD_RESUME_MASK = 0xF10F7FFF;
constexpr float HUD_DANGER_RATE = 0.2f;
// The slide: the offset y of the hidden display and the step a frame.
constexpr float HUD_SLIDE_HIDDEN_Y = -300.0f;
constexpr float HUD_SLIDE_STEP = 10.0f;

class THudMgr : public ApTask {
public:
    explicit THudMgr(MlTask* parent);
    // Clears the singleton (if this), the slots and the lists.
    ~THudMgr() override;

    void Prepare() override {}
    // The slide step.
    void Main() override;
    void Draw() override {}

    // ---- Life cycle ---------------------------------------------------------------
    // A manager under the parent when there is none (then Reset).
    static void Create(MlTask* parent);
    // Builds the display for the current game; 1, or 0 without a manager.
    static int32_t Build();
    // Kills the manager and forgets it; its sprites go with it.
    static void Delete();
    void Reset();
    // The singleton, or null.
    static THudMgr* Get() { return s_instance; }

    // ---- Operations on the singleton ------------------------------------------------
    static void ShowGroup(int32_t group);
    static void HideGroup(int32_t group);
    static void SetAllVisible(int32_t on);
    static void SetDrawEnabled(int32_t on);
    static int32_t IsDrawEnabled();
    static void ShowMoveSpritesA(int32_t on);
    static void ShowMoveSpritesB(int32_t on);
    static void SetPanelVisible(int32_t visible);
    static void SetPlayerSpritesVisible(int32_t visible);
    static void SetTimerVisible(int32_t on);
    static void SetIndicator27Visible(int32_t visible);
    static void PauseIndicator(int32_t which);
    static void ResumeIndicator(int32_t which);
    static int32_t IsOverrideIndicatorShown();
    static void Restart();
    static void ShowWinSymbol(int32_t count, int32_t player);
    static void SetMissionCountA(int32_t n);
    static void SetMissionCountB(int32_t n);
    static void SetPanelValue(int32_t n);
    static void SetSymbolBusy(int32_t busy);
    static int32_t GetSymbolBusy();
    static void SetLifeHold(int32_t hold);
    static int32_t GetLifeHold();
    static void SetDangerRate(float rate);
    static float GetDangerRate();
    static void SetLifeGaugeRate(float rate);
    static void SetTimerRate(float rate);
    static void StartSlideIn();
    static void StartSlideOut();

    // ---- The build's placing and what it placed ----------------------------------
    // The sprite into its slot (HUD_SLOT_COUNT: none) and its list
    // (HUD_LIST_NONE: none); a null sprite goes nowhere.
    void Place(TCSpr* sprite, int32_t slot, int32_t list);
    TCSpr* GetSlot(int32_t slot) const { return slot >= 0 && slot < HUD_SLOT_COUNT ? m_slots[slot] : nullptr; }
    const HudSpriteList& GetList(int32_t list) const { return m_lists[list]; }
    int32_t GetSlideState() const { return m_slideState; }
    // The slide offset {x, y, z, w}.
    static const float* GetSlideOffset();

private:
    void SetGroupVisible(int32_t group, bool visible);
    void SetSlotVisible(int32_t slot, bool visible);
    void SetIndicatorStop(int32_t which, bool stop);

    HudSpriteList m_lists[HUD_LIST_COUNT];
    int32_t m_slideState = 0;
    float m_dangerRate = HUD_DANGER_RATE;
    int32_t m_lifeHold = 0;
    TCSpr* m_slots[HUD_SLOT_COUNT] = {};
    int32_t m_symbolBusy = 0;

    static inline THudMgr* s_instance = nullptr;
};
