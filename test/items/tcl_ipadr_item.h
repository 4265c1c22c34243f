// The IPv4 address editor: a label line and an address line; TEST starts
// editing at CANCEL, then the position walks over the twelve digits, SET and
// CANCEL. An address taken from DHCP is grey and cannot be edited.
//
// Positions: 0-11 the digits (p / 3 the number, p % 3 the digit, hundreds
// first), 12 SET, 13 CANCEL. The address is a word whose bytes in memory are
// the four numbers in display order.
#pragma once

#include <cstdint>

#include "test/menu/tcl_item.h"

class TCL_IPADR_ITEM : public TCL_CURSOR_ITEM {
public:
    static constexpr int POSITION_SET = 12;
    static constexpr int POSITION_CANCEL = 13;

    // dhcpState: 2 an address is still awaited, 3 no DHCP client runs.
    TCL_IPADR_ITEM(const char* label, uint8_t* dhcpFlag, int32_t* dhcpState, uint32_t* address);

    void Tick(uint32_t flags) override;
    TCL_POINT Draw(TCL_POINT position) override;
    // Prepares the address and marker lines; answers the cursor text.
    const char* GetText() override;
    int IsGrey() override;
    void Decide() override;
    virtual void StepDigit(int direction);
    virtual void MovePosition(int direction);

    int IsEditing() const { return m_editing; }
    int GetPosition() const { return m_position; }
    uint32_t GetWorking() const;
    const char* GetAddressLine() const { return m_addressLine; }
    const char* GetMarkerLine() const { return m_markerLine; }

private:
    void LoadWorking();
    bool ShowsDashes() const;

    int32_t m_editing = 0;
    int32_t m_position = POSITION_CANCEL;
    uint8_t* m_dhcpFlag;
    int32_t* m_dhcpState;
    uint32_t* m_address;
    uint8_t m_working[4] = {};
    char m_addressLine[TCL_TEXT_SIZE] = {};
    char m_markerLine[TCL_TEXT_SIZE] = {};
};
