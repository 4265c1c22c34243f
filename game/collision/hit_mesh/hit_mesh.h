// Triangle-mesh hit data: one block per collision model, made of convex
// elements with bounding spheres and triangles with precomputed planes and
// edge vectors, used in place in the data bank's memory; and the tests that
// run over it. Queries are carried into the mesh's local frame through the
// pose (null, or flags 0: local is world); results stay local. A miss
// answers 0 and leaves the result untouched.
#pragma once

#include <cstdint>

#include "game/collision/hit_shape/shape_transform.h"
#include "graphics/lib/math/qv_vector.h"

// Block header, little-endian; then elementCount address words locating the
// elements. Address words hold offsets from the block start in the file and
// self-relative offsets once relocated (framework/core/address_word.h).
struct SHitMesh {
    uint8_t reserved[6];
    uint16_t elementCount;
    uint32_t relocTable;  // offset of {count, offsets...}; 0 once relocated
    float radius;
    QvVector4 centre;
};
static_assert(sizeof(SHitMesh) == 32);

struct SHitMeshElement {
    static constexpr uint32_t kTwoSided = 0x2;

    uint32_t flags;
    uint32_t vertexCount;
    uint32_t vertices;  // address word: QvVector4[vertexCount]
    uint32_t unused12;
    uint32_t triangleCount;
    uint32_t triangles;  // address word: SHitTriangle[triangleCount]
    uint32_t normals;    // address word: QvVector4 per triangle
    uint32_t edges;      // address word: 3 QvVector4 per triangle
    uint32_t distances;  // address word: float per triangle, n . V0
    uint32_t unused36;
    uint32_t unused40;
    float radius;
    QvVector4 centre;
};
static_assert(sizeof(SHitMeshElement) == 64);

struct SHitTriangle {
    uint32_t vertex[3];
    uint32_t attribute;
};
static_assert(sizeof(SHitTriangle) == 16);

namespace HitMesh {

// Checks a block of `size` bytes in its present form (relocated or not):
// header, element table, relocation table, every element and array inside
// the block with room for its count, 4-byte alignment, vertex indices below
// the element's vertex count. A failure is reported; answers 1 when sound.
int Check(const void* block, uint32_t size);
// Rewrites each word the relocation table lists into a pointer (all
// checked before any is changed) and clears the table field. 0 when already
// relocated or refused, else non-zero.
int Relocate(SHitMesh* block, uint32_t size);
// What a collider does before first use: check, relocate once, check the
// relocated form. Null (reported) for a block that fails.
SHitMesh* Prepare(void* block, uint32_t size);

// Element i and its arrays (relocated blocks only).
const SHitMeshElement* GetElement(const SHitMesh* mesh, uint32_t i);
const QvVector4* GetVertices(const SHitMeshElement* e);
const SHitTriangle* GetTriangles(const SHitMeshElement* e);
const QvVector4* GetNormals(const SHitMeshElement* e);
const QvVector4* GetEdges(const SHitMeshElement* e);
const float* GetDistances(const SHitMeshElement* e);

// Ray tests; the ray's direction must be of unit length. The front tests
// accept either side of two-sided elements (hit flag 0 from behind); the
// back tests take every element as one-sided from behind (hit flag 0).
int RayFirst(const SHitRay* ray, const SHitMesh* mesh, SShapeTransform* t, SHitResult* result);
int RayNearest(const SHitRay* ray, const SHitMesh* mesh, SShapeTransform* t, SHitResult* result);
int RayFirstBack(const SHitRay* ray, const SHitMesh* mesh, SShapeTransform* t,
                 SHitResult* result);
int RayNearestBack(const SHitRay* ray, const SHitMesh* mesh, SShapeTransform* t,
                   SHitResult* result);
// Segment a to b; a zero-length segment answers 0.
int SegmentFirst(const QvVector4* a, const QvVector4* b, const SHitMesh* mesh, SShapeTransform* t,
                 SHitResult* result);
int SegmentNearest(const QvVector4* a, const QvVector4* b, const SHitMesh* mesh,
                   SShapeTransform* t, SHitResult* result);
int SphereTest(const QvVector4* centre, float radius, const SHitMesh* mesh, SShapeTransform* t);
// 1 when the point lies inside convex element `element` (on no plane's
// front); the attribute of its first triangle goes to *attribute. An element
// without triangles answers 0.
int PointInElement(const QvVector4* point, int32_t element, const SHitMesh* mesh,
                   SShapeTransform* t, uint32_t* attribute);
// The ray's whole line against the block's bounding sphere.
int RayBoundTest(const SHitRay* ray, const SHitMesh* mesh, SShapeTransform* t);
int SphereBoundTest(const QvVector4* centre, float radius, const SHitMesh* mesh,
                    SShapeTransform* t);
// The block's bounding sphere, the centre carried to the world; answers 1.
int GetBounds(QvVector4* centre, float* radius, const SHitMesh* mesh, SShapeTransform* t);
int GetElementCount(const SHitMesh* mesh, uint32_t* count);
// The vertex (local) farthest along the direction from the point, when any
// lies strictly ahead of it.
int Support(const QvVector4* point, const QvVector4* direction, const SHitMesh* mesh,
            SShapeTransform* t, QvVector4* vertex);
// RayFirst's front test, counting elements passed and triangles examined.
int RayFirstCount(const SHitRay* ray, const SHitMesh* mesh, SShapeTransform* t,
                  uint32_t* elements, uint32_t* triangles);
// Elements whose bound passes the ray's line, and their triangle total.
int CountCandidates(const SHitRay* ray, const SHitMesh* mesh, SShapeTransform* t,
                    uint32_t* elements, uint32_t* triangles);

// Debug drawing (not called by the game), as lines in the "Game" pass:
// the wireframe; each triangle's normal, 4 long from its centroid; one
// triangle lifted 0.2 along its normal (nothing for indices out of range).
void DebugDrawWire(const SHitMesh* mesh, SShapeTransform* t);
void DebugDrawNormals(const SHitMesh* mesh, SShapeTransform* t);
void DebugDrawTriangle(const SHitMesh* mesh, SShapeTransform* t, uint32_t element,
                       uint32_t triangle);

}  // namespace HitMesh
