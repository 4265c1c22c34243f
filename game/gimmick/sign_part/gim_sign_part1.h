// The single plain sign: no light motion (signboard variant 1).
#pragma once

#include "game/gimmick/sign_part/gim_sign_part.h"

class CGimSignPart1 : public CGimSignPart {
public:
    CGimSignPart1(CGimSignboard* owner, int32_t partIndex) : CGimSignPart(owner, partIndex, 1) {}
};
