/*
 * Plays a table of steps over a caller's sprite pairs, as a small state machine run by Main.
 * StartStep prepares the entry's player and makes a child TSprDisp to show it, StepEnded decides
 * when to move on, and EndSequence marks the task finished. The entries and the step table are not
 * copied, so both must outlive the task.
 */
#include "game/sprite/list/spr_seq.h"

#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "game/sprite/list/spr_disp.h"
#include "graphics/sprite/player/spr_player.h"

TSprSeq::TSprSeq(MlTask* parent, SSprPair* entries, const SSprSeqStep* steps, int32_t stepCount,
                 int32_t flags)
    : ApTask(parent), m_entries(entries), m_steps(steps), m_stepCount(stepCount), m_flags(flags) {}

TSprSeq* TSprSeq::Create(MlTask* parent, SSprPair* entries, const SSprSeqStep* steps,
                         int32_t stepCount, int32_t flags) {
    return new TSprSeq(parent, entries, steps, stepCount, flags);
}

void TSprSeq::StartStep() {
    m_elapsed = 0.0f;
    const SSprSeqStep& s = m_steps[m_step];
    if (s.entry < 0) {
        if (s.duration < 0)
            PlErrorPrintf("TSprSeq: pause step %d has no length; it ends at once", int(m_step));
        m_duration = s.duration < 0 ? 0 : s.duration;
        return;
    }
    CSprPlayer* player = m_entries[s.entry].player;
    // Here -1 tells StepEnded to watch the player's frame. A pause has no player to watch, so it
    // gets 0 instead.
    m_duration = s.duration < 0 ? -1 : s.duration;
    if (player != nullptr) {
        player->SetAnimation(s.animation);
        player->SetFrame(0.0f);
        // StepEnded waits for the frame to reach the animation's length, so looping must be off.
        player->SetLoop(false);
    }
    m_display = TSprDisp::Create(this, &m_entries[s.entry], nullptr);
}

bool TSprSeq::StepEnded() const {
    if (m_duration >= 0) return m_elapsed >= float(m_duration);
    const CSprPlayer* player = m_entries[m_steps[m_step].entry].player;
    return player == nullptr || player->GetFrame() >= float(player->GetAnimLength());
}

void TSprSeq::EndSequence() {
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
    m_step = m_stepCount;
    m_state = SPR_SEQ_FINISHED;
}

void TSprSeq::Main() {
    if (m_state == SPR_SEQ_FINISHED) return;
    if (m_state == SPR_SEQ_NEW) {
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
        m_state = SPR_SEQ_PLAYING;
        if (m_steps == nullptr || m_stepCount <= 0) {
            EndSequence();
            return;
        }
        StartStep();
    }
    if (StepEnded()) {
        if (m_display != nullptr) m_display->Kill();
        // Cleared here because StartStep leaves m_display alone for a pause.
        m_display = nullptr;
        if (m_step + 1 < m_stepCount) {
            ++m_step;
            StartStep();
        } else if ((m_flags & SPR_SEQ_REPEAT) != 0) {
            m_step = 0;
            StartStep();
        } else {
            EndSequence();
            return;
        }
    }
    // Added after the check: at a scaled step of 1.0, duration 3 is tested at 0, 1, 2 and 3, and
    // the fourth call already counts as the next step's first frame.
    m_elapsed += CFrameTimer::GetScaledStep();
}
