// The warning screen, the task of mode 2: in region 0, while the marker is
// missing, a warning picture for ten seconds and a short fade; then the
// marker is made so that it stays away. Other regions only make the marker.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CSprList;

class TWarningDisp : public ApTask {
public:
    static constexpr float kShowFrames = 600.0f;
    static constexpr float kFadeFrames = 10.0f;

    explicit TWarningDisp(MlTask* parent) : ApTask(parent) {}
    ~TWarningDisp() override;
    TWarningDisp(const TWarningDisp&) = delete;
    TWarningDisp& operator=(const TWarningDisp&) = delete;

    void Main() override;
    void Draw() override;

    int32_t GetState() const { return m_state; }
    float GetTimer() const { return m_timer; }

private:
    int32_t m_state = 0;
    float m_timer = 0.0f;
    CSprList* m_picture = nullptr;
};

MlTask* TWarningDispCreate(MlTask* parent);
