// The material pass's caches: the last material flags, colour and blend
// records applied.
#pragma once

#include <cstdint>

#include "graphics/lib/draw/qv_material_records.h"

struct QvMaterialCache {
    bool haveFlags = false;
    uint32_t flags = 0;
    const QvColourRecord* colour = nullptr;
    const QvBlendRecord* blend = nullptr;
};

QvMaterialCache* qvMaterialCache();
