// STORAGE INFORMATION: the installed game program (title, game id, program
// type), up to ten installed-program records and the UNINSTALL line with its
// YES/NO question. Everything follows the registered storage service; without
// one the page keeps showing CHECKING and UNINSTALL stays grey.
#pragma once

#include <cstdint>

#include "board/device/am_misc.h"
#include "test/items/tcl_text_items.h"
#include "test/menu/tcl_item.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"

// One installed-program record line: "n)  NAME:v.mm  yyyy/mm/dd".
class TCL_STORAGE_UNINSTALL_STRING_ITEM : public TCL_ITEM {
public:
    TCL_STORAGE_UNINSTALL_STRING_ITEM() : TCL_ITEM(" ") {}
    TCL_POINT Draw(TCL_POINT position) override;

    int32_t m_number = 0;
    char m_name[5] = {};
    int32_t m_version = 0;
    int32_t m_minor = 0;
    int32_t m_year = 0, m_month = 0, m_day = 0;
};

// UNINSTALL: TEST asks "YES NO" (NO chosen first); YES calls the service.
class TCL_STORAGE_UNINSTALL_ITEM : public TCL_CURSOR_ITEM {
public:
    static constexpr int32_t BLINK_TICKS = 180;

    TCL_STORAGE_UNINSTALL_ITEM() : TCL_CURSOR_ITEM("UNINSTALL") {}
    void Tick(uint32_t flags) override;
    const char* GetText() override;
    TCL_POINT Draw(TCL_POINT position) override;
    void Decide() override;
    // Steps the choice, wrapping within YES (0) and NO (1).
    virtual void StepChoice(int direction);

    int32_t m_done = 0;
    int32_t m_confirming = 0;
    int32_t m_choice = 1;
    int32_t m_countdown = 0;
    const char* GetUnderline() const { return m_underline; }

private:
    char m_textBuffer[TCL_TEXT_SIZE] = {};
    char m_underline[TCL_TEXT_SIZE] = {};
};

class TCL_STORAGE_INFORMATION_MENU : public TCL_MENU {
public:
    static constexpr int RECORDS = 10;
    static constexpr int64_t RETRY_USEC = 500000;

    TCL_STORAGE_INFORMATION_MENU();
    void OnEnter() override;
    void OnExit() override;
    TCL_POINT Draw(TCL_POINT position) override;

    void ReadGameProgramLine(int valid);
    void ReadIdentityLines();
    // The number of records read (the first gap ends the list).
    int ReadInstallRecords();

    const char* GetProgramText() const { return m_programText; }
    const char* GetGameIdText() const { return m_gameId; }
    const char* GetProgramTypeText() const { return m_programType; }
    int IsLoaded() const { return m_loaded; }
    TCL_ITEM* GetProgramLine() { return &m_programLine; }
    TCL_STORAGE_UNINSTALL_STRING_ITEM* GetRecordLine(int n) { return &m_records[n]; }
    TCL_STORAGE_UNINSTALL_ITEM* GetUninstallLine() { return &m_uninstall; }
    TCL_LINK_ITEM* GetExitLine() { return &m_exit; }
    TCL_GUIDE_ITEM* GetGuide() { return &m_guide; }
    TCL_ITEM* GetRecordSpacer() { return &m_spacer2; }

private:
    void ResetTexts();

    char m_gameId[64] = {};
    char m_programText[64] = {};
    char m_programType[64] = {};
    int32_t m_loaded = 0;
    int32_t m_uninstallable = 0;
    AmMiscTime m_lastAttempt{};

    TCL_TITLE_ITEM m_title;
    TCL_STRING_ITEM m_programLine, m_gameIdLine, m_programTypeLine;
    TCL_ITEM m_spacer1;
    TCL_STORAGE_UNINSTALL_STRING_ITEM m_records[RECORDS];
    TCL_ITEM m_spacer2;
    TCL_STORAGE_UNINSTALL_ITEM m_uninstall;
    TCL_LINK_ITEM m_exit;
    TCL_GUIDE_ITEM m_guide;
};
