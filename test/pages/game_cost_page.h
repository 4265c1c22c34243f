// "GAME COST SETTING" of the coin assignments: the credits of each of the
// eight play kinds, named by the boot environment's game identity chunk.
#pragma once

#include <cstdint>

#include "board/backup/am_sys_data.h"
#include "test/items/tcl_text_items.h"
#include "test/items/tcl_value_items.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"
#include "test/pages/game_cost_labels.h"

// A cost item: "%d CREDIT(S) AS COSTn" without a name; with one, its value
// and the name ("%d %s"; the name is text, never a format).
class TCL_GAME_COST_ITEM : public TCL_INTEGER_ITEM {
public:
    TCL_GAME_COST_ITEM(int32_t index, uint8_t* value);

    const char* GetText() override;
    // Empty: the default label.
    void SetName(const char* name);

private:
    char m_name[TCL_GAME_COST_NAME + 1] = {};
    char m_text[TCL_TEXT_SIZE] = {};
};

class TCL_GAME_COST_SETTING_MENU : public TCL_MENU {
public:
    TCL_GAME_COST_SETTING_MENU();

    void OnEnter() override;
    void OnExit() override;

    TCL_GAME_COST_ITEM& GetCostItem(int i) { return m_costs[i]; }

private:
    SysCoinRecord m_work{};
    uint8_t m_chunk[TCL_GAME_ID_CHUNK_SIZE] = {};
    char m_names[TCL_GAME_COSTS][TCL_GAME_COST_NAME + 1] = {};
    TCL_TITLE_ITEM m_title;
    TCL_GAME_COST_ITEM m_costs[TCL_GAME_COSTS];
    TCL_LINK_ITEM m_exit;
    TCL_GUIDE_ITEM m_guide;
};
