// The sprites of one event actor.
#pragma once

#include "game/stage/event_actor/event_actor.h"

// Setup creates these zeroed, so an animation without a sprite has a null player and state kOff.
struct TEventActor::Actor {
    HyTexture* texture;
    CSprTexList* texList;
    HySprScene* scenes[kAnimations];
    CSprPlayer* players[kAnimations];
    int32_t states[kAnimations];
    float offsetX[kAnimations];
    float offsetY[kAnimations];
    int32_t animCount;
};
