// One of three neon signs of the first kind (signboard variant 2); a stop of every gimmick
// puts its light back to the loop's start.
#pragma once

#include "game/gimmick/sign_part/gim_sign_part.h"

class CGimSignPart2 : public CGimSignPart {
public:
    CGimSignPart2(CGimSignboard* owner, int32_t partIndex) : CGimSignPart(owner, partIndex, 2) {}
    void StopAction() override { m_loopFrame = 30.0f; }
};
