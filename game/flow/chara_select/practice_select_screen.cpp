/*
 * Runs the practice choice as a step counter that Main advances: open, wait for the fade, take
 * input, wait, fade out, finished. m_cursor carries the choice from the input step to the drawing,
 * and on confirmation it is written into the game sequence's record. Draw and Finish work only in
 * steps 1 to 4, so nothing is drawn or advanced before the set-up or after the end.
 */
#include "game/flow/chara_select/practice_select_screen.h"

#include <initializer_list>

#include "engine/fade/fade.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/chara/player_sync/input_frame.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "game/flow/select_screen/select_list.h"
#include "game/sprite/list/spr_anim_list.h"
#include "game/sprite/sight/spr_holder.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr float kPracticeSeconds = 10.0f;
constexpr float kPracticeConfirmedWait = 60.0f;
constexpr int32_t kPracticePanel = 4;
constexpr int32_t kNoPracticePanel = 1;

}  // namespace

TGamePracticeSelectScreen::TGamePracticeSelectScreen(MlTask* parent, CSprAnimList* list)
    : ApTask(parent), m_list(list) {}

// Undoes the show call of step 0, also when the task is destroyed before a choice was made.
TGamePracticeSelectScreen::~TGamePracticeSelectScreen() { SprHolderSetVisible(0); }

void TGamePracticeSelectScreen::Main() {
    switch (m_step) {
        case 0:
            m_timer = SelectStartTimer(this, kPracticeSeconds);
            SprHolderSetVisible(1);
            SprHolderSetTarget(1);
            SprHolderSetMode(1);
            Fade_InFromBlack(15);
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_step = 1;
            break;
        case 1:
            if (Fade_IsDone() != 0) m_step = 2;
            break;
        case 2: {
            const InputFrame input = SelectInput();
            const int32_t half = SelectHalfOf(input);
            // A negative half leaves the cursor where it was, and the move cue sounds only on a
            // real change. The cursor moves before the confirm test, so aiming and confirming in
            // one frame takes the new half.
            if (half >= 0 && half != m_cursor) {
                m_cursor = half;
                SoundPlaySe(SELECT_CUE_MOVE);
            }
            if (!SelectConfirmed(input)) break;
            SoundPlaySe(SELECT_CUE_CONFIRM);
            SelectEntryStart(m_list, m_cursor == 0 ? kPracticePanel : kNoPracticePanel, 1, false);
            int32_t record[GAME_RECORD_WORDS];
            // The whole record is copied out, one word changed and the whole written back, so the
            // other words keep their values.
            TGameSequence::CopyRecordOut(record);
            record[GAME_RECORD_PRACTICE] = m_cursor == 0 ? 1 : 0;
            TGameSequence::CopyRecordIn(record);
            m_wait = kPracticeConfirmedWait;
            m_step = 3;
            break;
        }
        case 3:
            if (SelectWaitThenFadeOut(&m_wait)) m_step = 4;
            break;
        case 4:
            if (Fade_IsDone() == 0) break;
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            m_step = 5;
            break;
        default:
            break;
    }
}

void TGamePracticeSelectScreen::Draw() {
    if (m_step < 1 || m_step > 4) return;
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    for (int32_t e : {0, 5, 2, 3}) SelectEntryDraw(m_list, e);
    if (m_list != nullptr) SelectEntryDraw(m_list, m_list->GetRangeCount());
    // Of the two panels only the one under the cursor is drawn.
    SelectEntryDraw(m_list, m_cursor == 1 ? kNoPracticePanel : kPracticePanel);
}

void TGamePracticeSelectScreen::Finish() {
    if (m_step < 1 || m_step > 4) return;
    // Both panels advance here, whichever is drawn.
    for (int32_t e : {4, 1, 3}) SelectEntryTick(m_list, e);
    if (m_list != nullptr) SelectEntryTick(m_list, m_list->GetRangeCount());
}
