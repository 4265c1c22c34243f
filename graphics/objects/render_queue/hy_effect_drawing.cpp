/*
 * Holds one shared effect-drawing record that the setter replaces whole and the getter exposes by
 * reference.
 */
#include "graphics/objects/render_queue/hy_effect_drawing.h"

namespace {

HyEffectDrawing g_effectDrawing;

}  // namespace

void HySetEffectDrawing(const HyEffectDrawing& drawing) { g_effectDrawing = drawing; }

const HyEffectDrawing& HyGetEffectDrawing() { return g_effectDrawing; }
