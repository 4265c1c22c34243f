/*
 * Counts frame time from the go bit onwards and raises the finished bit on the first call that
 * finds the total at 60 or more.
 */
#include "game/flow/game_exp_placeholder.h"

#include "game/flow/attract/advts_ctrl.h"

TAdvtsGameExpCtrl::TAdvtsGameExpCtrl(MlTask* parent) : ApTask(parent) {
    SetStatusWord(GetStatusWord() | 0x80u | ML_TASK_STATUS_READY);
}

void TAdvtsGameExpCtrl::Main() {
    if ((GetStatusWord() & 0x10u) == 0 || (GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0) return;
    if (m_timer >= kPlayFrames) {
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
        return;
    }
    m_timer += AdvtsFrameAdvance();
}
