/*
 * Shows the coin and game counters as a run of four pages. The menu at the end chains them: a TEST
 * press on a page closes it through its guide line, and the co-exit event then opens the next.
 * Each page takes its figures in OnEnter, as formatted text or as copied counts, and Draw works
 * from those, so the figures stand still until the page is entered again.
 */
#include "test/pages/bookkeeping_page.h"

#include <cstdio>

#include "board/backup/backup_mgr.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "test/draw/tcl_colour.h"
#include "test/draw/tcl_draw.h"
#include "test/pages/game_page_footer.h"
#include "test/settings/tcl_test_settings.h"

namespace {

// Shared by the pages that have another one after them; the last page brings its own text.
constexpr char kContinue[] = "PRESS TEST BUTTON TO CONTINUE";

// Splits seconds into days, hours, minutes and seconds.
void DaysHours(char (&out)[TCL_TEXT_SIZE], uint32_t total) {
    uint32_t d = 0, h = 0, m = 0, s = 0;
    FormatDaysHours(&d, &h, &m, &s, total);
    // Fixed widths keep the parts in their columns: 90061 seconds read 1D 01H 01M 01S.
    std::snprintf(out, sizeof out, "       %4uD %02uH %02uM %02uS", d, h, m, s);
}

// The padding makes 15 + 5 + 1 + 3 = 24 characters, the same as in DaysHours and Count, so the
// figures end in one column as long as the leading number fits its field.
void MinutesSeconds(char (&out)[TCL_TEXT_SIZE], uint32_t total) {
    uint32_t m = 0, s = 0;
    FormatMinutesSeconds(&m, &s, total);
    std::snprintf(out, sizeof out, "               %4uM %02uS", m, s);
}

void Count(char (&out)[TCL_TEXT_SIZE], uint32_t value) {
    // Five digits is a minimum width: a value of 100000 is not cut but makes the text one
    // character longer.
    std::snprintf(out, sizeof out, "                   %5u", value);
}

}  // namespace

// ---- Page 1: coins and credits --------------------------------------------------------

TCL_BOOKKEEPING_COIN_PAGE::TCL_BOOKKEEPING_COIN_PAGE()
    : m_title("BOOKKEEPING        PAGE1/4"),
      m_lines{{"COIN1", m_chuteText[0]},          {"COIN2", m_chuteText[1]},
              {"TOTAL COINS", m_totalCoins},      {" ", ""},
              {"COIN CREDITS", m_coinCredits},    {"SERVICE CREDITS", m_serviceCredits},
              {"TOTAL CREDITS", m_totalCredits}},
      m_guide(kContinue, 1) {
    AddItem(&m_title);
    for (TCL_STRING_ITEM& line : m_lines) {
        line.SetAlign(TCL_ALIGN_CENTRE_BLOCK);
        AddItem(&line);
    }
    // Draw places the items by hand, but they must still be added: this is what gets them ticked
    // and gives the guide the menu through which it asks for the exit.
    AddItem(&m_guide);
}

void TCL_BOOKKEEPING_COIN_PAGE::OnEnter() {
    TCL_TEST_SETTINGS* settings = TCL_TEST_SETTINGS::GetCurrent();
    const SysCreditRecord* record = settings != nullptr ? settings->GetCreditRecord() : nullptr;
    auto word = [&](int i) {
        // Without settings or a record the page shows zeros.
        return record != nullptr ? int32_t(record->bookkeeping.counter[i]) : 0;
    };
    // Counters 0 to 3 fill the chute texts, of which the page has lines for the first two; 4 to 7
    // are the totals below.
    for (int i = 0; i < 4; ++i)
        std::snprintf(m_chuteText[i], sizeof m_chuteText[i], "           %6d", word(i));
    // The padding differs so that label and figure make 22 characters together: COIN1 has 5 + 11 +
    // 6, TOTAL COINS 11 + 5 + 6, SERVICE CREDITS 15 + 1 + 6. A changed label needs its padding
    // changed too.
    std::snprintf(m_totalCoins, sizeof m_totalCoins, "     %6d", word(4));
    std::snprintf(m_coinCredits, sizeof m_coinCredits, "    %6d", word(5));
    std::snprintf(m_serviceCredits, sizeof m_serviceCredits, " %6d", word(6));
    std::snprintf(m_totalCredits, sizeof m_totalCredits, "   %6d", word(7));
    TCL_MENU::OnEnter();
}

TCL_POINT TCL_BOOKKEEPING_COIN_PAGE::Draw(TCL_POINT position) {
    position = m_title.Draw(position);
    for (TCL_STRING_ITEM& line : m_lines) position = line.Draw(position);
    // The guide has a fixed row, so the returned position is the one below the last line, not
    // below the guide.
    TclGameDrawOnRow(&m_guide, position.x, TclGameRow(22, 28));
    return position;
}

// ---- Page 2: games and play times -------------------------------------------------

TCL_BOOKKEEPING_TIME_PAGE::TCL_BOOKKEEPING_TIME_PAGE(const char* title)
    : m_title(title),
      m_lines{{"NUMBER OF GAMES          ", m_values[0]},  {"  VERSUS MODE            ", m_values[1]},
              {"  STORY MODE             ", m_values[2]},  {"NUMBER OF CONTINUE       ", m_values[3]},
              {"  VERSUS MODE            ", m_values[4]},  {"  STORY MODE             ", m_values[5]},
              {"TOTAL TIME               ", m_values[6]},  {"PLAY TIME                ", m_values[7]},
              {"  VERSUS MODE            ", m_values[8]},  {"  STORY MODE             ", m_values[9]},
              {"AVERAGE PLAY TIME        ", m_values[10]}, {"  VERSUS MODE            ", m_values[11]},
              {"  STORY MODE             ", m_values[12]}, {"LONGEST PLAY TIME        ", m_values[13]},
              {"  VERSUS MODE            ", m_values[14]}, {"  STORY MODE             ", m_values[15]},
              {"SHORTEST PLAY TIME       ", m_values[16]}, {"  VERSUS MODE            ", m_values[17]},
              {"  STORY MODE             ", m_values[18]}},
      m_guide(kContinue, 1) {
    AddItem(&m_title);
    for (TCL_STRING_ITEM& line : m_lines) AddItem(&line);
    AddItem(&m_guide);
}

void TCL_BOOKKEEPING_TIME_PAGE::OnEnter() {
    // Starts as all zeros, so a figure that is not filled in shows as 0.
    BookkeepingSummary s{};
    CBackupMgr::GetBookkeepingSummary(&s);
    // The order matches the three lines of each group, total, versus and story. With i = 1 the
    // versus figures go to the values 1, 4, 8, 11, 14 and 17.
    const int columns[3] = {BOOK_TOTAL, BOOK_VERSUS, BOOK_STORY};
    for (int i = 0; i < 3; ++i) {
        Count(m_values[i], s.games[columns[i]]);
        Count(m_values[3 + i], s.continues[columns[i]]);
        DaysHours(m_values[7 + i], s.playTime[columns[i]]);
        MinutesSeconds(m_values[10 + i], s.averagePlay[columns[i]]);
        MinutesSeconds(m_values[13 + i], s.longestPlay[columns[i]]);
        MinutesSeconds(m_values[16 + i], s.shortestPlay[columns[i]]);
    }
    // The total time is a single line between the counts and the play times, so it has no place in
    // the loop.
    DaysHours(m_values[6], s.uptime);
    TCL_MENU::OnEnter();
}

TCL_POINT TCL_BOOKKEEPING_TIME_PAGE::Draw(TCL_POINT position) {
    position = m_title.Draw(position);
    const int column = position.x;
    // Only the lines are indented; the old column is kept for the guide and for the caller.
    position.x = column + 5;
    // The 24-row screen has no room for the blank rows under the title and
    // between the counts and the times: the last line would fall on the
    // guide's row 22.
    const bool compact = TclGameRow(1, 0) == 1;
    if (compact) position.Add(0, -1);
    for (int i = 0; i < LINES; ++i) {
        if (i == 6 && !compact) position.Add(0, 1);
        position = m_lines[i].Draw(position);
    }
    position.x = column;
    TclGameDrawOnRow(&m_guide, column, TclGameRow(22, 28));
    return position;
}

// ---- Pages 3 and 4: histograms ----------------------------------------------------------

void TclHistogramRow(char (&out)[TCL_TEXT_SIZE], int k, int32_t count) {
    // Each class is 30 seconds wide, two to a minute. Class 7 gives minute 3 and is odd, so it
    // reads 3M 30S - 3M 59S; class 20 starts at 20 * 30 = 600 seconds, the 10 minutes of the OVER
    // row.
    const int m = k / 2;
    if (k >= 20) {
        // Padded to the 21 characters that the range takes in the other rows, so the counts line
        // up.
        std::snprintf(out, sizeof out, "    OVER      10M 00S %8d", count);
    } else if (k % 2 == 0) {
        std::snprintf(out, sizeof out, "%4dM 00S - %4dM 29S %8d", m, m, count);
    } else {
        std::snprintf(out, sizeof out, "%4dM 30S - %4dM 59S %8d", m, m, count);
    }
}

// One class serves both histograms: mode 1 takes the versus counts and heading, other values the
// story ones. The rows are not items, as Draw writes them directly, so only the title and the
// guide are added.
TCL_BOOKKEEPING_HISTOGRAM_PAGE::TCL_BOOKKEEPING_HISTOGRAM_PAGE(const char* title, int32_t mode,
                                                               const char* guide)
    : m_mode(mode), m_title(title), m_guide(guide, 1) {
    AddItem(&m_title);
    AddItem(&m_guide);
}

void TCL_BOOKKEEPING_HISTOGRAM_PAGE::OnEnter() {
    BookkeepingSummary s{};
    CBackupMgr::GetBookkeepingSummary(&s);
    const uint32_t* classes = m_mode == 1 ? s.versusHistogram : s.storyHistogram;
    // The counts are copied because classes points into the local summary, which is gone after
    // this call.
    for (int k = 0; k < CLASSES; ++k) m_counts[k] = int32_t(classes[k]);
    TCL_MENU::OnEnter();
}

void TCL_BOOKKEEPING_HISTOGRAM_PAGE::PrintDebugRow(int x, int y, const char* text) {
    // The row goes in as an argument, so a percent sign in it would not be read as a format.
    qvDebugPrintAt(x, y, "%s", text);
}

TCL_POINT TCL_BOOKKEEPING_HISTOGRAM_PAGE::Draw(TCL_POINT position) {
    const int titleRow = position.y;
    position = m_title.Draw(position);
    // Counted from the title's own row, not from the position its Draw returns, so the heading
    // stays directly below the title.
    const int headingRow = titleRow + 1;
    TclGameCentredLine(position.x, headingRow,
                       m_mode == 1 ? "   GAME HISTOGRAM(VERSUS MODE)"
                                   : "   GAME HISTOGRAM(STORY MODE)");
    TCL_DRAW* draw = TCL_DRAW::GetCurrent();
    char row[TCL_TEXT_SIZE];
    // In this aspect class the rows are written as debug text in cells of 0.8 times the normal
    // size, otherwise as centred lines of normal size.
    if (CBackupMgr::GetAspectClass() == 2) {
        const int cw = draw != nullptr ? draw->GetCharWidth() : 0;
        const int ch = draw != nullptr ? draw->GetCharHeight() : 0;
        for (int k = 0; k < CLASSES; ++k) {
            TclHistogramRow(row, k, m_counts[k]);
            qvDebugPrintSetCellWidth(int32_t(cw * 0.8));
            qvDebugPrintSetCellHeight(int32_t(ch * 0.8));
            qvDebugPrintSetColor(0xFFFFFFFF);
            // The product is cut to an integer only at the end, so the rows do not drift: with a
            // height of 16 the first three lie at 76, 89 and 102.
            PrintDebugRow(int(cw * 35 * 0.8), int(ch * (6 + k) * 0.8), row);
            // The normal cell size is put back after each row, so later debug text does not come
            // out small.
            qvDebugPrintSetCellWidth(cw);
            qvDebugPrintSetCellHeight(ch);
        }
    } else {
        for (int k = 0; k < CLASSES; ++k) {
            TclHistogramRow(row, k, m_counts[k]);
            // The first row is two below the heading, which leaves one row blank.
            TclGameCentredLine(position.x, headingRow + 2 + k, row);
        }
    }
    TclGameDrawOnRow(&m_guide, position.x, TclGameRow(22, 28));
    return position;
}

// The pages open in the order of the AddMenu calls, which must therefore agree with the page
// numbers in the titles. The menu keeps pointers to its own members.
TCL_BOOKKEEPING_MENU::TCL_BOOKKEEPING_MENU()
    : m_timePage("BOOKKEEPING        PAGE2/4"),
      m_versusPage("BOOKKEEPING        PAGE3/4", 1, kContinue),
      m_storyPage("BOOKKEEPING        PAGE4/4", 0, "PRESS TEST BUTTON TO EXIT") {
    AddMenu(&m_coinPage);
    AddMenu(&m_timePage);
    AddMenu(&m_versusPage);
    AddMenu(&m_storyPage);
}
