// Placeholder: the link's sorry screen.
#include "game/link/net_sorry_placeholder.h"

namespace {
constexpr int32_t kSorryFrames = 60;
}  // namespace

CNetSorryTask* CNetSorryTask::Create(MlTask* parent, int32_t kind) { return new CNetSorryTask(parent, kind); }

CNetSorryTask::CNetSorryTask(MlTask* parent, int32_t kind) : ApTask(parent), m_kind(kind) {}

void CNetSorryTask::Main() {
    // The 60th call sets the finished bit; OR keeps the other status bits as they were, and
    // further calls change nothing in the word.
    if (++m_frames >= kSorryFrames) SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
}
