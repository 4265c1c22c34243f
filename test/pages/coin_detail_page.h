// "DETAIL SETTING" of the coin assignments: chute multipliers, bonus adder and
// coins per credit, with the resulting rate table of each chute.
#pragma once

#include <cstdint>

#include "board/backup/am_sys_data.h"
#include "test/items/tcl_text_items.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"

// The chute whose numbers an item of chute `chute` shows: chute 1's when the
// chutes are individual (the chute-2 item is then grey), else its own.
int TclShownChute(const CoinConfig& coin, int chute);

class TCL_COIN_DETAIL_SETTING_COINRATE_ITEM : public TCL_CURSOR_ITEM {
public:
    TCL_COIN_DETAIL_SETTING_COINRATE_ITEM(const char* label, SysCoinRecord* work, int32_t chute);
    void Decide() override;
    TCL_POINT Draw(TCL_POINT position) override;

private:
    SysCoinRecord* m_work;
    int32_t m_chute;
    char m_line[TCL_TEXT_SIZE] = {};
};

class TCL_COIN_DETAIL_SETTING_BONUS_ADDER_ITEM : public TCL_CURSOR_ITEM {
public:
    explicit TCL_COIN_DETAIL_SETTING_BONUS_ADDER_ITEM(SysCoinRecord* work);
    void Decide() override;
    TCL_POINT Draw(TCL_POINT position) override;

private:
    SysCoinRecord* m_work;
    char m_line[TCL_TEXT_SIZE] = {};
};

class TCL_COIN_DETAIL_SETTING_CREDITRATE_ITEM : public TCL_CURSOR_ITEM {
public:
    explicit TCL_COIN_DETAIL_SETTING_CREDITRATE_ITEM(SysCoinRecord* work);
    void Decide() override;
    TCL_POINT Draw(TCL_POINT position) override;

private:
    SysCoinRecord* m_work;
    char m_line[TCL_TEXT_SIZE] = {};
};

// The credits given for 1 to 9 coins at one chute; five rows.
class TCL_COIN_DETAIL_SETTING_SHOW_RATE : public TCL_ITEM {
public:
    TCL_COIN_DETAIL_SETTING_SHOW_RATE(SysCoinRecord* work, int32_t chute);
    TCL_POINT Draw(TCL_POINT position) override;
    // The credit line and the fraction line of the shown chute.
    void Format(char (&credit)[TCL_TEXT_SIZE], char (&fraction)[TCL_TEXT_SIZE]);

private:
    SysCoinRecord* m_work;
    int32_t m_chute;
};

class TCL_COIN_DETAIL_SETTING_MENU : public TCL_MENU {
public:
    TCL_COIN_DETAIL_SETTING_MENU();

    void OnEnter() override;
    void OnExit() override;

    const SysCoinRecord& GetWork() const { return m_work; }

private:
    SysCoinRecord m_work{};
    TCL_TITLE_ITEM m_title;
    TCL_COIN_DETAIL_SETTING_COINRATE_ITEM m_chute1, m_chute2;
    TCL_COIN_DETAIL_SETTING_BONUS_ADDER_ITEM m_bonus;
    TCL_COIN_DETAIL_SETTING_CREDITRATE_ITEM m_creditRate;
    TCL_LINK_ITEM m_exit;
    TCL_COIN_DETAIL_SETTING_SHOW_RATE m_rate1, m_rate2;
    TCL_GUIDE_ITEM m_guide;
};

// The coin record of the settings container, or null.
SysCoinRecord* TclContainerCoinRecord();
// Block bytes 8, 9 and 11 that are 0 become 1.
void TclFixCoinRates(CoinConfig* coin);
