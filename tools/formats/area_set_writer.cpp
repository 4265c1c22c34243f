// Screen area set writer.
#include "tools/formats/area_set_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Copies raw bytes, so the offset needs no alignment, but the buffer must already reach past the
// value.
template <class T>
void Put(std::vector<uint8_t>& out, uint32_t at, const T& v) {
    std::memcpy(&out[at], &v, sizeof v);
}

// Centre of the points' box, radius to the farthest point with a little room.
void Circle(const std::vector<SAreaPoint>& points, SAreaPoint* centre, float* radius) {
    *centre = {0, 0};
    *radius = 0;
    // Without points the circle stays at the origin with radius 0.
    if (points.empty()) return;
    SAreaPoint lo = points[0], hi = points[0];
    for (const SAreaPoint& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    *centre = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    // For a box from (0, 0) to (6, 8) with points at its corners the centre is (3, 4) and the
    // distance 5, which the added room turns into about 5.0015.
    for (const SAreaPoint& p : points) *radius = std::max(*radius, std::hypot(p.x - centre->x, p.y - centre->y));
    *radius = *radius * 1.0001f + 0.001f;
}

}  // namespace

// Works in two passes: the first fixes the offset of each record, the second fills a zeroed buffer
// of the final size. The order is header, one offset word per polygon, the polygon records each
// followed by its vertices, then the relocation table.
std::vector<uint8_t> WriteAreaSet(const std::vector<AreaWriterPolygon>& polygons,
                                  AreaSetLayout* layout) {
    const uint32_t count = uint32_t(polygons.size());
    uint32_t size = uint32_t(sizeof(SAreaSet)) + 4 * count;
    std::vector<uint32_t> at(count);
    std::vector<SAreaPoint> all;
    for (uint32_t i = 0; i < count; ++i) {
        at[i] = size;
        size += uint32_t(sizeof(SAreaPolygon) + polygons[i].vertices.size() * sizeof(SAreaPoint));
        // The set's own circle is computed from the vertices of all polygons, even where a polygon
        // brings its own circle.
        all.insert(all.end(), polygons[i].vertices.begin(), polygons[i].vertices.end());
    }
    const uint32_t table = size;
    // The table is a count followed by one entry per polygon.
    size += 4 + 4 * count;
    std::vector<uint8_t> out(size, 0);

    SAreaSet header{};
    header.polygonCount = int32_t(count);
    Circle(all, &header.centre, &header.radius);
    header.relocTable = table;
    Put(out, 0, header);
    Put(out, table, count);
    for (uint32_t i = 0; i < count; ++i) {
        const AreaWriterPolygon& source = polygons[i];
        SAreaPolygon p{};
        p.identifier = source.identifier;
        p.layer = source.layer;
        p.vertexCount = int32_t(source.vertices.size());
        // A given radius of 0 counts as given; only a negative one asks for the computed circle.
        if (source.radius >= 0) {
            p.centre = source.centre;
            p.radius = source.radius;
        } else {
            Circle(source.vertices, &p.centre, &p.radius);
        }
        Put(out, at[i], p);
        for (size_t k = 0; k < source.vertices.size(); ++k)
            Put(out, uint32_t(at[i] + sizeof p + k * sizeof(SAreaPoint)), source.vertices[k]);
        // The word in the header's list holds the polygon's offset, while the relocation entry
        // holds the position of that word, so a loader can find each offset to adjust.
        const uint32_t word = uint32_t(sizeof(SAreaSet)) + 4 * i;
        Put(out, word, at[i]);
        Put(out, table + 4 + 4 * i, word);
    }
    if (layout != nullptr) {
        layout->polygons = at;
        layout->relocTable = table;
    }
    return out;
}

AreaWriterPolygon AreaRectangle(int32_t identifier, int32_t layer, float x0, float y0, float x1,
                                float y1) {
    AreaWriterPolygon p;
    p.identifier = identifier;
    p.layer = layer;
    // The corners run around the outline, and the radius keeps its default of -1, so WriteAreaSet
    // computes the circle.
    p.vertices = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return p;
}
