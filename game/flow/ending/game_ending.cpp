/*
 * Runs the closing screens as child tasks, one at a time: each state waits for its child to
 * finish, kills it and creates the next. The play mode decides whether the epilogue comes first or
 * is skipped. The task raises its ready bit on the first step and its finished bit once the name
 * entry is done.
 */
#include "game/flow/ending/game_ending.h"

#include "game/flow/epilogue/epilogue.h"
#include "game/flow/staff_roll/staff_roll.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/root/system_root.h"
#include "game/result/name_entry/name_entry_flow.h"

namespace {

// A child that could not be made (no name-entry flow, no memory) counts as
// finished: the ending never waits for a screen that does not exist.
bool EndingChildFinished(const MlTask* task) {
    return task == nullptr || (task->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0;
}

// Takes the pointer by reference and clears it, so that GetCurrent moves on to the next screen.
void EndingKillChild(MlTask*& task) {
    if (task != nullptr) task->Kill();
    task = nullptr;
}

}  // namespace

TGameEnding* TGameEnding::Create(MlTask* parent) { return new TGameEnding(parent); }

MlTask* TGameEnding::GetCurrent() const {
    if (m_epilogue != nullptr) return m_epilogue;
    if (m_staffRoll != nullptr) return m_staffRoll;
    return m_nameEntry;
}

void TGameEnding::Main() {
    if ((GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0) {
        // Reached on the first Main after the finished bit is set; the early return keeps this
        // state out of the trace.
        m_state = 5;
        return;
    }
    const int32_t entryState = m_state;
    RunState();
    if (m_state != entryState) AppTraceFlow("ending", m_state);
}

void TGameEnding::RunState() {
    switch (m_state) {
        case 0:
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            if (GameDataGetStatus(GAME_STATUS_PLAY_MODE) == 0) {
                m_epilogue = TEpilogue::Create(this);
                m_state = 1;
            } else {
                m_staffRoll = Staff::TRoot::Create(this);
                m_state = 2;
            }
            break;
        case 1:
            if (!EndingChildFinished(m_epilogue)) break;
            EndingKillChild(m_epilogue);
            m_staffRoll = Staff::TRoot::Create(this);
            m_state = 2;
            break;
        case 2:
            if (!EndingChildFinished(m_staffRoll)) break;
            EndingKillChild(m_staffRoll);
            m_nameEntry = NameEntryCreateFlow(this);
            m_state = 3;
            break;
        case 3:
            // The name entry is not killed here, so GetCurrent still returns it after the ending
            // has finished.
            if (EndingChildFinished(m_nameEntry)) SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            break;
        default:
            break;
    }
}
