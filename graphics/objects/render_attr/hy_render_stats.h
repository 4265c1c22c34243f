// The object layer's draw statistics: the drawing core's nine counters
// totalled over the frame, and the two buffers that the model-library loader
// keeps (released together). Main thread only.
#pragma once

#include <cstdint>

#include "graphics/lib/mesh/qv_draw_stats.h"

void HyStatsReset();
// Copies the counters out; null allowed.
void HyStatsGet(QvDrawStats* out);
// The fifth counter (vertices drawn).
uint32_t HyStatsGetFifth();
// Adds a record's nine counters.
void HyStatsAdd(const QvDrawStats* record);
// Measures one draw of the model with the pass mask (options) into a local
// record and adds it count times; nothing for a null model.
void HyStatsMeasure(const QvObject* model, uint32_t options, int32_t count);
// The loader's two buffer slots (framework heap blocks or null).
void** HyStatsLoaderBuffers();
// Frees the loader's buffers and clears the slots.
void HyStatsRelease();
