// Placeholder: the rival appearance's time line without pictures or sound.
#include "game/flow/rival_appear_placeholder.h"

namespace RivalAppear {

namespace {

constexpr int32_t kClimaxFrames = 10;
constexpr int32_t kFinishFrames = 20;

}  // namespace

TRoot* TRoot::Create(MlTask* parent) { return new TRoot(parent); }

void TRoot::Main() {
    ++m_frames;
    if (m_proceed == 0) return;
    // The counter rises before the test, so the 10th Main call after Proceed turns IsClimax on and
    // the 20th sets the finished bit. IsClimax then stays 1, since nothing here lowers the
    // counter.
    ++m_framesSinceProceed;
    if (m_framesSinceProceed >= kFinishFrames)
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
}

int32_t TRoot::IsPrepared() const { return m_frames >= 2 ? 1 : 0; }

int32_t TRoot::IsClimax() const {
    return m_proceed != 0 && m_framesSinceProceed >= kClimaxFrames ? 1 : 0;
}

}  // namespace RivalAppear
