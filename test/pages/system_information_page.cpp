/*
 * Shows the board's hardware and version texts and, after a hidden button sequence, edits two
 * bytes of the system record. OnEnter refills the m_texts buffers that the constructor handed to
 * the lines. OnTick is a small state machine over m_editing and m_editStep: it counts SERVICE
 * presses while viewing, then takes the region and after it the model type. Both edits change the
 * record in memory, and the backup copy is written once, after the model is confirmed. Without a
 * current settings object or its record, the remaining texts still appear but the edit cannot
 * start.
 */
#include "test/pages/system_information_page.h"

#include <cstdio>
#include <cstring>

#include "board/osinfo/am_osinfo.h"
#include "framework/core/debug.h"
#include "test/menu/tcl_flags.h"
#include "test/pages/network_port_state.h"
#include "test/settings/tcl_test_settings.h"

namespace {

// Indexed by the record's region byte. The choice item is given no count, so the null entry closes
// the list.
const char* const kRegionTexts[] = {"JP", "US", "EX", nullptr};
const char* const kModelTexts[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", nullptr};

constexpr int kModelByte = 9;  // byte 13 of the record: reserved[9]

// Copies the text up to its line end (at most 63 characters).
void Copy(char (&out)[64], const char* text) {
    std::snprintf(out, sizeof out, "%.*s", int(std::strcspn(text, "\r\n")), text);
}

}  // namespace

TCL_SYSTEM_INFORMATION_MENU::TCL_SYSTEM_INFORMATION_MENU()
    : m_title("SYSTEM INFORMATION"),
      m_mainHeading("MOTHER BOARD"),
      m_serial("  SERIAL NO.     ", m_texts[TEXT_SERIAL]),
      m_kernel("  KERNEL VERSION ", m_texts[TEXT_KERNEL]),
      m_boot("  BOOT VERSION   ", m_texts[TEXT_BOOT]),
      m_regionLine("  REGION         ", m_texts[TEXT_REGION]),
      m_regionChoice("REGION         ", &m_region, kRegionTexts),
      m_modelLine("  MODEL TYPE     ", m_texts[TEXT_MODEL]),
      m_modelChoice("MODEL TYPE     ", &m_model, kModelTexts),
      m_memory("  MEMORY SIZE    ", m_texts[TEXT_MEMORY]),
      m_cpu("  CPU MODEL      ", m_texts[TEXT_CPU]),
      m_storageHeading("STORAGE DEVICE"),
      m_storageModel("  STORAGE MODEL  ", m_texts[TEXT_STORAGE_MODEL]),
      m_storageSize("  STORAGE SIZE   ", m_texts[TEXT_STORAGE_SIZE]),
      m_baseHeading("BASE BOARD"),
      m_baseSerial("  SERIAL NO.     ", m_texts[TEXT_BASE_SERIAL]),
      m_baseFirmware("  FIRM VERSION   ", m_texts[TEXT_BASE_FIRMWARE]),
      m_graphicsHeading("GRAPHIC BOARD"),
      m_deviceId("  DEVICE ID      ", m_texts[TEXT_DEVICE_ID]),
      m_bios("  BIOS VERSION   ", m_texts[TEXT_BIOS]),
      m_soundHeading("SOUND BOARD"),
      m_sound("  ", m_texts[TEXT_SOUND]),
      m_guide("PRESS TEST TO EXIT", 1) {
    // Each choice is added right after the text line it replaces, so swapping the visibility of
    // the two keeps the entry's place in the list.
    for (TCL_ITEM* item : std::initializer_list<TCL_ITEM*>{
             &m_title, &m_mainHeading, &m_serial, &m_kernel, &m_boot, &m_regionLine,
             &m_regionChoice, &m_modelLine, &m_modelChoice, &m_memory, &m_cpu,
             &m_storageHeading, &m_storageModel, &m_storageSize, &m_baseHeading, &m_baseSerial,
             &m_baseFirmware, &m_graphicsHeading, &m_deviceId, &m_bios, &m_soundHeading, &m_sound,
             &m_guide}) {
        AddItem(item);
    }
    m_regionChoice.SetVisible(0);
    m_modelChoice.SetVisible(0);
}

void TCL_SYSTEM_INFORMATION_MENU::SetRegionText(uint8_t region) {
    // Only 0 to 2 have a text. A region byte of 3 would pick the closing null and a larger one
    // would read past the table, so both show "Unknown".
    Copy(m_texts[TEXT_REGION], region < 3 ? kRegionTexts[region] : "Unknown");
}

void TCL_SYSTEM_INFORMATION_MENU::OnEnter() {
    PlPrintf("TCL_SYSTEM_INFORMATION_MENU - OnEnter()\n");
    SystemInfo info{};
    amOsinfoGetSystemInfo(&info);
    // Presses from an earlier visit must not count towards the ten that open the edit.
    m_serviceCount = 0;
    m_editing = 0;
    m_editStep = 0;
    m_guide.SetVisible(0);

    SysMainBoardRecord* record = nullptr;
    if (TCL_TEST_SETTINGS* settings = TCL_TEST_SETTINGS::GetCurrent()) {
        record = settings->GetSystemRecord();
    }
    if (record != nullptr) {
        // One zeroed byte more than the field, so a board id that fills it completely still ends
        // as a string.
        char serial[sizeof record->boardId + 1] = {};
        std::memcpy(serial, record->boardId, sizeof record->boardId);
        Copy(m_texts[TEXT_SERIAL], serial);
        SetRegionText(record->region);
        std::snprintf(m_texts[TEXT_MODEL], 64, "%d", record->reserved[kModelByte]);
    }
    Copy(m_texts[TEXT_KERNEL], info.osRelease);
    // The version is put together in hexadecimal: major 1, minor 10 and build 0x23 give "1", then
    // "1.0A", then "1.0A(BUILD 0023)".
    char piece[16];
    std::snprintf(piece, sizeof piece, "%X", info.bootMajor);
    Copy(m_texts[TEXT_BOOT], piece);
    std::snprintf(piece, sizeof piece, ".%02X", info.bootMinor);
    // strncat's limit leaves out the terminator, so 63 minus the present length keeps the result
    // within the 64-byte buffer.
    std::strncat(m_texts[TEXT_BOOT], piece, 63 - std::strlen(m_texts[TEXT_BOOT]));
    std::snprintf(piece, sizeof piece, "(BUILD %04X)", info.bootBuild);
    std::strncat(m_texts[TEXT_BOOT], piece, 63 - std::strlen(m_texts[TEXT_BOOT]));
    std::snprintf(m_texts[TEXT_MEMORY], 64, "%d MB", int(info.memoryMb));
    const int cpu = amOsinfoGetCpuType();
    Copy(m_texts[TEXT_CPU], cpu == 1 ? "3.00" : cpu == 2 ? "2.80" : "UNKNOWN");

    // An empty model text stands for no storage device. Its lines then stay in the list in grey,
    // whereas the lines of an absent base board are hidden.
    const bool storage = info.diskModel[0] != '\0';
    if (storage) {
        Copy(m_texts[TEXT_STORAGE_MODEL], info.diskModel);
        std::snprintf(m_texts[TEXT_STORAGE_SIZE], 64, "%d MB", int(info.diskCapacityMb));
    }
    for (TCL_ITEM* line : {static_cast<TCL_ITEM*>(&m_storageHeading),
                           static_cast<TCL_ITEM*>(&m_storageModel),
                           static_cast<TCL_ITEM*>(&m_storageSize)}) {
        line->SetGrey(storage ? 0 : 1);
    }

    const bool baseBoard = TclBaseBoardPresent();
    for (TCL_ITEM* line : {static_cast<TCL_ITEM*>(&m_baseHeading),
                           static_cast<TCL_ITEM*>(&m_baseSerial),
                           static_cast<TCL_ITEM*>(&m_baseFirmware)}) {
        line->SetVisible(baseBoard ? 1 : 0);
    }
    if (baseBoard) {
        // The id and version are used only with the module loaded, where an empty one shows
        // "Unknown"; "-.--" marks a board whose module is not loaded.
        if (TclBaseBoardModuleLoaded()) {
            Copy(m_texts[TEXT_BASE_SERIAL], info.baseBoardId[0] ? info.baseBoardId : "Unknown");
            Copy(m_texts[TEXT_BASE_FIRMWARE],
                 info.baseBoardVersion[0] ? info.baseBoardVersion : "Unknown");
        } else {
            Copy(m_texts[TEXT_BASE_FIRMWARE], "-.--");
        }
    }
    Copy(m_texts[TEXT_DEVICE_ID], info.videoCard);
    Copy(m_texts[TEXT_BIOS], info.videoBios);
    Copy(m_texts[TEXT_SOUND], info.soundCard);
    m_guide.SetVisible(1);
}

void TCL_SYSTEM_INFORMATION_MENU::OnTick(uint32_t flags) {
    // Looked up again on each tick, because the settings object clears the current pointer when it
    // is destroyed.
    SysMainBoardRecord* record = nullptr;
    TCL_TEST_SETTINGS* settings = TCL_TEST_SETTINGS::GetCurrent();
    if (settings != nullptr) record = settings->GetSystemRecord();
    const bool test = (flags & TCL_FLAG_TEST_PRESS) != 0;
    if (m_editing == 0) {
        // Counted before the check below, so both buttons in one tick work: after nine presses, a
        // tick with SERVICE and TEST raises the count to 10 and opens the edit.
        if ((flags & TCL_FLAG_SERVICE_PRESS) != 0) ++m_serviceCount;
        if (test && m_serviceCount > 9 && record != nullptr) {
            // The constructor gave the choice the address of m_region, so it is loaded from the
            // record first and the edit starts at the stored value.
            m_region = record->region;
            m_regionChoice.SetValue(m_region);
            m_regionChoice.SetVisible(1);
            m_regionLine.SetVisible(0);
            m_serviceCount = 0;
            m_editing = 1;
            // TEST confirms a value during the edit, so the guide must not treat it as the exit.
            m_guide.SetExitFlag(0);
            SetCursor(-1);
            // The press that opens the edit is used up here; passed on, the base menu would act on
            // it as well.
            flags &= ~uint32_t(TCL_FLAG_TEST_PRESS);
        }
        TCL_MENU::OnTick(flags);
        return;
    }
    if (test) {
        if (m_editStep == 0) {
            // Changes the record in memory only; WriteSystemRecord in the model step stores region
            // and model together.
            if (record != nullptr) record->region = m_region;
            SetRegionText(m_region);
            m_regionChoice.SetVisible(0);
            m_regionLine.SetVisible(1);
            m_model = record != nullptr ? record->reserved[kModelByte] : 0;
            m_modelChoice.SetValue(m_model);
            m_modelChoice.SetVisible(1);
            m_modelLine.SetVisible(0);
            SetCursor(-1);
            m_editStep = 1;
        } else {
            if (record != nullptr) record->reserved[kModelByte] = m_model;
            // The value is loaded from a record byte, which can hold up to 255, while only 0 to 9
            // are model types the choice lists.
            if (m_model <= 9) {
                std::snprintf(m_texts[TEXT_MODEL], 64, "%d", m_model);
            } else {
                Copy(m_texts[TEXT_MODEL], "Unknown");
            }
            m_modelChoice.SetVisible(0);
            m_modelLine.SetVisible(1);
            m_editStep = 0;
            if (settings != nullptr) settings->WriteSystemRecord();
            // Back to viewing: TEST may exit again. The press count was zeroed when the edit
            // opened and did not rise during it, so another edit needs ten new presses.
            m_guide.SetExitFlag(1);
            m_editing = 0;
        }
        TCL_MENU::OnTick(flags & ~uint32_t(TCL_FLAG_TEST_PRESS));
        return;
    }
    // TEST has already served as the confirmation above, so during the edit SERVICE is handed to
    // the base menu in its place, and the menu never sees the real TEST.
    if ((flags & TCL_FLAG_SERVICE_PRESS) != 0) {
        flags = (flags & ~uint32_t(TCL_FLAG_SERVICE_PRESS)) | TCL_FLAG_TEST_PRESS;
    }
    TCL_MENU::OnTick(flags);
}
