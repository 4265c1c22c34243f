// The object draw pass: the callback of object packets. It draws the list of
// draw records that an object instance's Draw queued (the packet's user data
// is the first record) when the packet's context executes, choosing per
// record the pass bits, texture slots and the drawing path: base pose, one
// motion, blended motions, own node matrices, instances (draw words A and
// B), per-instance poses sorted by view-space depth (words D and E), and the
// morph and morph-motion forms. Main thread only; GL context current.
#pragma once

#include <cstdint>

class HyDrawContext;
class HyDrawPacket;
struct HyDrawRecord;

// pass 1 opaque, 2 translucent, other values: every pass bit of the model.
void HyObjectDrawPass(HyDrawPacket* packet, HyDrawContext* context, int32_t pass);

// The drawing paths a record can take.
enum HyObjectDrawPath : int32_t {
    HY_DRAW_PATH_NONE = 0,  // not implemented (code 119)
    HY_DRAW_PATH_BASE,
    HY_DRAW_PATH_MOTION,
    HY_DRAW_PATH_BLEND,
    HY_DRAW_PATH_OWN_MATRICES,
    HY_DRAW_PATH_INSTANCES,      // word A
    HY_DRAW_PATH_PER_INSTANCE,   // words D or E
    HY_DRAW_PATH_MORPH_BASE,
    HY_DRAW_PATH_MORPH_MOTION,
    HY_DRAW_PATH_MORPH_BLEND,
    HY_DRAW_PATH_MORPH_MOTION_OWN,  // morph motion over own node matrices
    HY_DRAW_PATH_MORPH_MOTION_BASE,
    HY_DRAW_PATH_MORPH_MOTION_MOTION,
    HY_DRAW_PATH_MORPH_MOTION_BLEND,
};

// The path the pass takes for a record.
HyObjectDrawPath HyObjectDrawPathOf(const HyDrawRecord* record);

// The pass bits (render-state bits 0-2) a record is drawn with in a pass,
// from the packet's attribute flags and the model's pass bits; 0: skipped.
uint32_t HyObjectDrawPassBits(int32_t pass, uint32_t packetFlags, uint32_t modelPassBits);
