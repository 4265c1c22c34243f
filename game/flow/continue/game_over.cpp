/*
 * Steps through fade wait, mark and closing by a state number, with m_mark held only while the
 * mark is on screen and m_timer counting scaled frames meanwhile.
 */
#include "game/flow/continue/game_over.h"

#include "board/backup/backup_mgr.h"
#include "engine/fade/fade.h"
#include "framework/core/frame_timer.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/judge/judge_records.h"
#include "game/sprite/indicator/tc_spr_target.h"

TGameOver* TGameOver::Create(MlTask* parent, int32_t) { return new TGameOver(parent); }

void TGameOver::Main() {
    switch (m_state) {
        case 0:
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            // State 1 is a plain fade wait that moves on to whatever state is stored here.
            m_nextState = 9;
            m_state = 1;
            break;
        case 1:
            if (Fade_IsDone() != 0) m_state = m_nextState;
            break;
        case 9: {
            const TCSprInfo place{0.0f, 0.0f, 0.0f};
            const int32_t kind = JUDGE_MARK_GAME_OVER;
            m_mark = new TCSprTarget(this, &place, &kind);
            m_timer = 0.0f;
            m_state = 10;
            break;
        }
        case 10: {
            const InputFrame* input = TGameMain::GetInputFrame(0);
            // A missing input frame leaves only the time limit. The timer is raised after this
            // test, so with a step of 1.0 the limit is met on the 241st call.
            if (m_timer >= kShowFrames || (input != nullptr && input->extra1Pressed != 0)) {
                // Runs once per game over, because state 11 has no case and this branch is not
                // entered again.
                CBackupMgr::EndPlay();
                if (m_mark != nullptr) m_mark->Kill();
                m_mark = nullptr;
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 11;
            }
            m_timer += CFrameTimer::GetScaledStep();
            break;
        }
        default:
            break;
    }
}
