/*
 * Lets the operator edit how many credits each of the eight game costs takes. The items point into
 * m_work, a private copy of the coin record, so edits stay on the page until it closes. Entering
 * loads that copy and labels the items from the game identity chunk; leaving copies the record
 * back and saves it only if an item reports a change.
 */
#include "test/pages/game_cost_page.h"

#include <cstdio>

#include "framework/core/debug.h"
#include "test/pages/coin_detail_page.h"
#include "test/settings/tcl_test_settings.h"

namespace {
const char* const kDefaultLabels[TCL_GAME_COSTS] = {
    "%d CREDIT(S) AS COST1", "%d CREDIT(S) AS COST2", "%d CREDIT(S) AS COST3",
    "%d CREDIT(S) AS COST4", "%d CREDIT(S) AS COST5", "%d CREDIT(S) AS COST6",
    "%d CREDIT(S) AS COST7", "%d CREDIT(S) AS COST8"};
}  // namespace

// Values are limited to 1 to 9 credits. The index selects the default label and must stay below
// TCL_GAME_COSTS.
TCL_GAME_COST_ITEM::TCL_GAME_COST_ITEM(int32_t index, uint8_t* value)
    : TCL_INTEGER_ITEM(kDefaultLabels[index], value, 1, 9) {}

void TCL_GAME_COST_ITEM::SetName(const char* name) {
    std::snprintf(m_name, sizeof m_name, "%s", name != nullptr ? name : "");
}

const char* TCL_GAME_COST_ITEM::GetText() {
    if (m_name[0] == '\0') return TCL_INTEGER_ITEM::GetText();
    // Both cursor prefixes are two characters wide, so the text does not shift when the cursor
    // arrives.
    std::snprintf(m_text, sizeof m_text, "%s%d %s", IsUnderCursor() != 0 ? "->" : "  ",
                  GetValue(), m_name);
    return m_text;
}

TCL_GAME_COST_SETTING_MENU::TCL_GAME_COST_SETTING_MENU()
    : m_title("COIN ASSIGNMENTS", "GAME COST SETTING"),
      m_costs{{0, &m_work.coin.cost[0]}, {1, &m_work.coin.cost[1]}, {2, &m_work.coin.cost[2]},
              {3, &m_work.coin.cost[3]}, {4, &m_work.coin.cost[4]}, {5, &m_work.coin.cost[5]},
              {6, &m_work.coin.cost[6]}, {7, &m_work.coin.cost[7]}},
      m_exit("EXIT", nullptr),
      m_guide("SELECT WITH SERVICE AND PRESS TEST", 0) {
    AddItem(&m_title);
    for (TCL_GAME_COST_ITEM& item : m_costs) AddItem(&item);
    AddItem(&m_exit);
    AddItem(&m_guide);
    SetCursor(-1);
}

void TCL_GAME_COST_SETTING_MENU::OnEnter() {
    PlDebugPrintf("TCL_GAME_COST_SETTING_MENU::OnEnter");
    // Without a coin record m_work keeps its earlier contents, which are zeros on a first visit.
    if (const SysCoinRecord* record = TclContainerCoinRecord()) m_work = *record;
    for (TCL_GAME_COST_ITEM& item : m_costs) {
        // Flags and visibility left by an earlier visit are reset here; otherwise OnExit could
        // save without an edit, and a hidden item would stay hidden.
        item.SetChanged(0);
        item.SetVisible(1);
    }
    const size_t size = TclReadGameIdChunk(m_chunk);
    TclGameCostNames(m_chunk, size, m_names);
    for (int i = 0; i < TCL_GAME_COSTS; ++i) {
        // With no chunk every cost stays visible under its default label. With a chunk, an empty
        // name means the game does not name that cost, so its item is hidden.
        if (size == 0) {
            m_costs[i].SetName("");
        } else {
            m_costs[i].SetName(m_names[i]);
            if (m_names[i][0] == '\0') m_costs[i].SetVisible(0);
        }
    }
    TCL_MENU::OnEnter();
}

void TCL_GAME_COST_SETTING_MENU::OnExit() {
    PlDebugPrintf("TCL_GAME_COST_SETTING_MENU::OnExit");
    bool changed = false;
    for (TCL_GAME_COST_ITEM& item : m_costs) changed = changed || item.IsChanged() != 0;
    if (changed) {
        // The whole record is written back, not just the costs, and this must come before
        // SaveCoinSettings is asked to save.
        if (SysCoinRecord* record = TclContainerCoinRecord()) *record = m_work;
        PlDebugPrintf("TCL_GAME_COST_SETTING_MENU::OnExit save setting");
        if (TCL_TEST_SETTINGS* settings = TCL_TEST_SETTINGS::GetCurrent()) {
            settings->SaveCoinSettings();
        }
    }
    TCL_MENU::OnExit();
}
