/*
 * Holds the one HUD manager task and the sprites the build hands it, and lets other code show,
 * hide, pause, feed and slide them. Place files a sprite by slot for single access and by list for
 * group access. Entry points that go through s_instance do nothing, or return a default, while it
 * is null. A slide is started by setting the offset and the state; Main then moves the offset step
 * by step and passes it to the sprites. The offset and the draw switch live outside the object and
 * so outlast it.
 */
#include "game/sprite/hud/hud_mgr.h"

#include <algorithm>
#include <initializer_list>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/sprite/gauge/tc_spr_gauge.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "game/sprite/mission/tc_spr_mission_counter.h"
#include "game/sprite/mission/tc_spr_mission_icons.h"
#include "game/sprite/task/tc_spr.h"
#include "game/sprite/timer/tc_spr_timer.h"
#include "game/sprite/win_symbol/tc_spr_win_symbol.h"

namespace {

int32_t g_hudDrawEnabled = 1;  // never reset by the manager
// Only element 1, the y offset, changes during a slide; Reset puts all four back to these values.
float g_hudSlideOffset[4] = {0.0f, 0.0f, 1.0f, 1.0f};

// The sprites the slide moves, in the order it writes them.
constexpr int32_t kHudSlideSlots[] = {
    HUD_SLOT_OWN_GAUGE2,   HUD_SLOT_OWN_GAUGE4,    HUD_SLOT_OWN_GAUGE6,     HUD_SLOT_OWN_GAUGE8,
    HUD_SLOT_OPP_GAUGE3,   HUD_SLOT_OPP_GAUGE5,    HUD_SLOT_OPP_GAUGE7,     HUD_SLOT_OPP_GAUGE11,
    HUD_SLOT_OPP_GAUGE9,   HUD_SLOT_RIVAL_GAUGE3,  HUD_SLOT_RIVAL_GAUGE5,   HUD_SLOT_RIVAL_GAUGE7,
    HUD_SLOT_RIVAL_GAUGE11, HUD_SLOT_RIVAL_GAUGE9, HUD_SLOT_OWN_PORTRAIT,   HUD_SLOT_OPP_PORTRAIT,
    HUD_SLOT_RIVAL_PORTRAIT, HUD_SLOT_ICON1,       HUD_SLOT_ICON2,          HUD_SLOT_TIMER,
    HUD_SLOT_WIN_SYMBOL,   HUD_SLOT_BULLET,
};

// The indicator slots each pause code stops (-1: none).
struct HudPauseSet {
    int32_t slot[2];
};

// Codes 0, 1 and 2 share IND26 and pauses are not counted, so resuming any of them releases that
// mark even if another code had paused it too.
HudPauseSet HudPausedIndicators(int32_t which) {
    switch (which) {
        case 0: return {{HUD_SLOT_IND26, -1}};
        case 1: return {{HUD_SLOT_IND0, HUD_SLOT_IND26}};
        case 2: return {{HUD_SLOT_IND22, HUD_SLOT_IND26}};
        case 3: return {{HUD_SLOT_IND23, -1}};
        case 4: return {{HUD_SLOT_IND1, -1}};
        default: return {{-1, -1}};
    }
}

}  // namespace

THudMgr::THudMgr(MlTask* parent) : ApTask(parent) { Reset(); }

THudMgr::~THudMgr() {
    // Delete clears s_instance itself, and Create may have stored a new manager before the old one
    // is destroyed; the test keeps that newer pointer intact.
    if (s_instance == this) s_instance = nullptr;
    std::fill(std::begin(m_slots), std::end(m_slots), nullptr);
    for (HudSpriteList& list : m_lists) list.Clear();
}

// Forgets the slot pointers without destroying the sprites, and leaves the lists as they are.
// Slide state 0 makes Main return before it touches any sprite.
void THudMgr::Reset() {
    m_dangerRate = HUD_DANGER_RATE;
    g_hudSlideOffset[0] = g_hudSlideOffset[1] = 0.0f;
    g_hudSlideOffset[2] = g_hudSlideOffset[3] = 1.0f;
    m_lifeHold = 0;
    m_slideState = 0;
    m_symbolBusy = 0;
    std::fill(std::begin(m_slots), std::end(m_slots), nullptr);
}

void THudMgr::Create(MlTask* parent) {
    // A second call keeps the existing manager and ignores its parent argument.
    if (s_instance != nullptr) return;
    s_instance = new THudMgr(parent);
}

void THudMgr::Delete() {
    if (s_instance == nullptr) return;
    s_instance->Kill();
    // Cleared at once, so later calls no longer reach the killed manager and Create can make a new
    // one.
    s_instance = nullptr;
}

// Slot and list are checked separately, so an index out of range skips just that half. Placing
// into a used slot replaces the pointer only; the earlier sprite stays in its list.
void THudMgr::Place(TCSpr* sprite, int32_t slot, int32_t list) {
    if (sprite == nullptr) return;
    if (slot >= 0 && slot < HUD_SLOT_COUNT) m_slots[slot] = sprite;
    if (list >= 0 && list < HUD_LIST_COUNT) m_lists[list].Append(sprite);
}

// Points at the live values, not a copy, and stays valid when there is no manager.
const float* THudMgr::GetSlideOffset() { return g_hudSlideOffset; }

void THudMgr::Main() {
    float& y = g_hudSlideOffset[1];
    if (m_slideState == 1) {
        // Sliding in is clamped and ends exactly at 0.
        if (y < 0.0f) y = std::min(y + HUD_SLIDE_STEP, 0.0f);
    } else if (m_slideState == 2) {
        // Sliding out isn't clamped, so it can end less than one step beyond the hidden position.
        // If that were -100 with a step of 30, y would run -30, -60, -90, -120 and stay.
        if (y > HUD_SLIDE_HIDDEN_Y) y -= HUD_SLIDE_STEP;
    } else {
        return;
    }
    // The state stays 1 or 2 after the movement ends, so the offset is written on each call and
    // also reaches sprites placed later. Empty slots are normal: versus play, for one, has no
    // second rival.
    for (int32_t slot : kHudSlideSlots) {
        if (m_slots[slot] != nullptr)
            m_slots[slot]->SetOffset(g_hudSlideOffset[0], g_hudSlideOffset[1], g_hudSlideOffset[2],
                                     g_hudSlideOffset[3]);
    }
}

// ---- Groups and single switches ---------------------------------------------------

void THudMgr::SetSlotVisible(int32_t slot, bool visible) {
    // slot isn't range-checked here; callers pass the slot constants.
    if (m_slots[slot] == nullptr) return;
    if (visible) {
        m_slots[slot]->Show();
    } else {
        m_slots[slot]->Hide();
    }
}

void THudMgr::SetGroupVisible(int32_t group, bool visible) {
    auto list = [&](int32_t l) {
        if (visible) {
            m_lists[l].ShowAll();
        } else {
            m_lists[l].HideAll();
        }
    };
    switch (group) {
        case 0: list(HUD_LIST_GAUGE); break;
        case 1: list(HUD_LIST_TIMER); break;
        case 2: list(HUD_LIST_PORTRAIT); break;
        case 3:
            // This group can be hidden but not shown again from here, since showing the list would
            // bring up every indicator at once.
            if (!visible) list(HUD_LIST_INDICATOR);
            break;
        case 4: list(HUD_LIST_MOVE); break;
        case 5: list(HUD_LIST_MISSION); break;
        case 6: SetSlotVisible(HUD_SLOT_RESERVED, visible); break;
        case 7:
            // Four of the seven move sprites, the same ones ShowMoveSpritesA and ShowMoveSpritesB
            // switch in pairs; group 4 takes the whole list.
            for (int32_t slot : {HUD_SLOT_MOVE0, HUD_SLOT_MOVE1, HUD_SLOT_MOVE3, HUD_SLOT_MOVE2})
                SetSlotVisible(slot, visible);
            break;
        default: break;
    }
}

void THudMgr::ShowGroup(int32_t group) {
    if (s_instance != nullptr) s_instance->SetGroupVisible(group, true);
}

void THudMgr::HideGroup(int32_t group) {
    if (s_instance != nullptr) s_instance->SetGroupVisible(group, false);
}

void THudMgr::SetAllVisible(int32_t on) {
    if (on != 0) {
        // Uses the sprite class's own switch, so it works without a manager.
        TCSpr::ShowAll();
    } else {
        TCSpr::HideAll();
    }
}

void THudMgr::SetDrawEnabled(int32_t on) { g_hudDrawEnabled = on; }
int32_t THudMgr::IsDrawEnabled() { return g_hudDrawEnabled; }

void THudMgr::ShowMoveSpritesA(int32_t on) {
    if (s_instance == nullptr) return;
    s_instance->SetSlotVisible(HUD_SLOT_MOVE1, on != 0);
    s_instance->SetSlotVisible(HUD_SLOT_MOVE2, on != 0);
}

void THudMgr::ShowMoveSpritesB(int32_t on) {
    if (s_instance == nullptr) return;
    s_instance->SetSlotVisible(HUD_SLOT_MOVE0, on != 0);
    s_instance->SetSlotVisible(HUD_SLOT_MOVE3, on != 0);
}

void THudMgr::SetPanelVisible(int32_t visible) {
    if (s_instance == nullptr) return;
    // The value is passed on as given, not reduced to show or hide as SetSlotVisible does.
    if (TCSpr* move = s_instance->m_slots[HUD_SLOT_MOVE5]) move->SetVisible(visible);
}

void THudMgr::SetPlayerSpritesVisible(int32_t visible) {
    if (s_instance == nullptr) return;
    if (TCSpr* mark = s_instance->m_slots[HUD_SLOT_IND20]) mark->SetVisible(visible);
    if (TCSpr* move = s_instance->m_slots[HUD_SLOT_MOVE6]) move->SetVisible(visible);
}

void THudMgr::SetTimerVisible(int32_t on) {
    if (s_instance != nullptr) s_instance->SetSlotVisible(HUD_SLOT_TIMER, on != 0);
}

void THudMgr::SetIndicator27Visible(int32_t visible) {
    if (s_instance == nullptr) return;
    if (TCSpr* mark = s_instance->m_slots[HUD_SLOT_IND27]) mark->SetVisible(visible);
}

// ---- Indicator pause --------------------------------------------------------------

void THudMgr::SetIndicatorStop(int32_t which, bool stop) {
    for (int32_t slot : HudPausedIndicators(which).slot) {
        TCSpr* mark = slot >= 0 ? m_slots[slot] : nullptr;
        if (mark == nullptr) continue;
        // Pausing only sets bits and leaves the others alone, so pausing twice is the same as
        // once.
        mark->SetFlags(stop ? mark->GetFlags() | HUD_PAUSE_BITS : mark->GetFlags() & HUD_RESUME_MASK);
    }
}

void THudMgr::PauseIndicator(int32_t which) {
    if (s_instance != nullptr) s_instance->SetIndicatorStop(which, true);
}

void THudMgr::ResumeIndicator(int32_t which) {
    if (s_instance != nullptr) s_instance->SetIndicatorStop(which, false);
}

int32_t THudMgr::IsOverrideIndicatorShown() {
    if (s_instance == nullptr) return 0;
    const HudSpriteList& list = s_instance->m_lists[HUD_LIST_INDICATOR];
    // Searches by kind, not by slot; the first mark of kind 25 decides, and with none the answer
    // is 0.
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const auto* mark = dynamic_cast<const TCSprTarget*>(list.Get(i));
        if (mark != nullptr && mark->GetKind() == 25) return mark->IsVisible();
    }
    return 0;
}

void THudMgr::Restart() {
    if (s_instance != nullptr) TaskTree::Restart(s_instance);
}

// ---- Values passed on -----------------------------------------------------------------

void THudMgr::ShowWinSymbol(int32_t count, int32_t player) {
    if (s_instance == nullptr) return;
    // The cast is unchecked and relies on the build putting only a TCSprWinSymbol in this slot.
    // The build fills it in versus play only, so in story play the call has no effect.
    if (auto* symbol = static_cast<TCSprWinSymbol*>(s_instance->m_slots[HUD_SLOT_WIN_SYMBOL]))
        symbol->SetWins(count, player);
}

void THudMgr::SetMissionCountA(int32_t n) {
    if (s_instance == nullptr) return;
    // Empty unless the story mission has flag 0x08; the count is then dropped, not kept for later.
    if (auto* counter = static_cast<TCSprMissionCounter*>(s_instance->m_slots[HUD_SLOT_MISSION_COUNTER]))
        counter->SetCountA(n);
}

void THudMgr::SetMissionCountB(int32_t n) {
    if (s_instance == nullptr) return;
    if (auto* counter = static_cast<TCSprMissionCounter*>(s_instance->m_slots[HUD_SLOT_MISSION_COUNTER]))
        counter->SetCountB(n);
}

void THudMgr::SetPanelValue(int32_t n) {
    if (s_instance == nullptr) return;
    // Versus play and story scenes of kind 4 leave this slot empty.
    if (auto* icons = static_cast<TCSprMissionIcons*>(s_instance->m_slots[HUD_SLOT_MISSION_ICONS]))
        icons->SetCountA(n);
}

void THudMgr::SetSymbolBusy(int32_t busy) {
    if (s_instance != nullptr) s_instance->m_symbolBusy = busy;
}
int32_t THudMgr::GetSymbolBusy() { return s_instance != nullptr ? s_instance->m_symbolBusy : 0; }

void THudMgr::SetLifeHold(int32_t hold) {
    if (s_instance != nullptr) s_instance->m_lifeHold = hold;
}
int32_t THudMgr::GetLifeHold() { return s_instance != nullptr ? s_instance->m_lifeHold : 0; }

void THudMgr::SetDangerRate(float rate) {
    if (s_instance != nullptr) s_instance->m_dangerRate = rate;
}
// -1 means there is no manager, whereas the two getters above answer 0 then.
float THudMgr::GetDangerRate() { return s_instance != nullptr ? s_instance->m_dangerRate : -1.0f; }

void THudMgr::SetLifeGaugeRate(float rate) {
    if (s_instance == nullptr) return;
    if (auto* life = static_cast<TCSprGauge*>(s_instance->m_slots[HUD_SLOT_OWN_GAUGE2])) life->SetValueRate(rate);
    // These two gauges are hidden even if the life gauge's slot is empty. Showing group 0 brings
    // them back along with the other gauges.
    s_instance->SetSlotVisible(HUD_SLOT_OWN_GAUGE6, false);
    s_instance->SetSlotVisible(HUD_SLOT_OWN_GAUGE8, false);
}

void THudMgr::SetTimerRate(float rate) {
    if (s_instance == nullptr) return;
    if (auto* timer = static_cast<TCSprTimer*>(s_instance->m_slots[HUD_SLOT_TIMER])) timer->ShowRate(rate);
}

// ---- Slide ------------------------------------------------------------------------------

void THudMgr::StartSlideIn() {
    if (s_instance == nullptr) return;
    // Starts from the hidden position even if another slide is under way; the sprites get the new
    // offset at the next Main.
    g_hudSlideOffset[1] = HUD_SLIDE_HIDDEN_Y;
    s_instance->m_slideState = 1;
}

void THudMgr::StartSlideOut() {
    if (s_instance == nullptr) return;
    // Likewise starts from the resting position, wherever the sprites are at that moment.
    g_hudSlideOffset[1] = 0.0f;
    s_instance->m_slideState = 2;
}
