// A menu of up to 32 items with a cursor over the selectable ones. Pages are
// subclasses whose items are members of the page; nothing is owned.
#pragma once

#include <cstdint>

#include "test/menu/tcl_point.h"

class TCL_ITEM;
class TCL_TEST;

class TCL_MENU {
public:
    static constexpr int MAX_ITEMS = 32;

    TCL_MENU();
    virtual ~TCL_MENU();

    // Events first (co-exit, exit, enter), then every item's Tick; the item
    // under the cursor as it was at the start gets TCL_FLAG_CURSOR added.
    virtual void OnTick(uint32_t flags);
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnCoExit() {}
    // Every item in order from the position; the position below the last.
    virtual TCL_POINT Draw(TCL_POINT position);
    // The n-th selectable item (n taken modulo their number, -1 the last);
    // unchanged without selectable items. Answers the cursor.
    virtual int SetCursor(int n);
    // n selectable items on from the cursor, wrapping. Answers the cursor.
    virtual int MoveCursor(int n);

    // The item's index, or -1 for null or a full menu.
    int AddItem(TCL_ITEM* item);
    // The new count.
    int RemoveLastItem();
    int CountSelectable() const;

    TCL_TEST* GetTest() const { return m_test; }
    void SetTest(TCL_TEST* test) { m_test = test; }
    int GetCursor() const { return m_cursor; }
    int GetCount() const { return m_count; }
    TCL_ITEM* GetItem(int index) const;

private:
    bool IsSelectableAt(int index) const;
    // From index, steps to following indices (wrapping), counting only
    // selectable ones, until `steps` were counted.
    int StepSelectable(int index, int steps) const;

    TCL_TEST* m_test;
    int32_t m_cursor;
    int32_t m_count;
    TCL_ITEM* m_items[MAX_ITEMS];
};
