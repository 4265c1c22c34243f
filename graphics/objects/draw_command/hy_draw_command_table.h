// The command types: caller's and stored vertex sizes, minimum count and
// group, drawing form, texture and screen-space use.
#pragma once

#include <cstdint>

enum HyCmdForm : int32_t {
    HY_CMD_NONE = 0,          // type does not exist
    HY_CMD_NOT_IMPLEMENTED,   // queued without vertices, code 119
    HY_CMD_TRIANGLE_ARRAY,    // qvDrawTriangleArray in layout polyLayout
    HY_CMD_SCREEN_TRIANGLES,  // qvDrawPrimitives at the depth
    HY_CMD_LINE_ARRAY,        // qvDrawLineArray in the command colour
    HY_CMD_SCREEN_LINES,      // qvDrawLines at the depth
};

enum HyCmdLayout : int32_t {
    HY_CMD_XYZC,      // x, y, z, colour
    HY_CMD_XYZCUV,    // from x, y, z, u, v, colour
    HY_CMD_XYC,       // x, y, colour
    HY_CMD_XYCUV,     // from x, y, z, u, v, colour
    HY_CMD_XYZ,       // x, y, z
    HY_CMD_XY,        // x, y
    HY_CMD_PN,        // position, normal (from 28 bytes)
    HY_CMD_PNUV,      // position, normal, u, v (from 36 bytes)
};

enum HyCmdColourSource : int32_t {
    HY_CMD_COLOUR_NONE,
    HY_CMD_COLOUR_ATTR,    // the attribute record's command colour
    HY_CMD_COLOUR_VERTEX,  // the caller's first vertex
};

struct HyCmdType {
    HyCmdForm form;
    HyCmdLayout layout;
    int32_t callerSize;
    int32_t storedSize;
    int32_t minimum;
    int32_t polyLayout;  // triangle arrays: the library's layout code
    int32_t textured;
    int32_t screen;
    HyCmdColourSource colour;
    int32_t lineWidth;  // drawn with the attribute record's line width
};

constexpr int32_t HY_CMD_TYPES = 42;
// Type 0 to 41; null for a type outside the range.
const HyCmdType* HyCmdTypeOf(int32_t type);
