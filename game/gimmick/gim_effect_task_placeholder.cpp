// Placeholder for the gimmick effect task.
#include "game/gimmick/gim_effect_task_placeholder.h"

TGimEffectTask::TGimEffectTask(MlTask* owner, const GimEffectRequest& request, int32_t autoKill)
    : ApTask(owner), m_request(request), m_autoKill(autoKill) {
    m_dir = request.direction != nullptr ? *request.direction : QvVector4{0.0f, 0.0f, 0.0f, 1.0f};
    m_request.direction = nullptr;  // the caller's vector need not outlive the call
}
