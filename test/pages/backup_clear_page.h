// "BACKUP DATA CLEAR": on YES clears the credits and coin bookkeeping of the
// credit engine and the game's bookkeeping and rankings (settings stay),
// shows COMPLETED and waits for TEST.
#pragma once

#include <cstdint>

#include "test/items/tcl_text_items.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"

// TEST confirms instead of leaving; once confirmed the item takes no input.
class TCL_BACKUP_CLEAR_YES_ITEM : public TCL_LINK_ITEM {
public:
    explicit TCL_BACKUP_CLEAR_YES_ITEM(const char* label);

    void Tick(uint32_t flags) override;
    void Decide() override { m_confirmed = 1; }
    void CursorPrev() override;
    void CursorNext() override;

    int IsConfirmed() const { return m_confirmed; }
    void SetConfirmed(int32_t confirmed) { m_confirmed = confirmed; }

private:
    int32_t m_confirmed = 0;
};

class TCL_BACKUP_CLEAR_MENU : public TCL_MENU {
public:
    TCL_BACKUP_CLEAR_MENU();

    void OnTick(uint32_t flags) override;
    void OnEnter() override;
    TCL_POINT Draw(TCL_POINT position) override;

    int IsCompleted() const { return m_completed; }

private:
    static void Clear();

    int32_t m_completed = 0;
    TCL_TITLE_ITEM m_title;
    TCL_BACKUP_CLEAR_YES_ITEM m_yes;
    TCL_LINK_ITEM m_no;
    TCL_GUIDE_ITEM m_guide;
};
