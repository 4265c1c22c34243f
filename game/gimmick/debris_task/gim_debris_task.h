// The broken pieces of a gimmick: a drawable object that plays its motion
// once at a speed, lives for a number of frames and, when asked, fades out.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_matrix.h"

class CGimBase;
class HyObject;

// Kept by pointer: the caller keeps it alive while the task runs.
struct GimDebrisRequest {
    HyObject* object;
    const QvMatrix* matrix;  // copied at construction
    int32_t fade;
    float speed;
};

class TGimDebrisTask : public ApTask {
public:
    // Allocate with ApTask's operator new under the owner; a negative life
    // means no limit.
    TGimDebrisTask(CGimBase* owner, const GimDebrisRequest* request, int32_t life);
    ~TGimDebrisTask() override = default;
    TGimDebrisTask(const TGimDebrisTask&) = delete;
    TGimDebrisTask& operator=(const TGimDebrisTask&) = delete;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void DrawPost() override {}

    bool IsFinished() const { return m_done != 0 && m_fade == 0; }
    float GetAlpha() const { return m_alpha; }
    float GetFrame() const { return m_frame; }
    float GetLife() const { return m_life; }

private:
    CGimBase* m_owner = nullptr;
    float m_speed = 0.0f;
    int32_t m_step = 0;
    int32_t m_done = 0;
    float m_frame = 0.0f;
    float m_endFrame = 0.0f;
    QvMatrix m_matrix{};
    const GimDebrisRequest* m_request = nullptr;
    int32_t m_hasMotion = 0;
    float m_life = 0.0f;
    int32_t m_fade = 0;
    float m_alpha = 1.0f;
    float m_fadeSpeed = 1.0f;
};
