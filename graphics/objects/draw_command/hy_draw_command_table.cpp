// The command type table.
#include "graphics/objects/draw_command/hy_draw_command_table.h"

namespace {

// HyDrawCmdQueue refuses this form before it reads any other field, so the remaining values have
// no effect.
constexpr HyCmdType kNone = {HY_CMD_NONE, HY_CMD_XYZC, 0, 0, 0, 0, 0, 0, HY_CMD_COLOUR_NONE, 0};

// The minimum, texture and screen fields still count, since the command is queued; the sizes and
// layout are not used because no vertices are stored.
constexpr HyCmdType NotImplemented(int32_t minimum, int32_t textured, int32_t screen) {
    return {HY_CMD_NOT_IMPLEMENTED, HY_CMD_XYZC, 16, 0, minimum, 0, textured, screen, HY_CMD_COLOUR_NONE, 0};
}

// The numbers are, in order, caller size, stored size, minimum, polyLayout, textured and screen:
// 16, 16, 3, 2, 0, 0 here.
constexpr HyCmdType kTriangles = {HY_CMD_TRIANGLE_ARRAY, HY_CMD_XYZC, 16, 16, 3, 2, 0, 0, HY_CMD_COLOUR_NONE, 0};
// The stored size must equal the bytes Convert writes for the layout, here 12 + 4 + 8 = 24,
// because it sets the pool limit.
constexpr HyCmdType kTexTriangles = {HY_CMD_TRIANGLE_ARRAY, HY_CMD_XYZCUV, 24, 24, 3, 4, 1, 0,
                                     HY_CMD_COLOUR_NONE, 0};
// Stored without z: 8 + 4 = 12 bytes from the caller's 16.
constexpr HyCmdType kScreenTriangles = {HY_CMD_SCREEN_TRIANGLES, HY_CMD_XYC, 16, 12, 3, 0, 0, 1,
                                        HY_CMD_COLOUR_NONE, 0};
// 8 + 4 + 8 = 20 bytes stored from the caller's 24.
constexpr HyCmdType kScreenTexTriangles = {HY_CMD_SCREEN_TRIANGLES, HY_CMD_XYCUV, 24, 20, 3, 0, 1, 1,
                                           HY_CMD_COLOUR_NONE, 0};
constexpr HyCmdType kLines = {HY_CMD_LINE_ARRAY, HY_CMD_XYZ, 16, 12, 2, 0, 0, 0, HY_CMD_COLOUR_ATTR, 0};
// Stores the same 12 bytes as kLines; the colours of all vertices after the first are dropped.
constexpr HyCmdType kVertexLines = {HY_CMD_LINE_ARRAY, HY_CMD_XYZ, 16, 12, 2, 0, 0, 0, HY_CMD_COLOUR_VERTEX, 0};
constexpr HyCmdType kScreenLines = {HY_CMD_SCREEN_LINES, HY_CMD_XY, 16, 8, 2, 0, 0, 1, HY_CMD_COLOUR_ATTR, 0};
// Colours are stored per vertex, and the first one also becomes the command colour.
constexpr HyCmdType kScreenColourLines = {HY_CMD_SCREEN_LINES, HY_CMD_XYC, 16, 12, 2, 0, 0, 1,
                                          HY_CMD_COLOUR_VERTEX, 0};
constexpr HyCmdType kWideLines = {HY_CMD_SCREEN_LINES, HY_CMD_XY, 16, 8, 2, 0, 0, 1, HY_CMD_COLOUR_ATTR, 1};
// Stores the same vertices as kScreenColourLines but takes the command colour from the attribute
// record.
constexpr HyCmdType kWideColourLines = {HY_CMD_SCREEN_LINES, HY_CMD_XYC, 16, 12, 2, 0, 0, 1, HY_CMD_COLOUR_ATTR, 1};
// The command's light and uniforms are chosen by type number in HyDrawCmdQueue, not by a field
// here.
constexpr HyCmdType kLit = {HY_CMD_TRIANGLE_ARRAY, HY_CMD_PN, 28, 24, 3, 1, 0, 0, HY_CMD_COLOUR_NONE, 0};
constexpr HyCmdType kLitTextured = {HY_CMD_TRIANGLE_ARRAY, HY_CMD_PNUV, 36, 32, 3, 3, 1, 0, HY_CMD_COLOUR_NONE, 0};

// The index is the type number, so the order of rows matters. Each even type and the odd one after
// it share a description, as they differ only in how the group is passed. An entry left out at the
// end would be zero, which is HY_CMD_NONE.
constexpr HyCmdType kTable[HY_CMD_TYPES] = {
    kTriangles, kTriangles,                                  // 0, 1
    kTexTriangles, kTexTriangles,                            // 2, 3
    NotImplemented(3, 0, 0), NotImplemented(3, 0, 0),        // 4, 5
    kScreenTriangles, kScreenTriangles,                      // 6, 7
    kScreenTexTriangles, kScreenTexTriangles,                // 8, 9
    kLines, kLines,                                          // 10, 11
    kVertexLines, kVertexLines,                              // 12, 13
    NotImplemented(2, 0, 0), NotImplemented(2, 0, 0),        // 14, 15
    kScreenLines, kScreenLines,                              // 16, 17
    kScreenColourLines, kScreenColourLines,                  // 18, 19
    NotImplemented(3, 1, 1), NotImplemented(3, 1, 1),        // 20, 21
    kLit, kLit,                                              // 22, 23
    kLitTextured, kLitTextured,                              // 24, 25
    kNone, kNone, kNone, kNone,                              // 26 to 29
    NotImplemented(2, 0, 0), NotImplemented(2, 0, 0),        // 30, 31
    NotImplemented(2, 0, 0), NotImplemented(2, 0, 0),        // 32, 33
    NotImplemented(2, 0, 0), NotImplemented(2, 0, 0),        // 34, 35
    kWideLines, kWideLines,                                  // 36, 37
    kWideColourLines, kWideColourLines,                      // 38, 39
    NotImplemented(3, 1, 1), NotImplemented(3, 1, 1),        // 40, 41
};

}  // namespace

// Types 26 to 29 are in range and give a non-null entry, so a caller must test the form as well as
// the pointer.
const HyCmdType* HyCmdTypeOf(int32_t type) {
    return (type >= 0 && type < HY_CMD_TYPES) ? &kTable[type] : nullptr;
}
