/*
 * Keeps a list of item pointers and a cursor index that moves over the items selectable at that
 * moment. OnTick runs the event hooks and then hands the flags to the items, of which the one
 * under the cursor may call MoveCursor in return. Draw passes a position from item to item, each
 * answering where the next one starts.
 */
#include "test/menu/tcl_menu.h"

#include "test/menu/tcl_flags.h"
#include "test/menu/tcl_item.h"

TCL_MENU::TCL_MENU() : m_test(nullptr), m_cursor(-1), m_count(0), m_items{} {}

TCL_MENU::~TCL_MENU() = default;

void TCL_MENU::OnTick(uint32_t flags) {
    // Kept from before the items run: otherwise a next-item press on item 1 would move the cursor
    // to item 2, which would then act on the same press.
    const int cursor = m_cursor;
    if (flags & TCL_FLAG_COEXIT) OnCoExit();
    if (flags & TCL_FLAG_EXIT) OnExit();
    if (flags & TCL_FLAG_ENTER) OnEnter();
    for (int i = 0; i < m_count; ++i) {
        m_items[i]->Tick(i == cursor ? flags | TCL_FLAG_CURSOR : flags);
    }
}

TCL_POINT TCL_MENU::Draw(TCL_POINT position) {
    for (int i = 0; i < m_count; ++i) position = m_items[i]->Draw(position);
    return position;
}

bool TCL_MENU::IsSelectableAt(int index) const {
    return index >= 0 && index < m_count && m_items[index]->IsSelectable() != 0;
}

int TCL_MENU::StepSelectable(int index, int steps) const {
    // Ends only if some item is selectable; both callers return early when none is.
    while (steps > 0) {
        index = index + 1 >= m_count ? 0 : index + 1;
        if (IsSelectableAt(index)) --steps;
    }
    return index;
}

int TCL_MENU::SetCursor(int n) {
    const int s = CountSelectable();
    if (s == 0) return m_cursor;
    // Brings negative numbers into range: with 3 selectable items, -1 gives 2, the last.
    const int k = (n % s + s) % s;
    // If item 0 is not selectable, one more step is needed to reach the first that is.
    m_cursor = StepSelectable(0, k + (IsSelectableAt(0) ? 0 : 1));
    return m_cursor;
}

int TCL_MENU::MoveCursor(int n) {
    const int s = CountSelectable();
    if (s == 0 || n == 0) return m_cursor;
    const int k = (n % s + s) % s;
    m_cursor = StepSelectable(m_cursor, k + (IsSelectableAt(m_cursor) ? 0 : 1));
    return m_cursor;
}

int TCL_MENU::AddItem(TCL_ITEM* item) {
    if (item == nullptr || m_count >= MAX_ITEMS) return -1;
    m_items[m_count] = item;
    item->SetMenu(this);
    return m_count++;
}

int TCL_MENU::RemoveLastItem() {
    if (m_count > 0) --m_count;
    if (m_cursor >= m_count) m_cursor = -1;
    return m_count;
}

int TCL_MENU::CountSelectable() const {
    int n = 0;
    for (int i = 0; i < m_count; ++i) n += m_items[i]->IsSelectable() != 0 ? 1 : 0;
    return n;
}

TCL_ITEM* TCL_MENU::GetItem(int index) const {
    return index >= 0 && index < m_count ? m_items[index] : nullptr;
}
