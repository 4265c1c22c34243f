// Stands in for the practice banner until practice mode is built: a task of
// type 1 or 2 that finishes 60 frames after it is made.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TPracticeBanner : public ApTask {
public:
    static constexpr int32_t kFrames = 60;
    TPracticeBanner(MlTask* parent, int32_t type) : ApTask(parent), m_type(type) {}
    // Null for types other than 1 and 2, or when allocation fails.
    static TPracticeBanner* Create(MlTask* parent, int32_t type);
    void Main() override;
    int32_t GetType() const { return m_type; }

private:
    int32_t m_type;
    int32_t m_frames = 0;
};
