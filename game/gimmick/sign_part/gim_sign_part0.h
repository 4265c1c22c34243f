// The single neon sign (signboard variant 0); a stop of every gimmick
// puts its light back to the loop's start.
#pragma once

#include "game/gimmick/sign_part/gim_sign_part.h"

class CGimSignPart0 : public CGimSignPart {
public:
    CGimSignPart0(CGimSignboard* owner, int32_t partIndex) : CGimSignPart(owner, partIndex, 0) {}
    void StopAction() override { m_loopFrame = 15.0f; }
};
