// Hit-data block writer.
#include "tools/formats/hit_mesh_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/collision/geometry/vec4_ops.h"

namespace {

using namespace Vec4Ops;

// The header holds the element count at 6, the relocation table's offset at 8 and the whole
// block's sphere at 12 (radius) and 16 (centre). The element offsets follow it.
constexpr uint32_t kHeader = 32;
constexpr uint32_t kElement = 64;

void MeshPut32(std::vector<uint8_t>& out, uint32_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); }
void PutF(std::vector<uint8_t>& out, uint32_t at, float v) { std::memcpy(&out[at], &v, 4); }
void PutVec(std::vector<uint8_t>& out, uint32_t at, const QvVector4& v) {
    std::memcpy(&out[at], &v, 16);
}

// Centre of the points' box, radius to the farthest point.
void Sphere(const std::vector<QvVector4>& points, QvVector4* centre, float* radius) {
    // An empty set gets a zero sphere at the origin, since the box below starts from points[0].
    if (points.empty()) {
        *centre = {0, 0, 0, 1};
        *radius = 0;
        return;
    }
    QvVector4 lo = points[0], hi = points[0];
    for (const QvVector4& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z), 0};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z), 0};
    }
    *centre = Scale(Add(lo, hi), 0.5f);
    // The box corners carry w = 0, so the centre has to be made a point again.
    centre->w = 1.0f;
    float r = 0;
    // Measured from the box's centre, so the sphere holds all the points but need not be the
    // smallest; the slight enlargement below leaves room for rounding.
    for (const QvVector4& p : points) r = std::max(r, Distance(p, *centre));
    *radius = r * 1.0001f;
}

}  // namespace

// Works in two passes: the first sizes the block and fixes where each element starts, the second
// fills it in by offset. Both must agree on the array sizes and their order, or the elements would
// overlap. The relocation table goes on last, once its length is known.
std::vector<uint8_t> WriteHitMesh(const std::vector<HitMeshWriterElement>& elements,
                                  HitMeshLayout* layout) {
    const uint32_t count = uint32_t(elements.size());
    uint32_t size = kHeader + 4 * count;
    std::vector<uint32_t> at(count);
    for (uint32_t i = 0; i < count; ++i) {
        at[i] = size;
        const uint32_t v = uint32_t(elements[i].vertices.size());
        const uint32_t t = uint32_t(elements[i].triangles.size());
        // Element record, vertices, triangles, normals, three edges per triangle, distances. A
        // quad (v = 4, t = 2) takes 64 + 64 + 32 + 32 + 96 + 8 = 296 bytes.
        size += kElement + 16 * v + 16 * t + 16 * t + 48 * t + 4 * t;
    }
    std::vector<uint32_t> reloc;
    std::vector<uint8_t> out(size, 0);
    std::vector<QvVector4> all;
    for (uint32_t i = 0; i < count; ++i) {
        const HitMeshWriterElement& el = elements[i];
        const uint32_t e = at[i];
        const uint32_t v = uint32_t(el.vertices.size());
        const uint32_t t = uint32_t(el.triangles.size());
        const uint32_t verts = e + kElement, tris = verts + 16 * v, normals = tris + 16 * t,
                       edges = normals + 16 * t, dists = edges + 48 * t;
        MeshPut32(out, kHeader + 4 * i, e);
        // Lists the place where an offset is stored, not the offset itself; every offset field
        // written in this loop needs such an entry.
        reloc.push_back(kHeader + 4 * i);
        MeshPut32(out, e + 0, el.flags);
        MeshPut32(out, e + 4, v);
        MeshPut32(out, e + 16, t);
        const uint32_t fields[][2] = {{8, verts}, {20, tris}, {24, normals}, {28, edges},
                                      {32, dists}};
        for (const auto& f : fields) {
            // An empty array keeps a zero offset and gets no relocation entry.
            if ((f[0] == 8 && v == 0) || (f[0] != 8 && t == 0)) continue;
            MeshPut32(out, e + f[0], f[1]);
            reloc.push_back(e + f[0]);
        }
        for (uint32_t k = 0; k < v; ++k) {
            QvVector4 p = el.vertices[k];
            p.w = 1.0f;
            PutVec(out, verts + 16 * k, p);
            all.push_back(p);
        }
        for (uint32_t j = 0; j < t; ++j) {
            const HitMeshWriterTriangle& tri = el.triangles[j];
            MeshPut32(out, tris + 16 * j, tri.a);
            MeshPut32(out, tris + 16 * j + 4, tri.b);
            MeshPut32(out, tris + 16 * j + 8, tri.c);
            MeshPut32(out, tris + 16 * j + 12, tri.attribute);
            // Indices are the caller's: out-of-range ones are written as
            // given (tests of the reader's checks) with a zero plane.
            if (tri.a >= v || tri.b >= v || tri.c >= v) continue;
            // The normal follows the winding, pointing to the side from which the corners run
            // counter-clockwise. The distance stored below is the normal's dot product with the
            // first corner.
            const QvVector4 &p0 = el.vertices[tri.a], &p1 = el.vertices[tri.b],
                            &p2 = el.vertices[tri.c];
            const QvVector4 n = Normalise(Cross(Sub(p1, p0), Sub(p2, p0)));
            PutVec(out, normals + 16 * j, n);
            PutVec(out, edges + 48 * j, Sub(p1, p0));
            PutVec(out, edges + 48 * j + 16, Sub(p2, p1));
            PutVec(out, edges + 48 * j + 32, Sub(p0, p2));
            PutF(out, dists + 4 * j, Dot(n, p0));
        }
        QvVector4 centre;
        float radius;
        Sphere(el.vertices, &centre, &radius);
        PutF(out, e + 44, radius);
        PutVec(out, e + 48, centre);
    }
    QvVector4 centre;
    float radius;
    Sphere(all, &centre, &radius);
    // The count field has 16 bits, so a block can describe at most 65535 elements.
    uint16_t count16 = uint16_t(count);
    std::memcpy(&out[6], &count16, 2);
    PutF(out, 12, radius);
    PutVec(out, 16, centre);
    // The table starts at the old end of the block, so its offset is taken before the resize. A
    // single quad ends at 36 + 296 = 332; its 6 entries and their count bring the file to 360
    // bytes.
    const uint32_t table = uint32_t(out.size());
    MeshPut32(out, 8, table);
    out.resize(table + 4 + 4 * reloc.size());
    MeshPut32(out, table, uint32_t(reloc.size()));
    for (size_t n = 0; n < reloc.size(); ++n) MeshPut32(out, table + 4 + 4 * uint32_t(n), reloc[n]);
    if (layout != nullptr) {
        layout->elements = at;
        layout->relocTable = table;
    }
    return out;
}

// Corners must run round the outline, as the quad is split along a-c. The second triangle carries
// attr + 1, so the halves can be told apart.
HitMeshWriterElement HitMeshQuad(const QvVector4& a, const QvVector4& b, const QvVector4& c,
                                 const QvVector4& d, uint32_t attr, uint32_t flags) {
    HitMeshWriterElement e;
    e.flags = flags;
    e.vertices = {a, b, c, d};
    e.triangles = {{0, 1, 2, attr}, {0, 2, 3, attr + 1}};
    return e;
}

// Needs lo below hi on each axis: swapping one axis mirrors the box and turns its faces inward.
HitMeshWriterElement HitMeshBox(const QvVector4& lo, const QvVector4& hi, uint32_t attr) {
    HitMeshWriterElement e;
    // Bits 0, 1 and 2 of k choose hi for x, y and z: corner 5 is (hi.x, lo.y, hi.z).
    for (int k = 0; k < 8; ++k) {
        e.vertices.push_back({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1});
    }
    // Faces -x, +x, -y, +y, -z, +z, each counter-clockwise seen from outside.
    const uint32_t faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                  {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        e.triangles.push_back({f[0], f[1], f[2], attr});
        e.triangles.push_back({f[0], f[2], f[3], attr});
    }
    return e;
}

// Spans cells x cells parallelograms with u and v as the sides of one cell, not of the whole grid.
// Zero cells give a single vertex and no triangles.
HitMeshWriterElement HitMeshGrid(const QvVector4& origin, const QvVector4& u, const QvVector4& v,
                                 uint32_t cells, uint32_t attr) {
    HitMeshWriterElement e;
    for (uint32_t j = 0; j <= cells; ++j) {
        for (uint32_t i = 0; i <= cells; ++i) {
            const float a = float(i), b = float(j);
            e.vertices.push_back({origin.x + a * u.x + b * v.x, origin.y + a * u.y + b * v.y,
                                  origin.z + a * u.z + b * v.z, 1});
        }
    }
    const uint32_t row = cells + 1;
    for (uint32_t j = 0; j < cells; ++j) {
        for (uint32_t i = 0; i < cells; ++i) {
            // Both triangles face along u x v. With 2 cells a side, row is 3 and the last cell
            // starts at 4, giving 4, 5, 8 and 4, 8, 7.
            const uint32_t a = j * row + i;
            e.triangles.push_back({a, a + 1, a + row + 1, attr});
            e.triangles.push_back({a, a + row + 1, a + row, attr});
        }
    }
    return e;
}
