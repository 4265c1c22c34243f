// One of three neon signs of the second kind (signboard variant 3); a stop of every gimmick
// puts its light back to the loop's start.
#pragma once

#include "game/gimmick/sign_part/gim_sign_part.h"

class CGimSignPart3 : public CGimSignPart {
public:
    CGimSignPart3(CGimSignboard* owner, int32_t partIndex) : CGimSignPart(owner, partIndex, 3) {}
    void StopAction() override { m_loopFrame = 0.0f; }
};
