/*
 * Lets the player pick a character slot with the gun and stores the confirmed character and
 * costume in the game data. Main steps through set-up, fade-in, choosing, a wait and the fade-out,
 * and the controller sees the FINISHED bit only after the screen has gone dark. Choose works out
 * the cursor and costume that Draw then shows, while Finish advances the animations, so drawing
 * does not change any state. The partner's choice is read from the second player's game data, and
 * a clash of equal character and costume is resolved by switching this side's costume.
 */
#include "game/flow/chara_select/player_select_screen.h"

#include <initializer_list>

#include "board/backup/backup_mgr.h"
#include "engine/fade/fade.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/chara/player_sync/input_frame.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/input_command/input_command.h"
#include "game/flow/select_screen/select_list.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/sprite/list/spr_anim_list.h"
#include "graphics/sprite/player/spr_player.h"
#include "game/sprite/sight/spr_holder.h"
#include "sound/manager/sound_manager.h"

namespace {

// Status byte that marks a confirmed choice. It is read for this cabinet and, with a second
// argument of 1, for the partner; Choose, Draw and Finish all branch on it.
constexpr int32_t kCharacterConfirmedByte = 7;
constexpr float kCharacterSelectSeconds = 60.0f;
constexpr float kCharacterConfirmedWait = 60.0f;
constexpr float kNamePause = 300.0f;
constexpr int32_t kSelectFirstMark = 118;
constexpr int32_t kSelectMarks = 4;
// Indexed by the level 0 to 7 of a parameter row, so level 0 draws entry 27 and level 5 draws
// entry 37.
constexpr int32_t kSelectBars[8] = {27, 33, 34, 35, 36, 37, 38, 39};
constexpr float kSelectRowY[kSelectMarks] = {277.0f, 338.0f, 397.0f, 459.0f};
constexpr float kSelectRowX = 900.0f;

bool SelectNarrow() { return CBackupMgr::IsNarrowScreen() != 0; }
// Positions are written for the wide screen and halved on the narrow one: x 900 becomes 450.
float SelectScaled(float v) { return SelectNarrow() ? v * 0.5f : v; }

}  // namespace

TGamePlayerSelectScreen::TGamePlayerSelectScreen(MlTask* parent, void* option, CSprAnimList* list)
    : ApTask(parent), m_owner(parent), m_option(option), m_list(list) {
    m_character = GameDataGetStatus(GAME_STATUS_CHARACTER);
    m_cursor = SelectSlotOfCharacter(m_character);
    m_variant = GameDataGetStatus(GAME_STATUS_COSTUME);
    m_namePlaying = 1;
    m_selectable = 6;
    // The unlocked slots are the last two of the table, so a plain count is enough as the limit.
    // Command 1 is tested first and opens both, even if command 0 is active too.
    if (GameDataGetStatus(GAME_STATUS_PLAY_MODE) == 1) {
        if (InputCommandIsActivated(1) != 0) m_selectable = 8;
        else if (InputCommandIsActivated(0) != 0) m_selectable = 7;
    }
}

TGamePlayerSelectScreen::~TGamePlayerSelectScreen() { SprHolderSetVisible(0); }

void TGamePlayerSelectScreen::SetUp() {
    SelectStartMusicAndSight();
    const bool theyConfirmed = GameDataGetStatus(kCharacterConfirmedByte, 1) != 0;
    const int32_t theirs = GameDataGetStatus(GAME_STATUS_CHARACTER, 1);
    const int32_t theirCostume = GameDataGetStatus(GAME_STATUS_COSTUME, 1);
    // Offers costume 1 for the character the partner has already confirmed in costume 0, and
    // costume 0 for the others. This is a snapshot taken once; a partner who confirms later is
    // handled by PlayerSelectResolveVariant.
    for (int32_t c = 0; c < SELECT_CHARACTERS; ++c)
        m_variantByCharacter[c] = theyConfirmed && theirs == c && theirCostume == 0 ? 1 : 0;
    m_timer = SelectStartTimer(this, kCharacterSelectSeconds);
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
    Fade_InFromBlack(15);
}

// Restarts everything that belongs to the new slot: the four marks go back to animation 0 and the
// name to frame 0. Evaluate applies the rewound frame at once, so the old pose is not drawn.
void TGamePlayerSelectScreen::MoveCursor(int32_t slot) {
    m_cursor = slot;
    SoundPlaySe(SelectSlot(slot).nameCue);
    for (int32_t e = kSelectFirstMark; e < kSelectFirstMark + kSelectMarks; ++e) SelectEntryStart(m_list, e, 0, false);
    CSprPlayer* name = SelectEntry(m_list, SelectPictures(slot).name[m_variantByCharacter[SelectSlot(slot).character]]);
    if (name != nullptr) {
        name->SetFrame(0.0f);
        name->Evaluate(true);
    }
    m_namePlaying = 1;
}

void TGamePlayerSelectScreen::Choose() {
    if (GameDataGetStatus(kCharacterConfirmedByte) == 0) {
        const InputFrame input = SelectInput();
        if (input.onScreen != 0) {
            const int32_t slot = SelectSlotAt(input.x, input.y, SelectNarrow());
            // SelectSlotAt knows nothing of locked slots and returns -1 for a miss, so both limits
            // are checked here. The last test keeps the cue and the animations from restarting
            // while the gun rests on one slot.
            if (slot >= 0 && slot < m_selectable && slot != m_cursor) MoveCursor(slot);
        }
        m_character = SelectSlot(m_cursor).character;
        m_variant = m_variantByCharacter[m_character];
        if (SelectConfirmed(input)) {
            // Character and costume must be stored before the clash check below, which compares
            // the stored values and not the members.
            GameDataSetStatus(kCharacterConfirmedByte, 1);
            GameDataSetStatus(GAME_STATUS_CHARACTER, m_character);
            GameDataSetStatus(GAME_STATUS_COSTUME, m_variant);
            PlayerSelectPlayVoice(m_cursor);
        }
    }
    // A separate test, not an else, so a confirmation made above takes effect in the same frame.
    if (GameDataGetStatus(kCharacterConfirmedByte) != 0) {
        m_wait = kCharacterConfirmedWait;
        PlayerSelectResolveVariant();
        // Role 0 gives 10 and role 1 gives 40, so cabinets with different roles repeat the clash
        // check at different moments of the wait. If both switched costume together, they would
        // clash again.
        m_threshold = float(CPrivateNetworkMgr::GetRole() * 30 + 10);
        m_step = 3;
    }
    m_wait += 1.0f;
}

void TGamePlayerSelectScreen::Main() {
    switch (m_step) {
        case 0:
            SetUp();
            m_step = 1;
            break;
        case 1:
            if (Fade_IsDone() != 0) m_step = 2;
            break;
        case 2:
            Choose();
            break;
        case 3:
            if (m_wait < m_threshold) {
                PlayerSelectResolveVariant();
                // The wait does not go below -1 before the step ends in normal running, so this
                // makes the second check happen once.
                m_threshold = -1.0f;
            }
            if (SelectWaitThenFadeOut(&m_wait)) m_step = 4;
            break;
        case 4:
            if (Fade_IsDone() == 0) break;
            if (GameDataGetStatus(GAME_STATUS_VERSUS) == 1) SoundBgmStop();
            GameTimerStop();
            if (m_timer != nullptr) m_timer->Kill();
            m_timer = nullptr;
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            m_step = 5;
            break;
        default:
            break;
    }
}

// Draws the four level rows of the slot under the cursor. Levels up to 5 place their bar at the
// row, 6 and 7 draw theirs at its own position, and 5 and above add the row's mark. Slot 6 has
// level 6 in row 0: entry 38, then mark 118, then entry 37 at (900, 277).
void TGamePlayerSelectScreen::DrawParameters() const {
    const SSelectPictures& pictures = SelectPictures(m_cursor);
    SelectEntryDraw(m_list, 77);
    SelectEntryDraw(m_list, pictures.background);
    const SSelectSlot& slot = SelectSlot(m_cursor);
    for (int32_t row = 0; row < kSelectMarks; ++row) {
        const int32_t level = slot.levels[row] & 7;
        const float x = SelectScaled(kSelectRowX), y = SelectScaled(kSelectRowY[row]);
        if (level <= 5) SelectEntryDrawAt(m_list, kSelectBars[level], x, y);
        else SelectEntryDraw(m_list, kSelectBars[level]);
        if (level >= 5) SelectEntryDraw(m_list, kSelectFirstMark + row);
        if (level == 6) SelectEntryDrawAt(m_list, kSelectBars[5], x, y);
    }
    SelectEntryDraw(m_list, pictures.caption);
}

void TGamePlayerSelectScreen::Draw() {
    if (m_step < 1 || m_step > 4) return;
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    for (int32_t e : {30, 29, 115}) SelectEntryDraw(m_list, e);
    if (m_selectable == 6) SelectEntryDraw(m_list, 52);
    for (int32_t s = 0; s < m_selectable && s < SELECT_SLOTS; ++s) {
        SelectEntryDraw(m_list, SelectPictures(s).rowPortrait[m_variantByCharacter[SelectSlot(s).character]]);
        // The two hidden slots have one extra entry each: slot 6 draws 116 and slot 7 draws 117.
        if (s >= 6) SelectEntryDraw(m_list, 116 + (s - 6));
    }
    SelectEntryDraw(m_list, 49);
    if (m_list != nullptr) SelectEntryDraw(m_list, m_list->GetRangeCount());

    const SSelectPictures& pictures = SelectPictures(m_cursor);
    const int32_t costume = m_variant != 0 ? 1 : 0;
    const int32_t cabinet = CBackupMgr::GetCabinetId() == 1 ? 1 : 0;
    if (GameDataGetStatus(kCharacterConfirmedByte) == 0) {
        if (m_namePlaying != 0) SelectEntryDraw(m_list, pictures.name[costume]);
        SelectEntryDraw(m_list, pictures.selected[costume]);
        SelectEntryDraw(m_list, pictures.marker);
        SelectEntryDraw(m_list, cabinet == 0 ? 3 : 8);
        SelectEntryDraw(m_list, cabinet == 0 ? 4 : 9);
        SelectEntryDraw(m_list, pictures.large[costume]);
    } else {
        SelectEntryDraw(m_list, pictures.confirmed[costume]);
        SelectEntryDraw(m_list, pictures.confirmedMarker);
    }
    SelectEntryDraw(m_list, cabinet == 0 ? 76 : 83);
    const int32_t* r = SelectSlot(m_cursor).rect;
    // The x follows the slot, but the y comes from the rectangle's height, so it is the same for
    // the whole row. Slot 0 gives (144 - 130, 700 - 568 + 16) = (14, 148), or (7, 74) on the
    // narrow screen.
    SelectEntryDrawAt(m_list, cabinet == 0 ? 42 : 45, SelectScaled(float(r[0] - 130)), SelectScaled(float(r[3] - r[1] + 16)));
    DrawParameters();
}

// Advances the animations by hand. The name plays through, is rewound and hidden for a countdown
// of 300, then plays again; the confirmed marker stops at its end and holds there.
void TGamePlayerSelectScreen::Finish() {
    if (m_step < 1 || m_step > 4) return;
    for (int32_t e : {3, 8, 4, 9, 1, 6, 11, 14, 17, 20, 23, 26, 49}) SelectEntryTick(m_list, e);
    if (m_list != nullptr) SelectEntryTick(m_list, m_list->GetRangeCount());
    const SSelectPictures& pictures = SelectPictures(m_cursor);
    const int32_t name = pictures.name[m_variant != 0 ? 1 : 0];
    if (m_namePlaying != 0) {
        SelectEntryTick(m_list, name);
        if (SelectEntryAtEnd(m_list, name)) {
            if (CSprPlayer* p = SelectEntry(m_list, name)) p->SetFrame(0.0f);
            m_namePlaying = 0;
            m_nameCountdown = kNamePause;
        }
    } else {
        m_nameCountdown -= SelectFrameStep();
        if (m_nameCountdown <= 0.0f) m_namePlaying = 1;
    }
    if (GameDataGetStatus(kCharacterConfirmedByte) != 0 && !SelectEntryAtEnd(m_list, pictures.confirmedMarker))
        SelectEntryTick(m_list, pictures.confirmedMarker);
    for (int32_t e = kSelectFirstMark; e < kSelectFirstMark + kSelectMarks - 1; ++e) SelectEntryTick(m_list, e);
    CSprPlayer* last = SelectEntry(m_list, kSelectFirstMark + kSelectMarks - 1);
    // The last mark, entry 121, leads in with animation 0 and changes to animation 1 at its end.
    // From then on it is not ticked here until MoveCursor puts it back to 0.
    if (last != nullptr && last->GetAnimation() == 0) {
        SelectEntryTick(m_list, kSelectFirstMark + kSelectMarks - 1);
        if (SelectEntryAtEnd(m_list, kSelectFirstMark + kSelectMarks - 1))
            SelectEntryStart(m_list, kSelectFirstMark + kSelectMarks - 1, 1, false);
    }
}
