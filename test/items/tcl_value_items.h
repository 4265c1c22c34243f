// Standard items on values owned by the page: a byte stepped through a range
// and a byte cycling through a list of texts. Both set their changed flag
// when they modify the value.
#pragma once

#include <cstdint>

#include "test/menu/tcl_item.h"

// The label is a format with one "%d" for the value.
class TCL_INTEGER_ITEM : public TCL_CURSOR_ITEM {
public:
    TCL_INTEGER_ITEM(const char* label, uint8_t* value, int32_t minimum, int32_t maximum);

    const char* GetText() override;
    void Decide() override { Increment(); }
    // The byte, or the minimum without a value pointer.
    virtual int GetValue();
    virtual void SetMax(int32_t maximum) { m_max = maximum; }
    virtual void SetMin(int32_t minimum) { m_min = minimum; }
    // Up by one, back to the minimum past the maximum.
    virtual void Increment();

private:
    uint8_t* m_value;
    int32_t m_min, m_max;
    char m_valueText[TCL_TEXT_SIZE] = {};
};

class TCL_TOGGLE_ITEM : public TCL_CURSOR_ITEM {
public:
    // The texts end with a null entry.
    TCL_TOGGLE_ITEM(const char* label, uint8_t* value, const char* const* texts);

    const char* GetText() override;
    void Decide() override { Next(); }
    virtual int GetValue();
    // Stores the smaller of the value and the count; the value stored.
    virtual int SetValue(int value);
    // The next text, after the last the first.
    virtual void Next();
    // New texts; the value becomes 0.
    void SetTexts(const char* const* texts);
    int GetCount() const { return m_count; }

private:
    void Recount(const char* const* texts);

    uint8_t* m_value;
    const char* const* m_texts;
    int32_t m_count;
    char m_valueText[TCL_TEXT_SIZE] = {};
};

// Copies the format into the output with the first "%d" replaced by the
// number and "%%" by "%"; other characters as they are.
void TclFormatNumber(char (&out)[TCL_TEXT_SIZE], const char* format, int value);
