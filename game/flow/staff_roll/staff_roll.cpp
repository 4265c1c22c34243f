/*
 * Plays the staff movie with its music, then one of two sprite cards, and fades to black. The
 * constructor asks for the data bank, and Main polls it each frame before Build makes the cards
 * and starts the movie. Play then sets either m_skipped or m_movieOver, which picks the card that
 * Play updates and Draw shows. The task reports its end through its FINISHED status bit.
 */
#include "game/flow/staff_roll/staff_roll.h"

#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/result/resource/result_bands.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "game/sprite/task/tc_spr.h"
#include "sound/manager/sound_manager.h"
#include "sound/movie/task/movie_task.h"

namespace Staff {
namespace {

constexpr const char* kStaffRequester = "Staff::TRoot::TRoot(ApTask *)";
constexpr const char* kStaffReleaser = "Staff::TRoot::~TRoot()";
constexpr int32_t kTexListItem = 3;
constexpr int32_t kTextureItem = 2;
constexpr int32_t kEndCardScene = 1;
constexpr int32_t kSkipCardScene = 0;
constexpr int32_t kCardPriority = 1000;
constexpr int32_t kMovieRow = 0;

}  // namespace

TRoot* TRoot::Create(MlTask* parent) { return new TRoot(parent); }

TRoot::TRoot(MlTask* parent) : ApTask(parent) {
    m_endCard.Init();
    m_skipCard.Init();
    DataBank_RequestLoad(kStaffRequester, kBank);
}

TRoot::~TRoot() {
    delete m_texList;
    // This is also what ends the movie after a skip, since Play leaves it running behind the card.
    MovieStop(kMovieRow);
    DataBank_RequestRelease(kStaffReleaser, kBank);
    m_endCard.Term();
    m_skipCard.Term();
}

void TRoot::Build() {
    // The texture list comes first because both cards are created from it.
    m_texList = SprTaskNewTexList(kBank, kTexListItem, kTextureItem);
    m_endCard.Create(kBank, m_texList, kEndCardScene, kCardPriority);
    m_skipCard.Create(kBank, m_texList, kSkipCardScene, kCardPriority);
    MoviePrepare(kMovieRow, kMovieFile, 0, 0);
    MovieStart(kMovieRow);
    SoundStopAll();
    SoundBgmPlay(kMusic);
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
}

void TRoot::Play() {
    if (m_movieOver == 0) {
        const PlayerSyncBlock* block = PlayerSync::GetBlock();
        // Only player slot 0 can skip, and only until the movie is over. The else branch needs
        // m_skipped to be 0, so the two flags are never both set and one card at most is shown.
        if (block != nullptr && block->slot[0].input.extra1Pressed != 0) {
            m_skipped = 1;
        } else if (m_skipped == 0 && MovieIsPlaying(kMovieRow) == 0) {
            m_movieOver = 1;
        }
    }
    // The card stays null while the movie runs, so no card is advanced before it is on show.
    CSprAnim* card = m_skipped != 0 ? &m_skipCard : (m_movieOver != 0 ? &m_endCard : nullptr);
    if (card != nullptr) {
        card->Update();
        // A card the bank lacks counts as played out: the roll still ends.
        if ((card->IsEnd() != 0 || card->player == nullptr) && m_fading == 0) {
            // m_fading lets the fade start once, although the card stays at its end on later
            // frames.
            Fade_OutToBlack(kFadeFrames);
            m_fading = 1;
            m_fadeStart = m_timer;
        }
    }
    m_timer += CFrameTimer::GetScaledStep();
    // The timer must pass the full length: a fade begun at 200 finishes the task at the first
    // value above 290.
    if (m_fading != 0 && m_timer - m_fadeStart > float(kFadeFrames)) {
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
        m_state = 4;
    }
}

void TRoot::Main() {
    switch (m_state) {
        case 0:
            Fade_Reset();
            m_state = 1;
            return;
        case 1:
            switch (DataBank_Await(kBank, "[StaffRoll]", "the staff roll is skipped")) {
                case DATA_BANK_AWAIT_READY:
                    m_state = 2;
                    break;
                case DATA_BANK_AWAIT_NEVER:
                    // When the bank will never arrive the task finishes without Build, so whoever
                    // waits for the roll can go on.
                    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                    m_state = 4;
                    break;
                default:
                    break;
            }
            return;
        case 2:
            Build();
            m_state = 3;
            return;
        case 3:
            Play();
            return;
        default:
            return;
    }
}

void TRoot::Draw() {
    // State 4 still draws, so the card stays up behind the fade after the task has finished.
    if (m_state < 3) return;
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    if (m_skipped != 0) m_skipCard.Draw(nullptr);
    if (m_movieOver != 0) m_endCard.Draw(nullptr);
    if (ScreenModeGet() == 1) Result::DrawBlackBands();
}

}  // namespace Staff
