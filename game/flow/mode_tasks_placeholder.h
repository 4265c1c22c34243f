// Placeholder for the mode tasks of the warning screen and the attract cycle
// until they land: each shows the gun sight and asks the
// root for the next mode in its first frame.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TModeStandIn : public ApTask {
public:
    TModeStandIn(MlTask* parent, int32_t asksNext);
    void Main() override;

private:
    int32_t m_asksNext = 0;
    int32_t m_asked = 0;
};

MlTask* TWarningDispCreate(MlTask* parent);
// Start point 0 (mode 3); mode 5 picks 1, or 2 in region 1.
MlTask* TAdvtsCtrlCreate(MlTask* parent, int32_t startPoint);
