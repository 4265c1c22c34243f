// Placeholder: the epilogue and the staff roll.
#include "game/flow/ending_placeholder.h"

namespace {

constexpr int32_t kEndingStandInFrames = 60;

// Counts before it compares, so a counter that starts at 0 sets the finished bit on the 60th call.
// The counter belongs to the task, so each one counts for itself.
void StandInCountToFinish(MlTask* task, int32_t* frames) {
    if (++*frames >= kEndingStandInFrames) task->SetStatusWord(task->GetStatusWord() | ML_TASK_STATUS_FINISHED);
}

}  // namespace

TEpilogue* TEpilogue::Create(MlTask* parent) { return new TEpilogue(parent); }
void TEpilogue::Main() { StandInCountToFinish(this, &m_frames); }

namespace Staff {

TRoot* TRoot::Create(MlTask* parent) { return new TRoot(parent); }
void TRoot::Main() { StandInCountToFinish(this, &m_frames); }

}  // namespace Staff
