// The draw hook: an effect instance queued into the current draw context as
// an effect packet, drawn when the context's render pass runs the packet.
#pragma once

#include <cstdint>

class HyDrawPacket;
class LckEffect;

// 1 when the instance was queued: a per-frame block holding the instance
// becomes the user data of a new effect packet, whose callback word is
// cleared, and the instance's leaves go to the render queue from then on.
// 0, with nothing queued, when there is no current draw context, no packet
// to give or no per-frame memory left.
int32_t LckDrawHookQueue(LckEffect* effect);
// The effect packet's draw: the instance in the packet's user data draws;
// a packet without user data draws nothing. 1.
int32_t LckDrawHookRun(HyDrawPacket* packet);
