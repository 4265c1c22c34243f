// SYSTEM INFORMATION: the board's serial number, versions, region, model
// type, memory, processor, storage, base board, graphics and sound board.
// Ten SERVICE presses and then TEST open a hidden edit of region and model
// type, stored in the system record after the second confirmation.
#pragma once

#include <cstdint>

#include "test/items/tcl_text_items.h"
#include "test/items/tcl_value_items.h"
#include "test/menu/tcl_link_item.h"
#include "test/menu/tcl_menu.h"

class TCL_SYSTEM_INFORMATION_MENU : public TCL_MENU {
public:
    enum {
        TEXT_SERIAL,
        TEXT_KERNEL,
        TEXT_BOOT,
        TEXT_REGION,
        TEXT_MODEL,
        TEXT_MEMORY,
        TEXT_CPU,
        TEXT_STORAGE_MODEL,
        TEXT_STORAGE_SIZE,
        TEXT_BASE_SERIAL,
        TEXT_BASE_FIRMWARE,
        TEXT_DEVICE_ID,
        TEXT_BIOS,
        TEXT_SOUND,
        TEXTS
    };

    TCL_SYSTEM_INFORMATION_MENU();
    void OnEnter() override;
    void OnTick(uint32_t flags) override;

    const char* GetValueText(int index) const { return m_texts[index]; }
    int IsEditing() const { return m_editing; }
    int GetEditStep() const { return m_editStep; }
    TCL_ITEM* GetStorageHeading() { return &m_storageHeading; }
    TCL_ITEM* GetBaseBoardHeading() { return &m_baseHeading; }
    TCL_TOGGLE_ITEM* GetRegionChoice() { return &m_regionChoice; }
    TCL_TOGGLE_ITEM* GetModelChoice() { return &m_modelChoice; }

private:
    void SetRegionText(uint8_t region);

    char m_texts[TEXTS][64] = {};
    int32_t m_serviceCount = 0;
    int32_t m_editing = 0;
    int32_t m_editStep = 0;
    uint8_t m_region = 0;
    uint8_t m_model = 0;

    TCL_TITLE_ITEM m_title;
    TCL_ITEM m_mainHeading;
    TCL_STRING_ITEM m_serial, m_kernel, m_boot, m_regionLine;
    TCL_TOGGLE_ITEM m_regionChoice;
    TCL_STRING_ITEM m_modelLine;
    TCL_TOGGLE_ITEM m_modelChoice;
    TCL_STRING_ITEM m_memory, m_cpu;
    TCL_ITEM m_storageHeading;
    TCL_STRING_ITEM m_storageModel, m_storageSize;
    TCL_ITEM m_baseHeading;
    TCL_STRING_ITEM m_baseSerial, m_baseFirmware;
    TCL_ITEM m_graphicsHeading;
    TCL_STRING_ITEM m_deviceId, m_bios;
    TCL_ITEM m_soundHeading;
    TCL_STRING_ITEM m_sound;
    TCL_GUIDE_ITEM m_guide;
};
