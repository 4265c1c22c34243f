// Menu items: the base (a label drawn on one row) and the selectable item
// with the cursor mark, the decide action and the changed flag.
#pragma once

#include <cstdint>

#include "test/draw/tcl_colour.h"
#include "test/menu/tcl_point.h"

class TCL_MENU;

constexpr int TCL_TEXT_SIZE = 64;

// Alignments of DrawText: left at the column, centred on the screen, right
// (the text ends just before the column).
enum : int32_t {
    TCL_ALIGN_LEFT = 0,
    TCL_ALIGN_CENTRE = 1,
    TCL_ALIGN_RIGHT = 2,
    TCL_ALIGN_CENTRE_BLOCK = 3,
};

// Copies at most TCL_TEXT_SIZE - 1 characters and terminates; null gives "(null)".
void TclCopyText(char (&field)[TCL_TEXT_SIZE], const char* text);
// The two texts one after the other ("%s%s"), truncated to the field.
void TclJoinText(char (&field)[TCL_TEXT_SIZE], const char* first, const char* second);

class TCL_ITEM {
public:
    explicit TCL_ITEM(const char* label);
    TCL_ITEM(const char* label, int32_t style);
    virtual ~TCL_ITEM();

    virtual void Tick(uint32_t /*flags*/) {}
    // Invisible: the position unchanged. Else the text on the position's row
    // (grey when IsGrey) and the next row.
    virtual TCL_POINT Draw(TCL_POINT position);
    virtual const char* GetText() { return m_label; }
    virtual int GetAlign() { return m_align; }
    virtual int GetStyle() { return m_style; }
    virtual int IsVisible() { return m_visible; }
    virtual int IsGrey() { return m_grey; }
    virtual int IsSelectable() { return 0; }

    void SetLabel(const char* label) { TclCopyText(m_label, label); }
    void SetAlign(int32_t align) { m_align = align; }
    void SetVisible(int32_t visible) { m_visible = visible; }
    void SetGrey(int32_t grey) { m_grey = grey; }
    void SetStyle(int32_t style) { m_style = style; }
    TCL_MENU* GetMenu() const { return m_menu; }
    void SetMenu(TCL_MENU* menu) { m_menu = menu; }
    const char* GetLabel() const { return m_label; }

protected:
    // The colour Draw uses.
    uint32_t DrawColour() { return IsGrey() != 0 ? TCL_COLOUR_GREY : TCL_COLOUR_WHITE; }

private:
    TCL_MENU* m_menu = nullptr;
    char m_label[TCL_TEXT_SIZE];
    int32_t m_align = TCL_ALIGN_LEFT;
    int32_t m_visible = 1;
    int32_t m_grey = 0;
    int32_t m_style = 0;
};

class TCL_CURSOR_ITEM : public TCL_ITEM {
public:
    using TCL_ITEM::TCL_ITEM;

    // Keeps the cursor flag; under the cursor the first of: TEST press
    // decides, previous-item moves back, next-item moves on.
    void Tick(uint32_t flags) override;
    // "->" or two spaces, then the label.
    const char* GetText() override;
    int IsSelectable() override { return IsVisible() != 0 && IsGrey() == 0 ? 1 : 0; }

    virtual void Decide() {}
    virtual void CursorPrev();
    virtual void CursorNext();
    virtual int IsChanged() { return m_changed; }
    virtual void SetChanged(int32_t changed) { m_changed = changed; }

    int IsUnderCursor() const { return m_underCursor; }

protected:
    int32_t m_underCursor = 0;
    char m_text[TCL_TEXT_SIZE] = {};
    int32_t m_changed = 0;
};
