/*
 * Edits the detailed coin rates and shows what they yield. The items and both rate tables work on
 * the menu's one copy of the coin record, so a press shows in the tables at the next draw. OnEnter
 * takes the copy from the settings container; OnExit writes it back and saves, provided an item
 * was changed. The helpers for the shown chute, the container record and zero rates serve the
 * assignments page too.
 */
#include "test/pages/coin_detail_page.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "board/credit/am_credit.h"
#include "framework/core/debug.h"
#include "test/draw/tcl_colour.h"
#include "test/draw/tcl_draw.h"
#include "test/settings/tcl_test_settings.h"

namespace {

constexpr char kGuide[] = "SELECT WITH SERVICE AND PRESS TEST";

const char* const kRateHeader[2] = {"COIN CHUTE #1 OPERATION                    ",
                                    "COIN CHUTE #2 OPERATION                    "};
// This row is 43 characters wide, as are the credit and fraction rows that Format builds; equal
// widths keep the columns in line when the rows are centred.
constexpr char kRateCoins[] = "COIN     1   2   3   4   5   6   7   8   9 ";

// Appends to a text field, truncating.
void Append(char (&field)[TCL_TEXT_SIZE], const char* text) {
    // The field must already hold a terminated string; the room left then is at least one byte,
    // enough for the terminator when nothing more fits.
    const size_t used = std::strlen(field);
    std::snprintf(field + used, sizeof field - used, "%s", text);
}

// One line under an item, in its colour and alignment.
void DrawLine(TCL_POINT cell, const char* text, uint32_t colour, int align) {
    if (TCL_DRAW* draw = TCL_DRAW::GetCurrent()) draw->DrawText(cell, text, colour, align, 0);
}

}  // namespace

int TclShownChute(const CoinConfig& coin, int chute) {
    return chute == 1 && coin.chuteType == 1 ? 0 : chute;
}

// The result points at the container's own record, so a write through it changes the settings held
// there at once. Callers must test for null, which is returned when no settings object is current.
SysCoinRecord* TclContainerCoinRecord() {
    TCL_TEST_SETTINGS* settings = TCL_TEST_SETTINGS::GetCurrent();
    return settings != nullptr ? settings->GetCoinRecord() : nullptr;
}

// A zero multiplier would make coins worth nothing and a zero coinToCredit is no usable divisor,
// so the pages call this on their copies right after loading them.
void TclFixCoinRates(CoinConfig* coin) {
    for (uint8_t* byte : {&coin->multiplier[0], &coin->multiplier[1], &coin->coinToCredit}) {
        if (*byte == 0) *byte = 1;
    }
}

// ---- Chute multiplier -----------------------------------------------------------------------

TCL_COIN_DETAIL_SETTING_COINRATE_ITEM::TCL_COIN_DETAIL_SETTING_COINRATE_ITEM(const char* label,
                                                                             SysCoinRecord* work,
                                                                             int32_t chute)
    : TCL_CURSOR_ITEM(label), m_work(work), m_chute(chute) {}

// Steps the item's own chute from 1 to 9 and back to 1. The sum is compared as an int before it is
// narrowed, so a stored 255 also becomes 1.
void TCL_COIN_DETAIL_SETTING_COINRATE_ITEM::Decide() {
    uint8_t& multiplier = m_work->coin.multiplier[m_chute];
    multiplier = uint8_t(multiplier + 1 > 9 ? 1 : multiplier + 1);
    SetChanged(1);
}

TCL_POINT TCL_COIN_DETAIL_SETTING_COINRATE_ITEM::Draw(TCL_POINT position) {
    const CoinConfig& coin = m_work->coin;
    if (m_chute == 1) SetGrey(coin.chuteType == 1 ? 1 : 0);
    TCL_POINT next = TCL_CURSOR_ITEM::Draw(position);
    // The number may be chute 0's: with chuteType 1, the item of chute 1 is grey and repeats the
    // first multiplier.
    std::snprintf(m_line, sizeof m_line, "    1 COIN COUNT AS %d COIN(S)",
                  coin.multiplier[TclShownChute(coin, m_chute)]);
    DrawLine(next, m_line, DrawColour(), GetAlign());
    return next.Add(0, 1);
}

// ---- Bonus adder ----------------------------------------------------------------------------

TCL_COIN_DETAIL_SETTING_BONUS_ADDER_ITEM::TCL_COIN_DETAIL_SETTING_BONUS_ADDER_ITEM(
    SysCoinRecord* work)
    : TCL_CURSOR_ITEM(" "), m_work(work) {}

void TCL_COIN_DETAIL_SETTING_BONUS_ADDER_ITEM::Decide() {
    uint8_t& adder = m_work->coin.bonusAdder;
    // The cycle is 0, 2, 3 and so on to 9, then 0 again. The value 1 is skipped, and Format gives
    // a bonus just from 2 up.
    adder = uint8_t(adder == 0 ? 2 : (adder + 1 > 9 ? 0 : adder + 1));
    SetChanged(1);
}

TCL_POINT TCL_COIN_DETAIL_SETTING_BONUS_ADDER_ITEM::Draw(TCL_POINT position) {
    const int adder = m_work->coin.bonusAdder;
    if (adder > 0) {
        std::snprintf(m_line, sizeof m_line, "BONUS ADDER       %d COINS GIVE", adder);
    } else {
        std::snprintf(m_line, sizeof m_line, "BONUS ADDER       NO BONUS ADDER");
    }
    // The label carries the value, so it is rebuilt before the base class draws it; the blank
    // given to the constructor is a placeholder.
    SetLabel(m_line);
    TCL_POINT next = TCL_CURSOR_ITEM::Draw(position);
    if (adder > 0) DrawLine(next, "                    1 EXTRA COIN", DrawColour(), GetAlign());
    // The second row is taken up even when there is no bonus text, so the items below do not move
    // as the adder is stepped.
    return next.Add(0, 1);
}

// ---- Coins per credit -----------------------------------------------------------------------

TCL_COIN_DETAIL_SETTING_CREDITRATE_ITEM::TCL_COIN_DETAIL_SETTING_CREDITRATE_ITEM(
    SysCoinRecord* work)
    : TCL_CURSOR_ITEM(" "), m_work(work) {}

void TCL_COIN_DETAIL_SETTING_CREDITRATE_ITEM::Decide() {
    uint8_t& rate = m_work->coin.coinToCredit;
    // A stored 0 becomes 1, as does 9, so a step leaves a value from 1 to 9 that can serve as
    // divisor.
    rate = uint8_t(rate == 0 ? 1 : (rate + 1 > 9 ? 1 : rate + 1));
    SetChanged(1);
}

TCL_POINT TCL_COIN_DETAIL_SETTING_CREDITRATE_ITEM::Draw(TCL_POINT position) {
    std::snprintf(m_line, sizeof m_line, "COIN TO CREDIT    %d COIN(S) 1 CREDIT",
                  m_work->coin.coinToCredit);
    SetLabel(m_line);
    return TCL_CURSOR_ITEM::Draw(position);
}

// ---- Rate table -----------------------------------------------------------------------------

TCL_COIN_DETAIL_SETTING_SHOW_RATE::TCL_COIN_DETAIL_SETTING_SHOW_RATE(SysCoinRecord* work,
                                                                     int32_t chute)
    : TCL_ITEM(""), m_work(work), m_chute(chute) {
    PlDebugPrintf("TCL_COIN_DETAIL_SETTING_SHOW_RATE - GetCoinInfo()");
}

// Works out the credits for each coin count. With multiplier 2, adder 4 and 3 coins per credit, 4
// coins count as 8, plus 8 / 4 = 2 bonus coins, 10 in all: the credit cell shows 3 and the
// fraction cell 1/3. Five coins count as 10 + 2 = 12, giving 4 credits and a blank fraction.
void TCL_COIN_DETAIL_SETTING_SHOW_RATE::Format(char (&credit)[TCL_TEXT_SIZE],
                                               char (&fraction)[TCL_TEXT_SIZE]) {
    const CoinConfig& coin = m_work->coin;
    const int multiplier = coin.multiplier[TclShownChute(coin, m_chute)];
    const int adder = coin.bonusAdder;
    // Guards the divisions below against a zero rate.
    const int perCredit = coin.coinToCredit != 0 ? coin.coinToCredit : 1;
    std::snprintf(credit, sizeof credit, "CREDIT");
    std::snprintf(fraction, sizeof fraction, "       ");
    for (int n = 1; n <= 9; ++n) {
        int c = n * multiplier;
        // The bonus is counted on multiplied coins, rounded down. An adder of 1 is left out, as c
        // / 1 would double the count.
        if (adder > 1) c += c / adder;
        char cell[16];
        std::snprintf(cell, sizeof cell, "%4d", c / perCredit);
        Append(credit, cell);
        const int rest = c % perCredit;
        if (rest != 0) {
            std::snprintf(cell, sizeof cell, " %d/%d", rest, perCredit);
        } else {
            // Blank cells are as wide as a fraction, which keeps later fractions under their coin
            // count.
            std::snprintf(cell, sizeof cell, "    ");
        }
        Append(fraction, cell);
    }
    Append(credit, " ");
}

TCL_POINT TCL_COIN_DETAIL_SETTING_SHOW_RATE::Draw(TCL_POINT position) {
    if (m_chute == 1) SetGrey(m_work->coin.chuteType == 1 ? 1 : 0);
    char credit[TCL_TEXT_SIZE], fraction[TCL_TEXT_SIZE];
    Format(credit, fraction);
    // When both tables stand for the same chute, the second takes the first one's heading as well
    // as its numbers.
    const int shown = TclShownChute(m_work->coin, m_chute);
    const char* lines[4] = {kRateHeader[shown], kRateCoins, credit, fraction};
    for (int i = 0; i < 4; ++i) {
        DrawLine(TCL_POINT(position.x, position.y + 1 + i), lines[i], DrawColour(),
                 TCL_ALIGN_CENTRE);
    }
    // Five rows: one left empty above the table and the four lines.
    return position.Add(0, 5);
}

// ---- The page -------------------------------------------------------------------------------

TCL_COIN_DETAIL_SETTING_MENU::TCL_COIN_DETAIL_SETTING_MENU()
    : m_title("COIN ASSIGNMENTS", "DETAIL SETTING"),
      m_chute1("COIN CHUTE #1 MULTIPLIER", &m_work, 0),
      m_chute2("COIN CHUTE #2 MULTIPLIER", &m_work, 1),
      m_bonus(&m_work),
      m_creditRate(&m_work),
      m_exit("EXIT", nullptr),
      m_rate1(&m_work, 0),
      m_rate2(&m_work, 1),
      m_guide(kGuide, 0) {
    TCL_ITEM* items[] = {&m_title, &m_chute1, &m_chute2, &m_bonus, &m_creditRate,
                         &m_exit,  &m_rate1,  &m_rate2,  &m_guide};
    for (TCL_ITEM* item : items) AddItem(item);
    SetCursor(-1);
}

void TCL_COIN_DETAIL_SETTING_MENU::OnEnter() {
    PlDebugPrintf("TCL_COIN_DETAIL_SETTING_MENU::OnEnter");
    // The copy is taken anew on each entry and includes edits that the assignments page handed to
    // the container just before.
    if (const SysCoinRecord* record = TclContainerCoinRecord()) m_work = *record;
    TclFixCoinRates(&m_work.coin);
    for (TCL_CURSOR_ITEM* item : {static_cast<TCL_CURSOR_ITEM*>(&m_chute1),
                                  static_cast<TCL_CURSOR_ITEM*>(&m_chute2),
                                  static_cast<TCL_CURSOR_ITEM*>(&m_bonus),
                                  static_cast<TCL_CURSOR_ITEM*>(&m_creditRate)}) {
        // Flags left from an earlier visit would make OnExit save, and end free play, without a
        // step having been made.
        item->SetChanged(0);
    }
    TCL_MENU::OnEnter();
}

void TCL_COIN_DETAIL_SETTING_MENU::OnExit() {
    PlDebugPrintf("TCL_COIN_DETAIL_SETTING_MENU::OnExit");
    // Leaving without a step writes nothing, so free play and a simple rate stay as they were.
    if (m_chute1.IsChanged() == 0 && m_chute2.IsChanged() == 0 && m_bonus.IsChanged() == 0 &&
        m_creditRate.IsChanged() == 0) {
        TCL_MENU::OnExit();
        return;
    }
    // Changed detail rates end free play. unused6 is worked out from the final rates: 1 makes the
    // assignments page show a simple rate, 0 makes it show DETAIL SETTING.
    m_work.coin.freePlay = 0;
    m_work.coin.unused6 = amCreditIsOneCoinOneCredit(&m_work.coin) != 0 ? 1 : 0;
    // The container must hold the new record before SaveCoinSettings is called on it; the
    // assignments page also compares against it in OnCoExit.
    if (SysCoinRecord* record = TclContainerCoinRecord()) *record = m_work;
    PlDebugPrintf("TCL_COIN_DETAIL_SETTING_MENU::OnExit save setting");
    if (TCL_TEST_SETTINGS* settings = TCL_TEST_SETTINGS::GetCurrent()) settings->SaveCoinSettings();
    TCL_MENU::OnExit();
}
