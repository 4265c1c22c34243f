// The wall with windows' pane tables: for each of the 37 panes its intact
// model, and its broken model, break motion and collider item (-1: none).
#pragma once

#include <cstdint>

inline constexpr int32_t GIM_WALL_PANES = 37;

struct GimWallObjectRow {
    int32_t object;  // item of the wall's bank
};
struct GimWallPaneRow {
    int32_t broken;    // ready-made object of the bank
    int32_t motion;    // break motion item; -1: the pane never breaks
    int32_t collider;  // hit, sight and body collider item
};

// The rows of the standard (or second) building front: the 21 window
// panes, the three linked pairs (21/22, 23/24, 25/26) and the fixed pieces
// 27..36.
constexpr GimWallObjectRow GimWallObjectOf(int32_t n, bool second) {
    if (n <= 20) return {(second ? 203 : 171) + n};
    if (n <= 26) return {n % 2 != 0 ? 74 : 168};
    constexpr int32_t rest[2][10] = {{197, 232, 192, 194, 193, 195, 169, 170, 198, 196},
                                     {227, 232, 199, 201, 200, 202, 224, 225, 228, 226}};
    return {rest[second ? 1 : 0][n - 27]};
}
constexpr GimWallPaneRow GimWallPaneOf(int32_t n, bool second) {
    if (n <= 20) return {(second ? 131 : 102) + n, 269 + n, n <= 6 ? 582 + n : 583 + n};
    if (n <= 26) return n % 2 != 0 ? GimWallPaneRow{74, 259, 575} : GimWallPaneRow{99, 268, 619};
    switch (n) {
    case 27: return {-1, -1, 629};
    case 28: return {-1, -1, 644};
    case 29: return second ? GimWallPaneRow{127, 294, 621} : GimWallPaneRow{123, 290, 623};
    case 30: return second ? GimWallPaneRow{129, 296, -1} : GimWallPaneRow{125, 292, -1};
    case 31: return second ? GimWallPaneRow{128, 295, 622} : GimWallPaneRow{124, 291, 624};
    case 32: return second ? GimWallPaneRow{130, 297, -1} : GimWallPaneRow{126, 293, -1};
    case 35: return {-1, -1, second ? 628 : 626};
    case 36: return {-1, -1, second ? 627 : 625};
    default: return {-1, -1, -1};
    }
}

// The six-pane front of the desert: panes 0..4 break, pane 5 never does,
// the rest has nothing.
constexpr GimWallObjectRow GimWallSmallObjectOf(int32_t n) {
    return {n <= 4 ? 12 + n : n == 5 ? 10 : -1};
}
constexpr GimWallPaneRow GimWallSmallPaneOf(int32_t n) {
    if (n <= 4) return {4 + n, 23 + n, 57 + n};
    return n == 5 ? GimWallPaneRow{10, -1, 62} : GimWallPaneRow{-1, -1, -1};
}

struct GimWallTables {
    const GimWallObjectRow* objects;
    const GimWallPaneRow* panes;
};

// Which tables a wall takes.
enum class GimWallTableSet { Standard, Second, SixPane };
GimWallTables GimWallGetTables(GimWallTableSet set);

// The choice of the wall set up last (none before the first wall), and its
// recording. Stage kind 2 outside the six-pane scenes takes it over.
bool GimWallLastChoice(GimWallTableSet* out);
void GimWallSetLastChoice(GimWallTableSet set);
void GimWallForgetLastChoice();
