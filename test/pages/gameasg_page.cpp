/*
 * Edits six one-byte game settings through items that share the array m_bytes. OnEnter fills the
 * array from the backup manager, OnTick keeps the initial mission point at or below the maximum
 * while the operator edits, and OnExit copies the array into the settings record and saves. The
 * range item supplies the movable bounds this needs.
 */
#include "test/pages/gameasg_page.h"

#include <algorithm>
#include <cstring>

#include "board/backup/backup_mgr.h"
#include "framework/core/debug.h"
#include "test/pages/game_page_footer.h"

namespace {

// Entries are padded to ten characters so a centred row keeps its width when the choice changes.
// The closing nullptr marks the end, as no count is passed to the toggle items.
const char* const kDifficulties[] = {"VERY EASY ", "EASY      ", "NORMAL    ", "HARD      ",
                                     "VERY HARD ", nullptr};
const char* const kSounds[] = {"OFF       ", "NORMAL    ", "3/4       ", "1/2       ",
                               "1/4       ", nullptr};

}  // namespace

TCL_RANGE_INTEGER_ITEM::TCL_RANGE_INTEGER_ITEM(const char* label, uint8_t* value,
                                               int32_t minimum, int32_t maximum)
    : TCL_INTEGER_ITEM(label, value, minimum, maximum),
      m_byte(value),
      m_min(minimum),
      m_max(maximum) {}

void TCL_RANGE_INTEGER_ITEM::SetMax(int32_t maximum) {
    m_max = maximum;
    TCL_INTEGER_ITEM::SetMax(maximum);
}

void TCL_RANGE_INTEGER_ITEM::SetMin(int32_t minimum) {
    m_min = minimum;
    TCL_INTEGER_ITEM::SetMin(minimum);
}

// The old value is read before the clamp so that it can be returned: with a value of 2 and a new
// minimum of 4, the byte becomes 4 and 2 is returned.
int TCL_RANGE_INTEGER_ITEM::SetMinClamp(int32_t minimum) {
    SetMin(minimum);
    if (m_byte == nullptr) return 0;
    const int previous = *m_byte;
    if (previous < minimum) {
        *m_byte = uint8_t(minimum);
        SetChanged(1);
    }
    return previous;
}

void TCL_RANGE_INTEGER_ITEM::SetMaxClamp(int32_t maximum) {
    SetMax(maximum);
    // Only a value above the new bound is touched: with a maximum of 3, a 5 becomes 3 and is
    // flagged as changed, while a 3 stays unflagged.
    if (m_byte != nullptr && *m_byte > maximum) {
        *m_byte = uint8_t(maximum);
        SetChanged(1);
    }
}

TCL_GAMEASG_MENU::TCL_GAMEASG_MENU()
    : m_title("GAME ASSIGNMENTS"),
      m_blank(""),
      m_difficultyHeading("GAME DIFFICULTY                  ", ""),
      m_versus("VERSUS MODE            ", &m_bytes[VERSUS], kDifficulties),
      m_story("STORY MODE             ", &m_bytes[STORY], kDifficulties),
      m_match("MATCH COUNT             %d         ", &m_bytes[MATCH], 1, 4),
      m_missionHeading("MISSION POINT SETTING            ", ""),
      m_initial("INITIAL MISSION POINT  %d        ", &m_bytes[INITIAL], 1, 6),
      m_maximum("MAX MISSION POINT      %d        ", &m_bytes[MAXIMUM], 1, 6),
      m_sound("ADVERTISE SOUND         ", &m_bytes[SOUND], kSounds),
      m_exit("EXIT                               ", nullptr),
      m_guide("AND PRESS TEST BUTTON", 0) {
    TCL_ITEM* centred[] = {&m_difficultyHeading, &m_versus, &m_story,  &m_match, &m_missionHeading,
                           &m_initial,           &m_maximum, &m_sound, &m_exit};
    for (TCL_ITEM* item : centred) item->SetAlign(TCL_ALIGN_CENTRE);
    TCL_ITEM* items[] = {&m_title,   &m_blank,          &m_difficultyHeading,
                         &m_versus,  &m_story,          &m_match,
                         &m_missionHeading, &m_initial, &m_maximum,
                         &m_sound,   &m_exit,           &m_guide};
    for (TCL_ITEM* item : items) AddItem(item);
    SetCursor(-1);
}

TCL_GAMEASG_MENU::~TCL_GAMEASG_MENU() {
    PlWarningPrintf("TCL_GAMEASG_MENU::~TCL_GAMEASG_MENU()");
}

void TCL_GAMEASG_MENU::OnEnter() {
    m_bytes[VERSUS] = uint8_t(CBackupMgr::GetVersusDifficulty());
    m_bytes[STORY] = uint8_t(CBackupMgr::GetStoryDifficulty());
    m_bytes[MATCH] = uint8_t(CBackupMgr::GetMatchCount());
    m_bytes[INITIAL] = uint8_t(CBackupMgr::GetInitialMissionPoint());
    m_bytes[MAXIMUM] = uint8_t(CBackupMgr::GetMaxMissionPoint());
    m_bytes[SOUND] = uint8_t(CBackupMgr::GetAdvertiseSound());
    // This must follow the loading of both bytes. A stored initial point of 5 with a maximum of 3
    // is shown as 3.
    m_initial.SetMaxClamp(m_maximum.GetValue());
    TCL_MENU::OnEnter();
}

void TCL_GAMEASG_MENU::OnTick(uint32_t flags) {
    // Lowering the maximum from 5 to 3 pulls an initial point of 4 down to 3 and also stops it
    // from being raised past 3.
    if (m_maximum.IsChanged() == 1) m_initial.SetMaxClamp(m_maximum.GetValue());
    TCL_MENU::OnTick(flags);
}

void TCL_GAMEASG_MENU::OnExit() {
    // The limit is applied once more, so the bytes written hold to it even if the last edit came
    // after the check in OnTick.
    m_bytes[INITIAL] = std::min(m_bytes[INITIAL], m_bytes[MAXIMUM]);
    if (GameSettingsRecord* settings = CBackupMgr::GetSettings()) {
        // This is a raw copy, so the order of the enum from VERSUS to SOUND must match the byte
        // order in the settings record.
        std::memcpy(reinterpret_cast<uint8_t*>(settings) + BACKUP_ASSIGNMENT_OFFSET, m_bytes,
                    BYTES);
    }
    CBackupMgr::MarkSettingsDirty();
    CBackupMgr::Save();
    TCL_MENU::OnExit();
}

TCL_POINT TCL_GAMEASG_MENU::Draw(TCL_POINT position) {
    // The blank item is drawn twice, the second time as a gap above EXIT, though it was added to
    // the menu once. The guide is left out because the footer places it on a fixed row.
    TCL_ITEM* rows[] = {&m_title,  &m_blank,   &m_difficultyHeading, &m_versus,
                        &m_story,  &m_match,   &m_missionHeading,    &m_initial,
                        &m_maximum, &m_sound,  &m_blank,             &m_exit};
    for (TCL_ITEM* item : rows) position = item->Draw(position);
    TclGameSelectFooter(position.x, &m_guide);
    return position;
}
