// Stands in for the rival appearance of a linked battle until it is built:
// a task with the appearance's time line and nothing shown. It reports
// prepared from its second frame, holds until told to proceed, reports its
// climax 10 frames after that and finishes (status word bit 0x08000000) 20
// frames after.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

namespace RivalAppear {

class TRoot : public ApTask {
public:
    // Null when allocation fails.
    static TRoot* Create(MlTask* parent);
    explicit TRoot(MlTask* parent) : ApTask(parent) {}

    void Main() override;
    int32_t IsPrepared() const;
    void Proceed() { m_proceed = 1; }
    int32_t IsClimax() const;

private:
    int32_t m_frames = 0;
    int32_t m_proceed = 0;
    int32_t m_framesSinceProceed = 0;
};

}  // namespace RivalAppear
