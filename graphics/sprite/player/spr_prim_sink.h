// Where sprite quads go: the object layer's primitive-list calls, or a
// replacement that records them (tests, fuzzing).
#pragma once

#include <cstdint>

#include "graphics/objects/prim_list/hy_prim_list.h"

struct SprPrimSink {
    int (*begin)();
    int (*end)();
    int (*setType)(int32_t type, int32_t translucent);
    int (*setTexture)(HyTexture* texture, int32_t n);
    int (*setModeA)(int32_t mode);
    int (*setModeB)(int32_t bits);
    int (*setModeC)(int32_t choice);
    int (*addBatch)(const HyPrimVertex* vertices, int32_t count, int32_t perPrimitive,
                    const QvMatrix* matrix);
};

// The sink in use: the primitive lists unless replaced.
const SprPrimSink* SprPrimSinkGet();
// Null puts the primitive lists back.
void SprPrimSinkSet(const SprPrimSink* sink);
