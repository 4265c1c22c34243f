// How the render queue applies an entry's state before drawing it: through
// the executing draw context, with the effect drawing state switched on and
// off around effect draws.
#pragma once

#include <cstdint>

struct HyRenderQueueEntry;

// Applies the entry's attribute record, light set (mask 0x3FF) and uniforms
// through the executing context (nothing without one), then switches the
// effect drawing state as the entry needs.
void HyRenderQueueApplyEntry(const HyRenderQueueEntry& entry);
