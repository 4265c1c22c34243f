// Parametric debug shapes: lines, arrows, grids, ellipses, discs and rings,
// boxes, ellipsoids, capsules, bones and axis gizmos, built as point arrays
// in per-frame work memory and queued as draw commands in the current draw
// context, placed by its current matrix and coloured by its attribute
// record's command colour (some operations set it for a while and restore
// it). w is the commands' translucent flag. Every operation answers 1 when
// all its commands were queued, else 0 (refused parameters, exhausted
// memory; compound shapes draw their other parts all the same). Matrix
// pushes are always popped again. Colours are 0xAARRGGBB. Main thread only.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

// Default axis colours of the gizmos (X, Y, Z).
constexpr uint32_t HY_SHAPE_COLOUR_X = 0xFFFF3333u;
constexpr uint32_t HY_SHAPE_COLOUR_Y = 0xFF33FF33u;
constexpr uint32_t HY_SHAPE_COLOUR_Z = 0xFF3333FFu;

// A point of a shape: the fourth word is the colour of filled shapes and is
// ignored by outlines.
struct HyShapePoint {
    float x, y, z;
    uint32_t colour;
};

struct HyEllipseRecord {
    float rx, ry;
    uint32_t colour;
    float innerRx, innerRy;  // both 0: a disc
    uint32_t innerColour;
    int32_t segments;
};

struct HyEllipsoidRecord {
    float rx, ry, rz;
    uint32_t spare;
    uint32_t colour;
    int32_t stacks;
    int32_t slices;
};

struct HyBoxRecord {
    QvVector4 min, max;
    uint32_t colour;
};

struct HyGridRecord {
    QvVector4 origin;
    int32_t cellsA, cellsB;
    float spacing;
    int32_t centred;
    uint32_t colour;
};

struct HyLineRecord {
    QvVector4 start, end;
    uint32_t colour;
};

// Colours of the three axes (X, Y, Z); null selects the defaults.
struct HyAxisColours {
    uint32_t x, y, z;
};

int HyDrawLine(const QvVector4* a, const QvVector4* b, int32_t w);
int HyDrawLine(const HyLineRecord* record, int32_t w);
int HyDrawLineToward(const QvVector4* start, const QvVector4* aim, float length, int32_t w);
int HyDrawArrowToward(const QvVector4* start, const QvVector4* aim, float length, int32_t w);
int HyDrawArrow(const QvVector4* start, const QvVector4* end, int32_t w);
int HyDrawArrow(const HyLineRecord* record, int32_t w);
int HyDrawAxisArrows(const QvVector4* origin, float length, const HyAxisColours* colours, int32_t w);

int HyDrawEllipse(const HyEllipseRecord* record, int32_t w);
int HyDrawEllipse2D(const HyEllipseRecord* record, int32_t w);
int HyDrawEllipseAt(float rx, float ry, int32_t segments, int32_t w);
int HyDrawDisc(const HyEllipseRecord* record, int32_t w);
int HyDrawAxisCircles(const QvVector4* centre, float rx, float ry, const HyAxisColours* colours, int32_t w);

int HyDrawGridXY(const QvVector4* origin, int32_t a, int32_t b, float spacing, int32_t w, int32_t centred);
int HyDrawGridXZ(const QvVector4* origin, int32_t a, int32_t b, float spacing, int32_t w, int32_t centred);
int HyDrawGridYZ(const QvVector4* origin, int32_t a, int32_t b, float spacing, int32_t w, int32_t centred);
// The record forms draw in the record's colour.
int HyDrawGridXY(const HyGridRecord* record, int32_t w);
int HyDrawGridXZ(const HyGridRecord* record, int32_t w);
int HyDrawGridYZ(const HyGridRecord* record, int32_t w);
int HyDrawGrids(const QvVector4* origin, int32_t a, int32_t b, int32_t c, float spacing,
                const HyAxisColours* colours, int32_t w, int32_t centred);

int HyDrawBox(const QvVector4* min, const QvVector4* max, int32_t w);
int HyDrawBox2D(const QvVector4* min, const QvVector4* max, int32_t w);
int HyDrawSolidBox(const QvVector4* min, const QvVector4* max, int32_t w);
int HyDrawBox(const HyBoxRecord* record, int32_t w);
int HyDrawBox2D(const HyBoxRecord* record, int32_t w);
int HyDrawSolidBox(const HyBoxRecord* record, int32_t w);

int HyDrawEllipsoid(const QvVector* radii, int32_t stacks, int32_t slices, int32_t w);
int HyDrawEllipsoid2D(const QvVector* radii, int32_t stacks, int32_t slices, int32_t w);
int HyDrawSolidEllipsoid(const QvVector* radii, int32_t stacks, int32_t slices, int32_t w);
int HyDrawEllipsoid(const HyEllipsoidRecord* record, int32_t w);
int HyDrawEllipsoid2D(const HyEllipsoidRecord* record, int32_t w);
int HyDrawSolidEllipsoid(const HyEllipsoidRecord* record, int32_t w);

int HyDrawCapsule(const QvVector4* a, const QvVector4* b, const QvVector* radii, int32_t stacks,
                  int32_t slices, int32_t w);
int HyDrawSolidCapsule(const QvVector4* a, const QvVector4* b, const QvVector* radii, int32_t stacks,
                       int32_t slices, int32_t w);
int HyDrawCapsule(const QvVector4* a, const QvVector4* b, const HyEllipsoidRecord* record, int32_t w);
int HyDrawSolidCapsule(const QvVector4* a, const QvVector4* b, const HyEllipsoidRecord* record, int32_t w);

int HyDrawBone(const QvVector4* a, const QvVector4* b, const QvVector* radii, const HyAxisColours* colours,
               int32_t w);
