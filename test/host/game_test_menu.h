// The root page of the game's test, "GAME TEST MENU": every test page is
// embedded here and opened by its link; EXIT leaves the test.
#pragma once

#include <cstdint>

#include "test/items/tcl_text_items.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"
#include "test/pages/backup_clear_page.h"
#include "test/pages/bookkeeping_page.h"
#include "test/pages/clock_setting_page.h"
#include "test/pages/coin_assignments_page.h"
#include "test/pages/gameasg_page.h"
#include "test/pages/gun_adjust_page.h"
#include "test/pages/input_test_page.h"
#include "test/pages/monitor_test_pages.h"
#include "test/pages/network_assignments_page.h"
#include "test/pages/network_setting_page.h"
#include "test/pages/output_test_page.h"
#include "test/pages/storage_information_page.h"
#include "test/pages/system_information_page.h"

class TCL_GAME_TEST_MENU : public TCL_MENU {
public:
    static constexpr int LINKS = 14;  // thirteen pages and EXIT
    static constexpr int EXIT_LINK = LINKS - 1;
    static constexpr int GAME_ASSIGNMENTS_LINK = 8;

    TCL_GAME_TEST_MENU();
    ~TCL_GAME_TEST_MENU() override;

    // GAME ASSIGNMENTS is hidden on the second cabinet of a linked pair.
    void OnTick(uint32_t flags) override;
    TCL_POINT Draw(TCL_POINT position) override;

    TCL_LINK_ITEM* GetLink(int index) { return &m_links[index]; }

private:
    TCL_TITLE_ITEM m_title;
    TCL_SYSTEM_INFORMATION_MENU m_systemInformation;
    TCL_STORAGE_INFORMATION_MENU m_storageInformation;
    TCL_MONITOR_TEST_MENU m_monitorTest;
    TCL_COIN_ASSIGNMENTS_MENU m_coinAssignments;
    TCL_CLOCK_SETTING_MENU m_clockSetting;
    TCL_NETWORK_SETTING_MENU m_networkSetting;
    TCL_INPUT_TEST_MENU m_inputTest;
    TCL_OUTPUT_TEST_MENU m_outputTest;
    TCL_GAMEASG_MENU m_gameAssignments;
    TCL_GUN_ADJUST_MENU m_gunAdjust;
    TCL_NETWORK_MENU m_networkAssignments;
    TCL_BOOKKEEPING_MENU m_bookkeeping;
    TCL_BACKUP_CLEAR_MENU m_backupClear;
    TCL_LINK_ITEM m_links[LINKS];
    TCL_ITEM m_blank;
    TCL_GUIDE_ITEM m_guide;
};
