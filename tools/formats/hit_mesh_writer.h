// Writes hit-data blocks (format: game/collision/hit_mesh/hit_mesh.h) from
// triangles: planes, edge vectors, plane distances and bounding spheres are
// computed here. The block comes out in its file form, with its relocation
// table after the data.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/lib/math/qv_vector.h"

struct HitMeshWriterTriangle {
    uint32_t a, b, c;  // vertex indices; counter-clockwise seen from the front
    uint32_t attribute;
};

struct HitMeshWriterElement {
    uint32_t flags = 0;  // 2: two-sided
    std::vector<QvVector4> vertices;
    std::vector<HitMeshWriterTriangle> triangles;
};

// Field offsets of the written block, for tools and tests that look inside.
struct HitMeshLayout {
    std::vector<uint32_t> elements;  // offset of each element record
    uint32_t relocTable = 0;
};

std::vector<uint8_t> WriteHitMesh(const std::vector<HitMeshWriterElement>& elements,
                                  HitMeshLayout* layout = nullptr);

// An element of two triangles: the quad a, b, c, d (counter-clockwise seen
// from the front), attributes attr and attr + 1.
HitMeshWriterElement HitMeshQuad(const QvVector4& a, const QvVector4& b, const QvVector4& c,
                                 const QvVector4& d, uint32_t attr, uint32_t flags = 0);
// A flat grid of cells x cells quads from origin along u and v (vertex
// (i, j) at origin + i u + j v), facing along u x v.
HitMeshWriterElement HitMeshGrid(const QvVector4& origin, const QvVector4& u, const QvVector4& v,
                                 uint32_t cells, uint32_t attr);
// A closed axis-aligned box of twelve outward-facing triangles.
HitMeshWriterElement HitMeshBox(const QvVector4& min, const QvVector4& max, uint32_t attr);
