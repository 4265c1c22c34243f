// "COIN ASSIGNMENTS": chute and service types and a simple coin-to-credit
// rate per chute, with the co-menus DETAIL SETTING and GAME COST SETTING.
// Every page edits a working copy of the coin record and saves it, when
// something changed, as it is left.
#pragma once

#include <cstdint>

#include "board/backup/am_sys_data.h"
#include "test/items/tcl_text_items.h"
#include "test/items/tcl_value_items.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"
#include "test/pages/coin_detail_page.h"
#include "test/pages/game_cost_page.h"

// Steps one chute through the simple rates; a detail setting or free play
// returns to one coin one credit first.
class TCL_COIN_ASSIGNMENTS_COINRATE_ITEM : public TCL_CURSOR_ITEM {
public:
    TCL_COIN_ASSIGNMENTS_COINRATE_ITEM(const char* label, SysCoinRecord* work, int32_t chute);
    void Decide() override;
    TCL_POINT Draw(TCL_POINT position) override;
    // The line under the label.
    const char* FormatRate();

private:
    SysCoinRecord* m_work;
    int32_t m_chute;
    char m_line[TCL_TEXT_SIZE] = {};
};

class TCL_COIN_ASSIGNMENTS_MENU : public TCL_MENU {
public:
    TCL_COIN_ASSIGNMENTS_MENU();

    void OnTick(uint32_t flags) override;
    void OnEnter() override;
    void OnExit() override;
    void OnCoExit() override;

    const SysCoinRecord& GetWork() const { return m_work; }
    TCL_COIN_DETAIL_SETTING_MENU& GetDetailMenu() { return m_detail; }
    TCL_GAME_COST_SETTING_MENU& GetCostMenu() { return m_cost; }

private:
    bool AnyChanged();
    void ClearChanged();

    SysCoinRecord m_work{};
    TCL_COIN_DETAIL_SETTING_MENU m_detail;
    TCL_GAME_COST_SETTING_MENU m_cost;
    TCL_TITLE_ITEM m_title;
    TCL_TOGGLE_ITEM m_chuteType;
    TCL_TOGGLE_ITEM m_serviceType;
    TCL_COIN_ASSIGNMENTS_COINRATE_ITEM m_rate1, m_rate2;
    TCL_LINK_ITEM m_detailLink, m_costLink, m_exit;
    TCL_GUIDE_ITEM m_guide;
    int32_t m_detailIndex = -1;
    int32_t m_costIndex = -1;
};
