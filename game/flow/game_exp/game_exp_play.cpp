/*
 * Takes the explanation's game from creation to the closing fade. The game main starts held, and
 * once its intro has ended this task reports ready and waits for the go bit from its parent. It
 * then lifts the hold, starts the script when play is released, and fades out after the script. A
 * pass advances by one state at most.
 */
#include "game/flow/game_exp/game_exp_play.h"

#include <new>

#include "engine/fade/fade.h"
#include "game/flow/game_exp/game_exp_ctrl.h"
#include "game/flow/game_exp/game_exp_script.h"
#include "game/flow/game_main/game_main.h"

TAdvtsGameExpPlay* TAdvtsGameExpPlay::Create(MlTask* parent, AdvtsGameExpResources* resources) {
    return new TAdvtsGameExpPlay(parent, resources);
}

TAdvtsGameExpPlay::TAdvtsGameExpPlay(MlTask* parent, AdvtsGameExpResources* resources)
    : ApTask(parent), m_resources(resources) {}

void TAdvtsGameExpPlay::Main() {
    switch (m_state) {
        case 0:
            m_gameMain = TGameMain::Create(this, GAME_MAIN_EXPLANATION, 0);
            if (m_gameMain == nullptr) return;
            // Set right after creation, so the hold is in place before the intro's end is looked
            // for.
            m_gameMain->SetStatusWord(m_gameMain->GetStatusWord() | GAME_MAIN_HOLD);
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 1;
            return;
        case 1:
            if ((m_gameMain->GetStatusWord() & GAME_MAIN_INTRO_END) == 0) return;
            SetStatusWord(GetStatusWord() | ADVTS_EXP_READY);
            m_state = 2;
            return;
        case 2:
            if ((GetStatusWord() & ADVTS_EXP_GO) == 0) return;
            // Repeated on each pass until the game main reaches kReleaseState; clearing a clear
            // bit changes nothing.
            m_gameMain->SetStatusWord(m_gameMain->GetStatusWord() & ~uint32_t(GAME_MAIN_HOLD));
            if (TGameMain::GetState() != kReleaseState) return;
            m_script = TAdvtsGameExpScript::Create(this, m_resources);
            if (m_script != nullptr) m_state = 3;
            return;
        case 3:
            if ((m_script->GetStatusWord() & ML_TASK_STATUS_FINISHED) == 0) return;
            // Started once on the way into state 4, which then only polls for its end.
            Fade_OutToBlack(kFadeFrames);
            m_state = 4;
            return;
        case 4:
            if (Fade_IsDone() == 0) return;
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            m_state = 5;
            return;
        default:
            return;
    }
}
