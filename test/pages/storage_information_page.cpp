/*
 * Shows the installed program, its identity and its install records, and offers to uninstall.
 * Loading happens in the page's Draw, which retries at intervals until the storage is ready and
 * then fills all lines once, guarded by m_loaded. The UNINSTALL line asks YES or NO before it
 * calls the storage and reports success through m_done. Draw reads that flag to replace EXIT with
 * the guide as the way out, and OnExit reads it to put the page back to its unloaded state.
 */
#include "test/pages/storage_information_page.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "board/disk/am_chunk_data.h"
#include "board/disk/boot_dir.h"
#include "framework/core/debug.h"
#include "test/draw/tcl_draw.h"
#include "test/menu/tcl_flags.h"
#include "test/pages/storage_records.h"
#include "test/pages/tcl_storage.h"
#include "test/settings/tcl_test_settings.h"

namespace {

const char kGuideSelect[] = "SELECT WITH SERVICE AND PRESS TEST";
const char kGuideExit[] = "PRESS TEST TO EXIT";

}  // namespace

// ---- Record line ------------------------------------------------------------------

TCL_POINT TCL_STORAGE_UNINSTALL_STRING_ITEM::Draw(TCL_POINT position) {
    // The label is rebuilt on each visible draw from the fields ReadInstallRecords filled. Number
    // 2 pads to "2)  ", and version 1 with minor 2 prints as "1.02"; both version parts are
    // hexadecimal.
    if (IsVisible() != 0) {
        char number[16];
        std::snprintf(number, sizeof number, "%d)", m_number);
        char label[TCL_TEXT_SIZE];
        std::snprintf(label, sizeof label, "%-4s%s:%x.%02x  %04d/%02d/%02d", number, m_name,
                      unsigned(m_version), unsigned(m_minor), m_year, m_month, m_day);
        SetLabel(label);
    }
    return TCL_ITEM::Draw(position);
}

// ---- UNINSTALL line ---------------------------------------------------------------

void TCL_STORAGE_UNINSTALL_ITEM::StepChoice(int direction) {
    // Choice 0 is YES and 1 is NO. Adding 2 before the second remainder keeps the result in range
    // when stepping left: from 0, -1 % 2 is -1, and -1 + 2 gives 1.
    m_choice = ((m_choice + direction) % 2 + 2) % 2;
}

void TCL_STORAGE_UNINSTALL_ITEM::Decide() {
    if (m_done != 0) return;
    // The first press only opens the question; it takes a second press, with YES chosen, to
    // uninstall.
    if (m_confirming == 0) {
        m_confirming = 1;
        return;
    }
    if (m_choice == 1) {
        m_confirming = 0;
        return;
    }
    TCL_STORAGE* storage = TclGetStorage();
    // Only the low byte of the result counts. On failure the question stays open, so another press
    // tries again.
    if (storage == nullptr || (storage->Uninstall() & 0xFF) == 0) return;
    m_done = 1;
    SetLabel("\tUNINSTALLED\t");
    m_countdown = BLINK_TICKS;
    m_confirming = 0;
    // Leaves NO preselected, so the next time the question opens a quick double press does not
    // uninstall.
    m_choice = 1;
}

void TCL_STORAGE_UNINSTALL_ITEM::Tick(uint32_t flags) {
    // Counts down before the cursor test, so the tabs leave the label after BLINK_TICKS ticks even
    // when the cursor is elsewhere.
    if (m_done != 0 && m_countdown > 0) {
        if (--m_countdown == 0) SetLabel("UNINSTALLED");
    }
    m_underCursor = (flags & TCL_FLAG_CURSOR) != 0 ? 1 : 0;
    if (m_underCursor == 0) return;
    if ((flags & TCL_FLAG_TEST_PRESS) != 0) Decide();
    // Tested after Decide, so the press that opens the question already lands here. Until it is
    // answered, left, right and SERVICE move between YES and NO and the cursor cannot leave the
    // line.
    if (m_confirming != 0) {
        if ((flags & (TCL_INPUT_UP << TCL_PRESS_SHIFT)) != 0) return;
        if ((flags & (TCL_INPUT_LEFT << TCL_PRESS_SHIFT)) != 0) {
            StepChoice(-1);
        } else if ((flags & (TCL_INPUT_RIGHT << TCL_PRESS_SHIFT)) != 0 ||
                   (flags & TCL_FLAG_SERVICE_REPEAT) != 0) {
            StepChoice(1);
        }
        return;
    }
    // After an uninstall the cursor stays on this line, since the page hides EXIT and is left
    // through the guide.
    if (m_done != 0) return;
    if ((flags & TCL_FLAG_PREV) != 0) {
        CursorPrev();
    } else if ((flags & TCL_FLAG_NEXT) != 0) {
        CursorNext();
    }
}

const char* TCL_STORAGE_UNINSTALL_ITEM::GetText() {
    const char* text = TCL_CURSOR_ITEM::GetText();
    if (m_confirming == 0) {
        std::snprintf(m_textBuffer, sizeof m_textBuffer, "%s", text);
        return m_textBuffer;
    }
    std::snprintf(m_textBuffer, sizeof m_textBuffer, "%s YES NO", text);
    // The underline is a second string of 32 characters plus the terminator, so m_underline needs
    // at least 33 bytes. YES is marked at 13 to 15; "YES " is four characters long, so the mark
    // for NO starts at 17.
    std::memset(m_underline, ' ', 32);
    m_underline[0] = '\t';
    m_underline[31] = '\t';
    m_underline[32] = '\0';
    if (m_choice == 0) {
        std::memset(m_underline + 13, '_', 3);
    } else {
        std::memset(m_underline + 17, '_', 2);
    }
    return m_textBuffer;
}

TCL_POINT TCL_STORAGE_UNINSTALL_ITEM::Draw(TCL_POINT position) {
    if (m_confirming != 0 && IsVisible() != 0) {
        // Called for its side effect: it rebuilds m_underline from the current choice before the
        // underline is drawn at the same position as the text.
        GetText();
        if (TCL_DRAW* draw = TCL_DRAW::GetCurrent()) {
            draw->DrawText(position, m_underline, DrawColour(), GetAlign(), 1);
        }
    }
    return TCL_ITEM::Draw(position);
}

// ---- Page ------------------------------------------------------------------------------

TCL_STORAGE_INFORMATION_MENU::TCL_STORAGE_INFORMATION_MENU()
    : m_title("STORAGE INFORMATION"),
      m_programLine("", m_programText),
      m_gameIdLine("  GAME ID          ", m_gameId),
      m_programTypeLine("  PROGRAM TYPE     ", m_programType),
      m_spacer1(" "),
      m_spacer2(" "),
      m_exit("EXIT", nullptr),
      m_guide(kGuideSelect, 0) {
    ResetTexts();
    m_programLine.SetAlign(TCL_ALIGN_CENTRE_BLOCK);
    AddItem(&m_title);
    AddItem(&m_programLine);
    AddItem(&m_gameIdLine);
    AddItem(&m_programTypeLine);
    AddItem(&m_spacer1);
    for (TCL_STORAGE_UNINSTALL_STRING_ITEM& record : m_records) AddItem(&record);
    AddItem(&m_spacer2);
    AddItem(&m_uninstall);
    AddItem(&m_exit);
    AddItem(&m_guide);
}

void TCL_STORAGE_INFORMATION_MENU::ResetTexts() {
    std::strcpy(m_gameId, "    ");
    std::strcpy(m_programText, "\tCHECKING\t");
    std::strcpy(m_programType, "      ");
}

void TCL_STORAGE_INFORMATION_MENU::OnEnter() {
    PlPrintf("TCL_STORAGE_INFORMATION_MENU::OnEnter\n");
    // The record lines, the spacer and the UNINSTALL choice stay hidden or grey until Draw has
    // loaded the storage again.
    for (TCL_STORAGE_UNINSTALL_STRING_ITEM& record : m_records) record.SetVisible(0);
    m_spacer2.SetVisible(0);
    m_uninstall.SetGrey(1);
    m_guide.SetGrey(0);
    m_uninstall.m_done = 0;
    m_loaded = 0;
    m_uninstallable = 0;
    // Counts as an attempt, so the first read comes RETRY_USEC after entry and not on the first
    // frame.
    amMiscGetTime(&m_lastAttempt);
    SetCursor(-1);
}

void TCL_STORAGE_INFORMATION_MENU::OnExit() {
    PlPrintf("TCL_STORAGE_INFORMATION_MENU::OnExit\n");
    // Without an uninstall the texts are kept, and the next visit shows them until its own load
    // replaces them.
    if (m_uninstall.m_done == 0) return;
    PlPrintf("TCL_STORAGE_INFORMATION_MENU::OnExit Uninstalled\n");
    m_loaded = 0;
    m_uninstallable = 0;
    ResetTexts();
    m_uninstall.SetGrey(1);
    m_uninstall.SetLabel("UNINSTALL");
    m_exit.SetVisible(1);
    m_guide.SetLabel(kGuideSelect);
    m_guide.SetExitFlag(0);
    m_uninstall.m_done = 0;
}

TCL_POINT TCL_STORAGE_INFORMATION_MENU::Draw(TCL_POINT position) {
    if (TCL_STORAGE* storage = TclGetStorage()) {
        AmMiscTime now;
        amMiscGetTime(&now);
        if (m_loaded == 0 && amMiscElapsedUsec(&m_lastAttempt, &now) >= RETRY_USEC) {
            m_lastAttempt = now;
            if (storage->IsReady() != 0) {
                ReadGameProgramLine(storage->IsProgramValid());
                ReadIdentityLines();
                const int records = ReadInstallRecords();
                // Uninstalling is offered when the storage allows it or when at least one record
                // was read, so either is enough to enable the line.
                if (storage->CanUninstall() != 0 || records > 0) {
                    m_uninstall.SetGrey(0);
                    m_uninstallable = 1;
                }
                m_loaded = 1;
            }
        }
        // Runs on each draw after a successful uninstall; m_uninstallable makes sure this visit
        // had really enabled the line.
        if (m_uninstall.m_done != 0 && m_uninstallable == 1) {
            m_exit.SetVisible(0);
            m_guide.SetLabel(kGuideExit);
            m_guide.SetExitFlag(1);
        }
    }
    return TCL_MENU::Draw(position);
}

void TCL_STORAGE_INFORMATION_MENU::ReadGameProgramLine(int valid) {
    m_programLine.SetAlign(TCL_ALIGN_LEFT);
    uint8_t chunk[512] = {};
    uint32_t size = sizeof chunk;
    const int result = amChunkDataGet("/tmp/vexaboot/vexaboot", "GBID", chunk, &size);
    // Size goes in as the buffer capacity and comes back as the chunk length. Results 0 and -5 are
    // both accepted, but an empty chunk is not.
    if ((result != 0 && result != -5) || size == 0) {
        std::strcpy(m_programText, "GAME PROGRAM NOT READY");
        m_programLine.SetGrey(1);
        return;
    }
    TclGbidTitle(chunk, size, m_programText);
    // A program that is not valid still shows its title, but in grey.
    m_programLine.SetGrey(valid != 0 ? 0 : 1);
}

void TCL_STORAGE_INFORMATION_MENU::ReadIdentityLines() {
    const TCL_TEST_SETTINGS* settings = TCL_TEST_SETTINGS::GetCurrent();
    uint8_t extra[TCL_TEST_SETTINGS::EXTRA_SIZE] = {};
    if (settings != nullptr) std::memcpy(extra, settings->GetExtra(), sizeof extra);
    // The ID is four bytes without a terminator, so the precision stops the read there. With no
    // settings the zeroed bytes give an empty ID and type 0, CLIENT.
    std::snprintf(m_gameId, sizeof m_gameId, "%.4s", reinterpret_cast<const char*>(extra));
    const uint8_t type = extra[5];
    if (type == 0) {
        std::strcpy(m_programType, "CLIENT");
    } else if (type == 1) {
        std::strcpy(m_programType, "SERVER");
    } else {
        // Other types are shown as two hex digits, for example 2 as "02".
        std::snprintf(m_programType, sizeof m_programType, "%02X", type);
    }
}

int TCL_STORAGE_INFORMATION_MENU::ReadInstallRecords() {
    int count = 0;
    for (int n = 0; n < RECORDS; ++n) {
        const std::string path = AmBootDirPath(("/tmp/vexaboot/" + std::to_string(n)).c_str());
        FILE* file = std::fopen(path.c_str(), "rb");
        // Records are numbered from 0 without gaps: the first missing or unreadable file ends the
        // list, so with 0 and 2 present only 0 is shown.
        if (file == nullptr) break;
        char data[1024];
        const size_t size = std::fread(data, 1, sizeof data, file);
        std::fclose(file);
        TCL_INSTALL_RECORD record;
        if (!TclParseInstallRecord(data, size, &record)) break;
        TCL_STORAGE_UNINSTALL_STRING_ITEM& line = m_records[n];
        // Copies the full size of m_name, so record.name must be at least that large and
        // terminated within it, because Draw prints it with %s.
        std::memcpy(line.m_name, record.name, sizeof line.m_name);
        line.m_number = n;
        line.m_version = record.version;
        // The minor part is the file number, not a field of the record.
        line.m_minor = n;
        line.m_year = record.year;
        line.m_month = record.month;
        line.m_day = record.day;
        line.SetVisible(1);
        ++count;
    }
    if (count > 0) m_spacer2.SetVisible(1);
    return count;
}
