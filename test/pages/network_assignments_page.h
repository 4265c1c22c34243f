// "NETWORK ASSIGNMENTS": stand-alone or linked, the cabinet id (1 or 2, stored
// as 0 or 1) and the operation mode of a linked pair, loaded on entry and
// written and saved on exit.
#pragma once

#include <cstdint>

#include "test/items/tcl_text_items.h"
#include "test/items/tcl_value_items.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"
#include "test/pages/gameasg_page.h"

class TCL_NETWORK_MENU : public TCL_MENU {
public:
    TCL_NETWORK_MENU();
    ~TCL_NETWORK_MENU() override;

    void OnTick(uint32_t flags) override;
    void OnEnter() override;
    void OnExit() override;
    TCL_POINT Draw(TCL_POINT position) override;

    uint8_t GetCommunication() const { return m_communication; }
    uint8_t GetCabinetId() const { return m_cabinetId; }
    uint8_t GetOperationMode() const { return m_operationMode; }

private:
    // Greys OPERATION MODE (forcing normal when stand-alone) where it cannot be set.
    void ApplyOperationModeRule();

    uint8_t m_communication = 0;
    uint8_t m_cabinetId = 1;
    uint8_t m_operationMode = 0;
    TCL_TITLE_ITEM m_title;
    TCL_ITEM m_blank;
    TCL_TOGGLE_ITEM m_communicationItem;
    TCL_RANGE_INTEGER_ITEM m_cabinetItem;
    TCL_TOGGLE_ITEM m_operationItem;
    TCL_LINK_ITEM m_exit;
    TCL_GUIDE_ITEM m_guide;
};
