// The enqueue functions, one per command type.
#include "graphics/objects/draw_command/hy_draw_command.h"

// The group goes through as given, so 12 vertices in groups of 3 are queued with count 12 and
// group 3. The literal must match the row in the type table, which alone decides how the vertices
// are read.
int HyDrawCmd0(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(0, vertices, count, group, translucent);
}
// The count is passed twice, the second time as the group, so a single minimum test decides: 2
// vertices are refused, 3 or more make one group.
int HyDrawCmd1(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(1, vertices, count, count, translucent);
}
// Reads 24 bytes for each vertex, so a count of 6 needs 144 readable bytes.
int HyDrawCmd2(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(2, vertices, count, group, translucent);
}
int HyDrawCmd3(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(3, vertices, count, count, translucent);
}
// The table has this type as not implemented: the vertices must still be non-null and meet the
// minimum of 3, but they are not read.
int HyDrawCmd4(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(4, vertices, count, group, translucent);
}
int HyDrawCmd5(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(5, vertices, count, count, translucent);
}
// Each 16-byte vertex is stored as 12 bytes, and the z of every vertex but the first is ignored.
int HyDrawCmd6(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(6, vertices, count, group, translucent);
}
int HyDrawCmd7(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(7, vertices, count, count, translucent);
}
// Takes the context's command texture at the time of the call; each 24-byte vertex is stored as
// 20.
int HyDrawCmd8(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(8, vertices, count, group, translucent);
}
int HyDrawCmd9(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(9, vertices, count, count, translucent);
}
// Lines need a count and group of at least 2. The caller's vertices still have a colour word,
// which is skipped.
int HyDrawCmd10(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(10, vertices, count, group, translucent);
}
int HyDrawCmd11(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(11, vertices, count, count, translucent);
}
// Later vertex colours have no effect, so a strip that needs two colours takes two commands.
int HyDrawCmd12(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(12, vertices, count, group, translucent);
}
int HyDrawCmd13(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(13, vertices, count, count, translucent);
}
// Not implemented, with a minimum of 2: a valid call raises the error hook and queues a command
// without vertices.
int HyDrawCmd14(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(14, vertices, count, group, translucent);
}
int HyDrawCmd15(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(15, vertices, count, count, translucent);
}
// Stores 8 bytes for each vertex; colour and depth are held once, in the command.
int HyDrawCmd16(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(16, vertices, count, group, translucent);
}
int HyDrawCmd17(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(17, vertices, count, count, translucent);
}
// Unlike type 12, every vertex keeps its own colour in the stored data.
int HyDrawCmd18(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(18, vertices, count, group, translucent);
}
int HyDrawCmd19(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(19, vertices, count, count, translucent);
}
// Not implemented, yet marked textured and screen-space: the command still receives the texture
// and the first vertex's z.
int HyDrawCmd20(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(20, vertices, count, group, translucent);
}
int HyDrawCmd21(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(21, vertices, count, count, translucent);
}
// The first of the four types whose command carries the packet's light and uniforms. A vertex is
// 28 bytes, of which 24 are stored.
int HyDrawCmd22(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(22, vertices, count, group, translucent);
}
int HyDrawCmd23(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(23, vertices, count, count, translucent);
}
// A count of 3 reads 108 bytes and stores 96, as the last word of each 36-byte vertex is left out.
int HyDrawCmd24(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(24, vertices, count, group, translucent);
}
int HyDrawCmd25(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(25, vertices, count, count, translucent);
}
// The numbers continue at 30 because the table marks 26 to 29 as nonexistent. Types 30 to 35 share
// one description: not implemented, minimum 2.
int HyDrawCmd30(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(30, vertices, count, group, translucent);
}
int HyDrawCmd31(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(31, vertices, count, count, translucent);
}
int HyDrawCmd32(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(32, vertices, count, group, translucent);
}
int HyDrawCmd33(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(33, vertices, count, count, translucent);
}
int HyDrawCmd34(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(34, vertices, count, group, translucent);
}
int HyDrawCmd35(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(35, vertices, count, count, translucent);
}
// Stored exactly as type 16; only the line width field of the table entry differs.
int HyDrawCmd36(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(36, vertices, count, group, translucent);
}
int HyDrawCmd37(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(37, vertices, count, count, translucent);
}
// The command colour comes from the attribute record here, where type 18 takes the first vertex's.
int HyDrawCmd38(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(38, vertices, count, group, translucent);
}
int HyDrawCmd39(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(39, vertices, count, count, translucent);
}
// Has the same table entry as type 20, so it too needs at least 3 vertices and a group of 3.
int HyDrawCmd40(const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    return HyDrawCmdQueue(40, vertices, count, group, translucent);
}
// The highest type the table holds. A higher number gets a null entry from HyCmdTypeOf and the
// answer 0 until HY_CMD_TYPES and the table grow.
int HyDrawCmd41(const void* vertices, int32_t count, int32_t translucent) {
    return HyDrawCmdQueue(41, vertices, count, count, translucent);
}
