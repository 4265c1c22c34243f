/*
 * Edits the simple coin settings on m_work, a copy of the container's coin record that the toggles
 * and both rate items share. OnEnter fills the copy and OnExit writes it back, saving if an item
 * was changed. The co-menus take their own copies from the container, so OnTick hands over the
 * pending edits before one opens, and OnCoExit picks up what it changed.
 */
#include "test/pages/coin_assignments_page.h"

#include <cstdio>
#include <cstring>

#include "framework/core/debug.h"
#include "test/draw/tcl_draw.h"
#include "test/menu/tcl_flags.h"
#include "test/settings/tcl_test_settings.h"

namespace {
const char* const kCommonIndividual[] = {"COMMON", "INDIVIDUAL", nullptr};
}  // namespace

TCL_COIN_ASSIGNMENTS_COINRATE_ITEM::TCL_COIN_ASSIGNMENTS_COINRATE_ITEM(const char* label,
                                                                       SysCoinRecord* work,
                                                                       int32_t chute)
    : TCL_CURSOR_ITEM(label), m_work(work), m_chute(chute) {}

// Chute 0 runs through ten settings: 1 to 5 coins for one credit, then one coin for 2 to 5
// credits, then free play, after which the next press starts again at one to one. Chute 1 shares
// coinToCredit, so it can step its multiplier, 1 to 5, just while that is 1; at 3 coins per credit
// a press leaves the rate as it is.
void TCL_COIN_ASSIGNMENTS_COINRATE_ITEM::Decide() {
    CoinConfig& c = m_work->coin;
    if (c.unused6 == 0 || c.freePlay == 1) {
        c.unused6 = 1;
        c.freePlay = 0;
        c.multiplier[0] = c.multiplier[1] = 1;
        c.bonusAdder = 0;
        c.coinToCredit = 1;
    } else if (m_chute == 0) {
        if (c.multiplier[0] == 1) {
            // From 5 coins the count reaches 6, so it returns to 1 and the multiplier becomes 2;
            // from then on presses take the branch below.
            if (++c.coinToCredit > 5) {
                c.coinToCredit = 1;
                c.multiplier[0] = 2;
            }
        } else if (++c.multiplier[0] > 5) {
            c.multiplier[0] = c.multiplier[1] = 1;
            c.freePlay = 1;
        }
    } else if (c.coinToCredit == 1) {
        if (++c.multiplier[1] > 5) c.multiplier[1] = 1;
    }
    SetChanged(1);
}

const char* TCL_COIN_ASSIGNMENTS_COINRATE_ITEM::FormatRate() {
    const CoinConfig& c = m_work->coin;
    // Free play is tested first because Decide leaves unused6 at 1 when it turns free play on.
    if (c.freePlay == 1) {
        std::snprintf(m_line, sizeof m_line, "    FREE PLAY");
    } else if (c.unused6 != 0) {
        std::snprintf(m_line, sizeof m_line, "    %d COIN(S) COUNT AS %d CREDIT(S)",
                      c.coinToCredit, c.multiplier[TclShownChute(c, m_chute)]);
    } else {
        std::snprintf(m_line, sizeof m_line, "    DETAIL SETTING");
    }
    return m_line;
}

TCL_POINT TCL_COIN_ASSIGNMENTS_COINRATE_ITEM::Draw(TCL_POINT position) {
    // Set on each draw, as the chute type can be toggled on this same page, and before the base
    // class draws, so that label and rate line share the colour.
    if (m_chute == 1) SetGrey(m_work->coin.chuteType == 1 ? 1 : 0);
    TCL_POINT next = TCL_CURSOR_ITEM::Draw(position);
    if (TCL_DRAW* draw = TCL_DRAW::GetCurrent()) {
        draw->DrawText(next, FormatRate(), DrawColour(), GetAlign(), 0);
    }
    return next.Add(0, 1);
}

TCL_COIN_ASSIGNMENTS_MENU::TCL_COIN_ASSIGNMENTS_MENU()
    : m_title("COIN ASSIGNMENTS", " "),
      m_chuteType("COIN CHUTE TYPE        ", &m_work.coin.chuteType, kCommonIndividual),
      m_serviceType("SERVICE TYPE           ", &m_work.coin.serviceType, kCommonIndividual),
      m_rate1("COIN CHUTE #1 COIN TO CREDIT RATE", &m_work, 0),
      m_rate2("COIN CHUTE #2 COIN TO CREDIT RATE", &m_work, 1),
      m_detailLink("DETAIL SETTING", &m_detail),
      m_costLink("GAME COST SETTING", &m_cost),
      m_exit("EXIT", nullptr),
      m_guide("SELECT WITH SERVICE AND PRESS TEST", 0) {
    AddItem(&m_title);
    AddItem(&m_chuteType);
    AddItem(&m_serviceType);
    AddItem(&m_rate1);
    AddItem(&m_rate2);
    // The indices are kept so that OnTick can tell when the cursor is on a co-menu link.
    m_detailIndex = AddItem(&m_detailLink);
    m_costIndex = AddItem(&m_costLink);
    AddItem(&m_exit);
    AddItem(&m_guide);
    SetCursor(-1);
}

bool TCL_COIN_ASSIGNMENTS_MENU::AnyChanged() {
    return m_chuteType.IsChanged() != 0 || m_serviceType.IsChanged() != 0 ||
           m_rate1.IsChanged() != 0 || m_rate2.IsChanged() != 0;
}

void TCL_COIN_ASSIGNMENTS_MENU::ClearChanged() {
    m_chuteType.SetChanged(0);
    m_serviceType.SetChanged(0);
    m_rate1.SetChanged(0);
    m_rate2.SetChanged(0);
}

void TCL_COIN_ASSIGNMENTS_MENU::OnEnter() {
    PlDebugPrintf("TCL_COIN_ASSIGNMENTS_MENU::OnEnter");
    // Without a container record the copy keeps its earlier contents. Zero rates are then raised
    // to 1 in the copy alone.
    if (const SysCoinRecord* record = TclContainerCoinRecord()) m_work = *record;
    TclFixCoinRates(&m_work.coin);
    ClearChanged();
    TCL_MENU::OnEnter();
}

void TCL_COIN_ASSIGNMENTS_MENU::OnTick(uint32_t flags) {
    const int cursor = GetCursor();
    // Has to run before the menu's tick, which may enter the co-menu: that page copies the
    // container record on entry and would otherwise start without the edits made here. The changed
    // flags stay set, so OnExit still saves them.
    if ((flags & TCL_FLAG_TEST_PRESS) != 0 && (cursor == m_detailIndex || cursor == m_costIndex)) {
        PlDebugPrintf("TCL_COIN_ASSIGNMENTS_MENU::OnTick Enter co-menu");
        if (SysCoinRecord* record = TclContainerCoinRecord()) *record = m_work;
    }
    TCL_MENU::OnTick(flags);
}

void TCL_COIN_ASSIGNMENTS_MENU::OnExit() {
    // The container gets the copy on every exit, but the settings are saved just when an item was
    // changed.
    if (SysCoinRecord* record = TclContainerCoinRecord()) *record = m_work;
    if (AnyChanged()) {
        PlDebugPrintf("TCL_COIN_ASSIGNMENTS_MENU::OnExit save setting");
        if (TCL_TEST_SETTINGS* settings = TCL_TEST_SETTINGS::GetCurrent()) {
            settings->SaveCoinSettings();
        }
    }
    TCL_MENU::OnExit();
}

void TCL_COIN_ASSIGNMENTS_MENU::OnCoExit() {
    const SysCoinRecord* record = TclContainerCoinRecord();
    // A difference means the co-menu stored new values. The detail page's copy began with this
    // page's edits in it, so its save took them along and the flags can be cleared. With no
    // difference the flags stay, and pending edits are saved on exit.
    if (record != nullptr && std::memcmp(record, &m_work, sizeof m_work) != 0) {
        PlDebugPrintf("TCL_COIN_ASSIGNMENTS_MENU::OnCoExit changed setting");
        m_work = *record;
        ClearChanged();
    }
    TCL_MENU::OnCoExit();
}
