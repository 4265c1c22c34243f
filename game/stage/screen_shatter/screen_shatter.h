// The screen shatter: the current frame is copied into a texture after the
// sprite pass, and an animated model of the common bank textured with that
// copy plays once in the "BreakWindow" pass, so that the picture breaks
// away. Two frames pass before the animation starts, so that the copy
// exists; the task ends itself at the end of the motion.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class HyObject;
class HyMotion;

class TScreenShatter : public ApTask {
public:
    static constexpr int32_t kBank = 161;  // "common"
    static constexpr int32_t kObject = 1;
    static constexpr int32_t kMotion = 87;
    static constexpr int32_t kCopyHolder = 1;
    static constexpr int32_t kPass = 14;  // "BreakWindow"
    static constexpr float kDepth = 84.0f;

    // Under the parent; null without one or when memory runs out.
    static TScreenShatter* Create(MlTask* parent);
    explicit TScreenShatter(MlTask* parent);
    ~TScreenShatter() override;
    TScreenShatter(const TScreenShatter&) = delete;
    TScreenShatter& operator=(const TScreenShatter&) = delete;

    void Main() override;
    void Draw() override;

    int32_t GetState() const { return m_state; }
    float GetFrame() const { return m_frame; }
    HyObject* GetObject() const { return m_object; }

private:
    HyObject* m_object = nullptr;
    HyMotion* m_motion = nullptr;
    float m_frame = 0.0f;
    int32_t m_state = 0;
};
