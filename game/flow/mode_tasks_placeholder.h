// Placeholder for the mode task of the game sequence until it lands: it
// shows the gun sight and asks the root for the next mode in its first frame.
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

MlTask* TGameSequenceCreate(MlTask* parent);
