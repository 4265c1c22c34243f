// Standard items that only show texts: a label with a live text, a centred
// title with an optional subtitle, a label with an on or off text.
#pragma once

#include <cstdint>

#include "test/menu/tcl_item.h"

class TCL_STRING_ITEM : public TCL_ITEM {
public:
    // The text is the page's and may change between frames.
    TCL_STRING_ITEM(const char* label, const char* text);

    const char* GetText() override;

private:
    const char* m_textPointer;
    char m_text[TCL_TEXT_SIZE] = {};
};

class TCL_TITLE_ITEM : public TCL_ITEM {
public:
    explicit TCL_TITLE_ITEM(const char* label);
    TCL_TITLE_ITEM(const char* label, int32_t style);
    TCL_TITLE_ITEM(const char* label, const char* subtitle);

    // The title, the subtitle on the next row when there is one, and a blank row.
    TCL_POINT Draw(TCL_POINT position) override;
    virtual const char* GetSubtitle() { return m_subtitle; }

private:
    char m_subtitle[TCL_TEXT_SIZE] = {};
};

class TCL_BOOL_ITEM : public TCL_ITEM {
public:
    TCL_BOOL_ITEM(const char* label, int32_t* flag, const char* onText, const char* offText);

    const char* GetText() override;

private:
    int32_t* m_flag;
    char m_text[TCL_TEXT_SIZE] = {};
    char m_onText[TCL_TEXT_SIZE] = {};
    char m_offText[TCL_TEXT_SIZE] = {};
};
