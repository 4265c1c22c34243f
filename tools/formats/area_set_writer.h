// Writes screen area sets (format: game/collision/area/area_set.h) from
// polygons in screen pixels; bounding circles are computed unless given. The
// set comes out in its file form, its relocation table after the polygons.
#pragma once

#include <cstdint>
#include <vector>

#include "game/collision/area/area_set.h"

struct AreaWriterPolygon {
    int32_t identifier = 0;
    int32_t layer = 0;
    std::vector<SAreaPoint> vertices;
    // A radius of 0 or more replaces the computed bounding circle.
    float radius = -1.0f;
    SAreaPoint centre = {0, 0};
};

// Field offsets of the written set, for tests that look inside.
struct AreaSetLayout {
    std::vector<uint32_t> polygons;  // offset of each polygon record
    uint32_t relocTable = 0;
};

std::vector<uint8_t> WriteAreaSet(const std::vector<AreaWriterPolygon>& polygons,
                                  AreaSetLayout* layout = nullptr);

// An axis-aligned rectangle polygon (x0, y0) to (x1, y1).
AreaWriterPolygon AreaRectangle(int32_t identifier, int32_t layer, float x0, float y0, float x1,
                                float y1);
