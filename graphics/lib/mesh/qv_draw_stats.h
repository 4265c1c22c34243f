// Counts of what a model holds and of what one draw of it draws.
#pragma once

#include <cstdint>

#include "graphics/lib/model/qv_object.h"

struct QvDrawStats {
    uint32_t models;
    uint32_t meshGroups;
    uint32_t nodes;
    uint32_t matrices;
    uint32_t vertices;    // indexes or tuples
    uint32_t primitives;
    uint32_t meshes;
    uint32_t materials;
    uint32_t textureLayers;
};
static_assert(sizeof(QvDrawStats) == 36);

void qvDrawStatsClear(QvDrawStats* stats);
// Adds into `totals` (what the model holds) and `drawn` (what a draw with
// this visibility and pass mask draws); either may be null. Here the pass
// mask is used as it stands (0x80000000 selects no group).
void qvModelGetStats(QvDrawStats* totals, QvDrawStats* drawn, const QvObject* model,
                     const uint32_t* visibility, uint32_t passMask);
// Adds one primitive list's primitives and vertices.
void qvPrimListCount(const QvListEntry* primEntry, uint32_t* primitives, uint32_t* vertices);
