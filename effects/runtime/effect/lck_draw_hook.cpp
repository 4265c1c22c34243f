/*
 * Defers an effect's drawing to the render pass: the queue call stores the instance pointer in a
 * per-frame block hung on a packet, and the run call reads it back through that block and draws.
 * The instance must therefore still exist when the pass runs.
 */
#include "effects/runtime/effect/lck_draw_hook.h"

#include "effects/runtime/effect/lck_effect.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/draw_context/hy_draw_packet.h"
#include "graphics/objects/system/hy_system.h"

int32_t LckDrawHookQueue(LckEffect* effect) {
    HyDrawContext* context = HyDrawContextGetCurrent();
    if (effect == nullptr || context == nullptr) return 0;
    // The block first: a packet is never left queued without its instance.
    auto* block = static_cast<LckEffect**>(HyFrameAlloc(sizeof(LckEffect*)));
    if (block == nullptr) return 0;
    HyDrawPacket* packet = context->NewEffectPacket();
    if (packet == nullptr) {
        // The block was taken before the packet, so it goes back when no packet can be had.
        HyFrameGiveBack(block);
        return 0;
    }
    *block = effect;
    packet->callback = nullptr;
    packet->userData = block;
    effect->MarkDrawQueued();
    return 1;
}

int32_t LckDrawHookRun(HyDrawPacket* packet) {
    if (packet == nullptr || packet->userData == nullptr) return 1;
    LckEffect* effect = *static_cast<LckEffect**>(packet->userData);
    if (effect != nullptr) effect->Draw();
    return 1;
}
