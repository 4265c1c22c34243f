// The effect runtime's part in the object layer's drawing, given by the
// runtime when it makes its renderer registry current (the object layer
// includes nothing of the runtime): the render queue the draw contexts sort
// and draw, the draw of an effect packet, and the call that tells the
// runtime's primitive layer that effect drawing begins after other drawing
// changed the GL state. Main thread.
#pragma once

#include <cstdint>

class HyDrawPacket;
class HyRenderQueue;

struct HyEffectDrawing {
    HyRenderQueue* queue = nullptr;                        // null: contexts draw no packets
    int32_t (*drawPacket)(HyDrawPacket* packet) = nullptr;  // null: effect packets draw nothing
    void (*drawingBegins)() = nullptr;                     // may be null
};

// A copy is kept; an empty record takes all three away.
void HySetEffectDrawing(const HyEffectDrawing& drawing);
const HyEffectDrawing& HyGetEffectDrawing();
