/*
 * Runs the choice between versus and story, from fade-in to payment. The screen task steps through
 * set-up, fade-in, choosing and fade-out, and moves a cursor that is 0 for versus and 1 for story.
 * Two option tasks cover a mode that cannot be paid for yet with a panel and a digit for the
 * missing credits. All three draw from one shared sprite list, so an entry started or ticked by
 * one changes what the others would draw from it.
 */
#include "game/flow/mode_select/mode_select_screen.h"

#include <cstdlib>
#include <initializer_list>

#include "board/backup/backup_mgr.h"
#include "framework/app/screen_mode.h"
#include "game/flow/credit/credit_ctrl.h"
#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/chara/player_sync/input_frame.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/mode_select/mode_select_ctrl.h"
#include "game/flow/rank/rank.h"
#include "game/flow/score/score.h"
#include "game/flow/select_screen/select_list.h"
#include "game/sprite/handle/spr_anim_player.h"
#include "game/sprite/list/spr_anim_list.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kModeVersus = 100;
constexpr int32_t kModeStory = 200;
constexpr int32_t kModePayable = 2;
constexpr float kModeInputDelay = 10.0f;
constexpr float kModeSelectSeconds = 20.0f;
constexpr int32_t kMaxMissing = 9;
constexpr float kModeNarrowShift = 48.0f;
constexpr float kModeWideWidth = 1280.0f;
constexpr float kModeWideHeight = 768.0f;

// Rows are the option index. The first three entries are the panel's art; the fourth is the frame
// used when fewer than two credits are missing, the fifth the frame for two or more. Region 0
// names the same frame twice.
constexpr int32_t kElementsJapanese[2][5] = {{19, 24, 26, 25, 25}, {20, 21, 22, 23, 23}};
constexpr int32_t kElementsEnglish[2][5] = {{19, 28, 34, 32, 33}, {20, 21, 24, 26, 27}};
constexpr int32_t kExtraPairEnglish[2][2] = {{29, 30}, {22, 23}};

void ModeSelectSetBits(MlTask* task, uint32_t bits) { task->SetStatusWord(task->GetStatusWord() | bits); }

// Region 0's one bank serves both screens, laid out for the wide one: on a
// screen it has no variant for, its art is scaled to the window (and the
// count's digit keeps its place in its frame). False leaves the identity.
bool ModeSelectWideArtMatrix(QvMatrix* m) {
    *m = kQvMtxIdentity;
    const int32_t bank = ModeSelectBank();
    // Scaling applies only on a narrow screen whose bank resolves to itself, meaning there is no
    // variant. A 640 by 480 window then gives factors of 0.5 and 0.625.
    if (CBackupMgr::IsNarrowScreen() == 0 || DataBank_ResolveFileBank(bank, 0, 1) != bank) return false;
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    m->m[0] = float(width) / kModeWideWidth;
    m->m[5] = float(height) / kModeWideHeight;
    return true;
}

// Gives null both for an absent entry and for one that is not an animation player, so callers must
// test the result.
CSprAnimPlayer* ModeSelectAnimPlayer(const CSprAnimList* list, int32_t i) {
    return dynamic_cast<CSprAnimPlayer*>(SelectEntry(list, i));
}

}  // namespace

// ---- Option panels ----------------------------------------------------------------

TGameModeSelectOption::TGameModeSelectOption(MlTask* parent, int32_t index, CSprAnimList* list)
    : ApTask(parent), m_index(index), m_list(list) {
    const bool english = GetRegion() != 0;
    for (int32_t e = 0; e < 5; ++e) m_elements[e] = (english ? kElementsEnglish : kElementsJapanese)[index][e];
    if (english) {
        m_extraPair[0] = kExtraPairEnglish[index][0];
        m_extraPair[1] = kExtraPairEnglish[index][1];
    }
}

// The availability value doubles as the animation number, so its values and the bank's animations
// must stay in step. Both frames and both extra entries are started, whichever is shown, so that a
// change in the missing count finds the other one already running. A null option or a value
// outside 0 to 2 changes nothing.
void ModeSelectSetAvailability(TGameModeSelectOption* option, int32_t a) {
    if (option == nullptr || a < 0 || a > 2) return;
    for (int32_t e : option->m_elements) SelectEntryStart(option->m_list, e, a, a == 1);
    for (int32_t e : option->m_extraPair)
        if (e >= 0) SelectEntryStart(option->m_list, e, a, a == 1);
    option->m_availability = a;
}

void TGameModeSelectOption::Main() {
    if (m_step == 0) {
        ModeSelectSetBits(this, ML_TASK_STATUS_READY);
        m_step = 1;
        return;
    }
    int32_t credits = 0, numerator = 0, denominator = 0;
    CCreditCtrl::GetCreditCount(&credits, &numerator, &denominator);
    // Worked out again each frame, so an inserted credit shows at once. With costs 5 and 2 and one
    // credit in, 2 are missing. The result is held to 0 to 9 because it is added to the digit base
    // to pick a single digit entry.
    const int32_t missing = std::abs(GetCost3() - GetCost1()) - credits;
    m_missing = missing < 0 ? 0 : (missing > kMaxMissing ? kMaxMissing : missing);
}

void TGameModeSelectOption::Draw() {
    if (m_step != 1 || m_availability == MODE_OPTION_AVAILABLE) return;
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    QvMatrix art;
    const bool scaled = ModeSelectWideArtMatrix(&art);
    for (int32_t e = 0; e < 3; ++e) SelectEntryDraw(m_list, m_elements[e], &art);
    const bool singular = m_missing < 2;
    if (m_extraPair[0] >= 0) SelectEntryDraw(m_list, m_extraPair[singular ? 0 : 1], &art);
    // The frame is a plain entry of the list: its part is read all the same.
    QvMatrix m = kQvMtxIdentity;
    // Without a frame entry the matrix stays the identity and the digit is drawn unplaced.
    if (const CSprPlayer* frame = SelectEntry(m_list, m_elements[singular ? 3 : 4]))
        SprPlayerPartChainMatrix(*frame, 0, &m);
    if (scaled) {
        // The concatenation writes to m, so its old value is copied first to serve as a separate
        // input.
        const QvMatrix placed = m;
        qvMtxConcat(&m, &placed, &art);
    } else if (CBackupMgr::IsNarrowScreen() != 0) {
        // Here the bank has its own narrow variant, so the art is not scaled and the digit is
        // moved by a fixed 48 instead.
        m.m[13] -= kModeNarrowShift;
    }
    SelectEntryDraw(m_list, m_digitBase + m_missing, &m);
}

void TGameModeSelectOption::Finish() {
    if (m_step != 1 || m_availability == MODE_OPTION_AVAILABLE) return;
    // The first element's animation times the whole panel. At its end, a panel on its way in
    // restarts all its entries in the unavailable state, while one on its way out just becomes
    // available, which stops its drawing and ticking.
    if (SelectEntryAtEnd(m_list, m_elements[0])) {
        if (m_availability == MODE_OPTION_BECOMING_UNAVAILABLE)
            ModeSelectSetAvailability(this, MODE_OPTION_UNAVAILABLE);
        else if (m_availability == MODE_OPTION_BECOMING_AVAILABLE)
            m_availability = MODE_OPTION_AVAILABLE;
        return;
    }
    for (int32_t e = 0; e < 3; ++e) SelectEntryTick(m_list, m_elements[e]);
    SelectEntryTick(m_list, m_elements[m_missing < 2 ? 3 : 4]);
    for (int32_t e : m_extraPair)
        if (e >= 0) SelectEntryTick(m_list, e);
    const CSprPlayer* frame = SelectEntry(m_list, m_elements[3]);
    CSprAnimPlayer* digit = ModeSelectAnimPlayer(m_list, m_digitBase + m_missing);
    if (frame == nullptr || digit == nullptr) return;
    uint8_t colours[4][4] = {};
    const bool ok = frame->GetAnimation() == 1 ? SprPlayerPartChainColors(*frame, 0, colours) != 0
                                               : SprPlayerPartColors(*frame, 0, colours) != 0;
    // The colours are applied only after a successful read; otherwise the digit would be given the
    // zeroed buffer.
    if (ok) digit->SetElementColor(colours, 0);
}

// ---- Screen --------------------------------------------------------------------------

TGameModeSelectScreen::TGameModeSelectScreen(MlTask* parent, CSprAnimList* list) : ApTask(parent), m_list(list) {
    // Slot 6 holds the region's first letter entry, and Draw and Finish read it back from there,
    // so reordering this table means changing them too.
    const int32_t a = ModeSelectEntryA();
    const int32_t entries[12] = {7, 0, 1, 2, 3, 4, a, a + 1, 5, 6, a + 2, 8};
    for (int32_t i = 0; i < 12; ++i) m_entries[i] = entries[i];
}

void TGameModeSelectScreen::SetCursor(int32_t cursor) {
    // Aiming at the same half frame after frame plays the cue once. SetUp and the unlocking in
    // Choose write the cursor directly and so stay silent.
    if (cursor == m_cursor) return;
    m_cursor = cursor;
    SoundPlaySe(SELECT_CUE_MOVE);
}

void TGameModeSelectScreen::SetUp() {
    m_timer = SelectStartTimer(this, kModeSelectSeconds);
    SelectStartMusicAndSight();
    m_option0 = new TGameModeSelectOption(this, 0, m_list);
    m_option1 = new TGameModeSelectOption(this, 1, m_list);
    // With both modes payable, the cursor starts on story if GetCost3 is at least GetCost1, else
    // on versus. If versus cannot be paid for, the cursor goes to story without a check of that
    // mode.
    if (CCreditCtrl::Check(kModeVersus) == kModePayable) {
        if (CCreditCtrl::Check(kModeStory) == kModePayable) {
            m_cursor = GetCost3() >= GetCost1() ? 1 : 0;
        } else {
            ModeSelectSetAvailability(m_option1, MODE_OPTION_BECOMING_UNAVAILABLE);
            m_cursor = 0;
        }
    } else {
        ModeSelectSetAvailability(m_option0, MODE_OPTION_BECOMING_UNAVAILABLE);
        m_cursor = 1;
    }
    ModeSelectSetBits(this, ML_TASK_STATUS_READY);
    Fade_InFromBlack(15);
}

void TGameModeSelectScreen::Choose() {
    // Stands before the input delay so that a credit added during the delay also restarts the
    // timer.
    if (CCreditCtrl::HasCreditChanged() != 0) GameTimerRestart();
    // The frame that uses up the delay still returns: with a step of 1.0, ten calls ignore the gun
    // and the eleventh reads it.
    if (m_inputDelay > 0.0f) {
        m_inputDelay -= SelectFrameStep();
        return;
    }
    const InputFrame input = SelectInput();
    const int32_t a0 = m_option0 != nullptr ? m_option0->GetAvailability() : MODE_OPTION_AVAILABLE;
    const int32_t a1 = m_option1 != nullptr ? m_option1->GetAvailability() : MODE_OPTION_AVAILABLE;
    // The gun moves the cursor only while both options are fully available, so it cannot be aimed
    // at a mode still covered by its panel. Until then the cursor changes only by jumping to a
    // mode that has just become payable.
    if (a0 == MODE_OPTION_AVAILABLE && a1 == MODE_OPTION_AVAILABLE) {
        const int32_t half = SelectHalfOf(input);
        // A negative half leaves the cursor where it was.
        if (half >= 0) SetCursor(half);
    } else {
        if (a0 == MODE_OPTION_UNAVAILABLE && CCreditCtrl::Check(kModeVersus) == kModePayable) {
            ModeSelectSetAvailability(m_option0, MODE_OPTION_BECOMING_AVAILABLE);
            m_cursor = 0;
        }
        if (a1 == MODE_OPTION_UNAVAILABLE && CCreditCtrl::Check(kModeStory) == kModePayable) {
            ModeSelectSetAvailability(m_option1, MODE_OPTION_BECOMING_AVAILABLE);
            m_cursor = 1;
        }
    }
    if (!SelectConfirmed(input)) return;
    const int32_t versus = m_cursor == 0 ? 1 : 0;
    // This status byte carries the choice across the fade-out: step 3 reads it back to decide what
    // to charge.
    GameDataSetStatus(GAME_STATUS_VERSUS, versus);
    if (versus != 0) {
        RankStartVersus();
        ScoreResetVersus();
    } else {
        RankStartStory();
        ScoreResetStory();
    }
    GameDataSetStatus(GAME_STATUS_PLAY_MODE, versus);
    SoundPlaySe(SELECT_CUE_CONFIRM);
    if (versus == 0) SceneClearMark();
    GameDataSetStatus(GAME_STATUS_CHALLENGE, 1);
    Fade_OutToBlack(15);
    m_step = 3;
}

void TGameModeSelectScreen::Main() {
    switch (m_step) {
        case 0:
            SetUp();
            m_step = 1;
            break;
        case 1:
            if (Fade_IsDone() != 0) {
                m_inputDelay = kModeInputDelay;
                m_step = 2;
            }
            break;
        case 2:
            Choose();
            break;
        case 3: {
            // Payment waits for the end of the fade-out, and moving to step 4 in the same pass
            // ensures it is made once.
            if (Fade_IsDone() == 0) break;
            const int32_t versus = GameDataGetStatus(GAME_STATUS_VERSUS);
            if (versus == 1) CCreditCtrl::Pay(kModeVersus);
            else if (versus == 0) CCreditCtrl::Pay(kModeStory);
            CBackupMgr::BeginPlay(versus);
            GameTimerStop();
            // The casts give the braced list a single element type, which the loop needs to
            // compile.
            for (MlTask* t : {m_timer, static_cast<MlTask*>(m_option0), static_cast<MlTask*>(m_option1)})
                if (t != nullptr) t->Kill();
            // The killed tasks must not be reached through these fields again, so they are cleared
            // at once.
            m_timer = nullptr;
            m_option0 = m_option1 = nullptr;
            ModeSelectSetBits(this, ML_TASK_STATUS_FINISHED);
            m_step = 4;
            break;
        }
        default:
            break;
    }
}

void TGameModeSelectScreen::Draw() {
    // Step 3 is included so that the picture stays up while it fades out.
    if (m_step < 1 || m_step > 3) return;
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    const int32_t a = m_entries[6];
    QvMatrix art;
    ModeSelectWideArtMatrix(&art);
    for (int32_t e : {7, 0, 1, 2, 3}) SelectEntryDraw(m_list, e, &art);
    // Entry 4 is shown with the cursor on versus, the region's letter entry with it on story.
    SelectEntryDraw(m_list, m_cursor == 0 ? 4 : a, &art);
    for (int32_t e : {a + 1, 5, 6, a + 2}) SelectEntryDraw(m_list, e, &art);
    if (m_list != nullptr) SelectEntryDraw(m_list, m_list->GetRangeCount(), &art);
    // Entry 8 belongs to the wide screen alone, where the art matrix is the identity, so it is
    // drawn without one.
    if (CBackupMgr::IsNarrowScreen() == 0) SelectEntryDraw(m_list, 8);
}

void TGameModeSelectScreen::Finish() {
    if (m_step < 1) return;
    const int32_t a = m_entries[6];
    SelectEntryTick(m_list, 1);
    if (m_list != nullptr) SelectEntryTick(m_list, m_list->GetRangeCount());
    // Only the chosen side's entries advance; those of the other side hold their present frame
    // until the cursor returns.
    if (m_cursor == 0) {
        for (int32_t e : {2, 4, 6}) SelectEntryTick(m_list, e);
    } else {
        for (int32_t e : {3, a, a + 2}) SelectEntryTick(m_list, e);
    }
}
