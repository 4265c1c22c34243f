// Screen area sets: 2-D polygons in screen pixels, each with an identifier
// and a layer, used in place in a data bank's memory. Address words hold
// offsets from the set start in the file and self-relative offsets once
// relocated (framework/core/address_word.h).
#pragma once

#include <cstdint>

struct SAreaPoint {
    float x, y;
};

// Set header, little-endian; the polygon table (one address word per
// polygon) follows at offset 32.
struct SAreaSet {
    uint32_t unused0;
    int32_t polygonCount;
    SAreaPoint centre;
    float radius;
    uint32_t unused20;
    uint32_t relocTable;  // offset of {count, offsets...}; 0 once relocated
    uint32_t unused28;
};
static_assert(sizeof(SAreaSet) == 32);

// Polygon header; vertexCount SAreaPoint follow at offset 32.
struct SAreaPolygon {
    int32_t identifier;
    uint32_t unused4;
    int32_t layer;
    int32_t vertexCount;
    SAreaPoint centre;
    float radius;
    uint32_t unused28;
};
static_assert(sizeof(SAreaPolygon) == 32);

namespace Area2D {

SAreaPoint Add(const SAreaPoint& a, const SAreaPoint& b);
SAreaPoint Sub(const SAreaPoint& a, const SAreaPoint& b);
float Dot(const SAreaPoint& a, const SAreaPoint& b);
float Cross(const SAreaPoint& a, const SAreaPoint& b);
float Distance(const SAreaPoint& a, const SAreaPoint& b);
// Strict proper crossing of segment p-q with segment e1-e2: touching, an end
// point on the other segment and collinear overlap are no crossing.
bool SegmentsCross(const SAreaPoint& p, const SAreaPoint& q, const SAreaPoint& e1,
                   const SAreaPoint& e2);
// The same on two records of four floats (x0, y0, x1, y1).
bool SegmentsCross(const float* a, const float* b);

}  // namespace Area2D

namespace AreaSet {

// Checks a set of `size` bytes in its present form (relocated or not): the
// header, the polygon table, the relocation table with every entry and its
// target inside the set, and (relocated) every polygon with its vertices
// inside the set, 4-byte aligned. A failure is reported; 1 when sound.
int Check(const void* set, uint32_t size);
// Rewrites each word the relocation table lists into a pointer (all checked
// before any is changed) and clears the table field. 0 when already
// relocated or refused, 1 when relocated.
int Relocate(void* set, uint32_t size);
// Check, relocate once, check the relocated form. Null (reported) for a set
// that fails.
const SAreaSet* Prepare(void* set, uint32_t size);

// Polygon i of a relocated, checked set (null outside the table).
const SAreaPolygon* GetPolygon(const SAreaSet* set, int32_t i);
const SAreaPoint* GetVertices(const SAreaPolygon* polygon);

// 1 when the point lies inside the polygon (odd count of edges strictly
// crossed by the probe to the right of its bounding circle).
int PolygonContains(const SAreaPolygon* polygon, const SAreaPoint& p);
// 1 when the point lies in some polygon, the identifier of the containing
// polygon with the highest layer (the earliest among equals) written to
// *identifier when given; 0 otherwise.
int Test(const SAreaSet* set, const SAreaPoint* p, int32_t* identifier);
int Test(const SAreaSet* set, float x, float y, int32_t* identifier);

}  // namespace AreaSet
