// Draw commands: small vertex lists (lines, 2-D and 3-D polygons,
// screen-space primitives) that game and engine code queue for one frame.
// Each enqueue copies the caller's vertices once, into the layout its type
// draws from, in the open pool of per-frame memory, and hangs the command on
// a primitive packet of the current draw context; HyCommandListDraw draws it
// when the packet's pass executes. Main thread only.
//
// Even types take a group size (vertices per primitive or strip), odd types
// draw all vertices as one group. The caller's vertex is {x, y, z, colour}
// (16 bytes) unless noted; colours are 0xAARRGGBB and stored rotated left by
// 8 bits (0xRRGGBBAA). Each answers 1 when the command was queued, 0 when the
// vertices are null, the count or group is below the type's minimum, memory
// or the open pool is exhausted, or the context's packet array is full.
#pragma once

#include <cstdint>

class HyDrawContext;
class HyDrawPacket;
class HyTexUnit;
struct HyRenderAttr;
struct HyLightSet;
struct HyUniformSlot;

// A queued command, in per-frame work memory.
struct HyDrawCommand {
    void* vertices;  // stored layout of the type; cleared after drawing
    uint32_t colour;  // rotated
    float depth;      // screen-space types: the z of the caller's first vertex
    uint8_t blendMode;
    const HyRenderAttr* attr;
    HyTexUnit* texture;
    const HyLightSet* light;
    const HyUniformSlot* uniforms;
    int32_t type;
    int32_t group;
    int32_t count;
    int32_t translucent;
};

// 0xAARRGGBB -> 0xRRGGBBAA.
inline uint32_t HyRotateColour(uint32_t argb) { return (argb << 8) | (argb >> 24); }

// The common enqueue: type 0 to 41 (26 to 29 do not exist and answer 0).
int HyDrawCmdQueue(int32_t type, const void* vertices, int32_t count, int32_t group, int32_t translucent);

// The callback of command packets: pass 1 draws commands with translucent
// flag 0, pass 2 the others.
void HyCommandListDraw(HyDrawPacket* packet, HyDrawContext* context, int32_t pass);

// Triangle arrays, {x, y, z, colour}.
int HyDrawCmd0(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd1(const void* vertices, int32_t count, int32_t translucent);
// Textured triangle arrays, {x, y, z, u, v, colour}, the context's command texture.
int HyDrawCmd2(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd3(const void* vertices, int32_t count, int32_t translucent);
int HyDrawCmd4(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd5(const void* vertices, int32_t count, int32_t translucent);
// Screen-space coloured triangles at the first vertex's depth.
int HyDrawCmd6(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd7(const void* vertices, int32_t count, int32_t translucent);
// The same textured, {x, y, z, u, v, colour}.
int HyDrawCmd8(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd9(const void* vertices, int32_t count, int32_t translucent);
// 3-D line strips in the attribute record's command colour.
int HyDrawCmd10(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd11(const void* vertices, int32_t count, int32_t translucent);
// 3-D line strips in the colour of the first vertex.
int HyDrawCmd12(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd13(const void* vertices, int32_t count, int32_t translucent);
int HyDrawCmd14(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd15(const void* vertices, int32_t count, int32_t translucent);
// Screen-space line strips at the depth in the command colour.
int HyDrawCmd16(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd17(const void* vertices, int32_t count, int32_t translucent);
// Screen-space coloured line strips at the depth.
int HyDrawCmd18(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd19(const void* vertices, int32_t count, int32_t translucent);
int HyDrawCmd20(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd21(const void* vertices, int32_t count, int32_t translucent);
// Lit triangle arrays, {position, normal, one more word}.
int HyDrawCmd22(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd23(const void* vertices, int32_t count, int32_t translucent);
// Lit textured triangle arrays, {position, normal, u, v, one more word}.
int HyDrawCmd24(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd25(const void* vertices, int32_t count, int32_t translucent);
int HyDrawCmd30(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd31(const void* vertices, int32_t count, int32_t translucent);
int HyDrawCmd32(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd33(const void* vertices, int32_t count, int32_t translucent);
int HyDrawCmd34(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd35(const void* vertices, int32_t count, int32_t translucent);
// As 16 to 19, drawn with the attribute record's line width.
int HyDrawCmd36(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd37(const void* vertices, int32_t count, int32_t translucent);
int HyDrawCmd38(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd39(const void* vertices, int32_t count, int32_t translucent);
int HyDrawCmd40(const void* vertices, int32_t count, int32_t group, int32_t translucent);
int HyDrawCmd41(const void* vertices, int32_t count, int32_t translucent);
