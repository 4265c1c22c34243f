// Wire and solid boxes between two corners.
#include "graphics/objects/draw_command/hy_draw_command.h"
#include "graphics/objects/shape/hy_shape_internal.h"

namespace {

// Turns two opposite corners into fixed point lists in work memory and queues them as line or
// strip commands. The wire path serves the 3D and 2D forms, chosen by a flag, and takes its colour
// from the command colour, which the record forms set first. The solid path writes the colour into
// each point instead. The corners are used as given, without sorting.
int WireBox(const QvVector4* lo, const QvVector4* hi, int32_t w, int screen) {
    if (lo == nullptr || hi == nullptr) return 0;
    HyShapePoint* p = HyShapePoints(16);
    if (p == nullptr) return 0;
    const float x0 = lo->x, y0 = lo->y, z0 = lo->z, x1 = hi->x, y1 = hi->y, z1 = hi->z;
    // The rectangles at x0 and x1 in one strip (the step between them is the
    // edge at y0, z0), then the three other edges along X.
    const HyShapePoint points[16] = {
        {x0, y0, z0, 0}, {x0, y0, z1, 0}, {x0, y1, z1, 0}, {x0, y1, z0, 0}, {x0, y0, z0, 0},
        {x1, y0, z0, 0}, {x1, y0, z1, 0}, {x1, y1, z1, 0}, {x1, y1, z0, 0}, {x1, y0, z0, 0},
        {x0, y0, z1, 0}, {x1, y0, z1, 0}, {x0, y1, z0, 0}, {x1, y1, z0, 0}, {x0, y1, z1, 0},
        {x1, y1, z1, 0}};
    for (int i = 0; i < 16; ++i) p[i] = points[i];
    // Ten strip points give 9 edges and the three point pairs give the other 3, which makes the
    // box's 12.
    const int strip = screen ? HyDrawCmd31(p, 10, w) : HyDrawCmd11(p, 10, w);
    const int edges = screen ? HyDrawCmd30(p + 10, 6, 2, w) : HyDrawCmd10(p + 10, 6, 2, w);
    return strip & edges;
}

int SolidBox(const QvVector4* lo, const QvVector4* hi, uint32_t c, int32_t w) {
    if (lo == nullptr || hi == nullptr) return 0;
    HyShapePoint* p = HyShapePoints(18);
    if (p == nullptr) return 0;
    const float x0 = lo->x, y0 = lo->y, z0 = lo->z, x1 = hi->x, y1 = hi->y, z1 = hi->z;
    // In the side strip the first pair is an edge and each later pair adds a face: 10 points, 4
    // faces. Its last pair repeats the first to close the loop.
    const HyShapePoint points[18] = {
        {x0, y0, z0, c}, {x0, y1, z0, c}, {x1, y0, z0, c}, {x1, y1, z0, c}, {x1, y0, z1, c}, {x1, y1, z1, c},
        {x0, y0, z1, c}, {x0, y1, z1, c}, {x0, y0, z0, c}, {x0, y1, z0, c},  // faces z0, x1, z1, x0
        {x0, y0, z0, c}, {x1, y0, z0, c}, {x0, y0, z1, c}, {x1, y0, z1, c},  // face y0
        {x0, y1, z0, c}, {x1, y1, z0, c}, {x0, y1, z1, c}, {x1, y1, z1, c}};  // face y1
    for (int i = 0; i < 18; ++i) p[i] = points[i];
    // The block is split 10 + 4 + 4, so the offsets 10 and 14 must follow the table. All three
    // commands are tried before the results are joined.
    const int sides = HyDrawCmd1(p, 10, w);
    const int bottom = HyDrawCmd1(p + 10, 4, w);
    const int top = HyDrawCmd1(p + 14, 4, w);
    return sides & bottom & top;
}

int RecordBox(const HyBoxRecord* r, int32_t w, int screen) {
    if (r == nullptr) return 0;
    HyShapeColour colour;
    colour.Set(r->colour);
    return WireBox(&r->min, &r->max, w, screen);
}

}  // namespace

int HyDrawBox(const QvVector4* min, const QvVector4* max, int32_t w) { return WireBox(min, max, w, 0); }
int HyDrawBox2D(const QvVector4* min, const QvVector4* max, int32_t w) { return WireBox(min, max, w, 1); }
int HyDrawSolidBox(const QvVector4* min, const QvVector4* max, int32_t w) {
    // Filled points carry their own colour, so the current command colour is read and passed
    // along.
    return SolidBox(min, max, HyShapeColour().Current(), w);
}
int HyDrawBox(const HyBoxRecord* record, int32_t w) { return RecordBox(record, w, 0); }
int HyDrawBox2D(const HyBoxRecord* record, int32_t w) { return RecordBox(record, w, 1); }
int HyDrawSolidBox(const HyBoxRecord* record, int32_t w) {
    return record != nullptr ? SolidBox(&record->min, &record->max, record->colour, w) : 0;
}
