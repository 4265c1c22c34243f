// "BOOKKEEPING": four read-only pages shown one after another: coins and
// credits, games and play times, and the game-length histograms of versus and
// story mode (30-second classes, the last for ten minutes and more).
#pragma once

#include <cstdint>

#include "test/items/tcl_text_items.h"
#include "test/menu/tcl_continuous_menu.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"

class TCL_BOOKKEEPING_COIN_PAGE : public TCL_MENU {
public:
    static constexpr int LINES = 7;

    TCL_BOOKKEEPING_COIN_PAGE();
    void OnEnter() override;
    TCL_POINT Draw(TCL_POINT position) override;

private:
    char m_chuteText[4][TCL_TEXT_SIZE] = {};
    char m_totalCoins[TCL_TEXT_SIZE] = {};
    char m_coinCredits[TCL_TEXT_SIZE] = {};
    char m_serviceCredits[TCL_TEXT_SIZE] = {};
    char m_totalCredits[TCL_TEXT_SIZE] = {};
    TCL_TITLE_ITEM m_title;
    TCL_STRING_ITEM m_lines[LINES];
    TCL_GUIDE_ITEM m_guide;
};

class TCL_BOOKKEEPING_TIME_PAGE : public TCL_MENU {
public:
    static constexpr int LINES = 19;

    explicit TCL_BOOKKEEPING_TIME_PAGE(const char* title);
    void OnEnter() override;
    TCL_POINT Draw(TCL_POINT position) override;

private:
    char m_values[LINES][TCL_TEXT_SIZE] = {};
    TCL_TITLE_ITEM m_title;
    TCL_STRING_ITEM m_lines[LINES];
    TCL_GUIDE_ITEM m_guide;
};

class TCL_BOOKKEEPING_HISTOGRAM_PAGE : public TCL_MENU {
public:
    static constexpr int CLASSES = 21;

    // mode 1 versus, 0 story.
    TCL_BOOKKEEPING_HISTOGRAM_PAGE(const char* title, int32_t mode, const char* guide);
    void OnEnter() override;
    TCL_POINT Draw(TCL_POINT position) override;

    const int32_t* GetCounts() const { return m_counts; }

protected:
    // One row of the 5:3 screen through the graphics library's debug text.
    virtual void PrintDebugRow(int x, int y, const char* text);

private:
    int32_t m_mode;
    int32_t m_counts[CLASSES] = {};
    TCL_TITLE_ITEM m_title;
    TCL_GUIDE_ITEM m_guide;
};

// The class row k (0 to 20) with its count.
void TclHistogramRow(char (&out)[TCL_TEXT_SIZE], int k, int32_t count);

class TCL_BOOKKEEPING_MENU : public TCL_CONTINUOUS_MENU {
public:
    TCL_BOOKKEEPING_MENU();

private:
    TCL_BOOKKEEPING_COIN_PAGE m_coinPage;
    TCL_BOOKKEEPING_TIME_PAGE m_timePage;
    TCL_BOOKKEEPING_HISTOGRAM_PAGE m_versusPage;
    TCL_BOOKKEEPING_HISTOGRAM_PAGE m_storyPage;
};
