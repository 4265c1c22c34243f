// The wall with windows' pane tables.
#include "game/gimmick/wall_window/gim_wall_window_tables.h"

#include <array>

namespace {

using WallObjectTable = std::array<GimWallObjectRow, GIM_WALL_PANES>;
using WallPaneTable = std::array<GimWallPaneRow, GIM_WALL_PANES>;

// The 21 window panes, then the three linked pairs (21/22, 23/24, 25/26)
// and the fixed pieces 27..36; `second` selects the second building front.
WallObjectTable MakeObjects(bool second) {
    WallObjectTable t{};
    for (int32_t n = 0; n <= 20; ++n) t[size_t(n)] = {(second ? 203 : 171) + n};
    for (int32_t n = 21; n <= 26; n += 2) {
        t[size_t(n)] = {74};
        t[size_t(n + 1)] = {168};
    }
    const int32_t rest[2][10] = {{197, 232, 192, 194, 193, 195, 169, 170, 198, 196},
                                 {227, 232, 199, 201, 200, 202, 224, 225, 228, 226}};
    for (int32_t n = 27; n < GIM_WALL_PANES; ++n) t[size_t(n)] = {rest[second ? 1 : 0][n - 27]};
    return t;
}

WallPaneTable MakePanes(bool second) {
    WallPaneTable t{};
    for (int32_t n = 0; n <= 20; ++n)
        t[size_t(n)] = {(second ? 131 : 102) + n, 269 + n, n <= 6 ? 582 + n : 583 + n};
    for (int32_t n = 21; n <= 26; n += 2) {
        t[size_t(n)] = {74, 259, 575};
        t[size_t(n + 1)] = {99, 268, 619};
    }
    t[27] = {-1, -1, 629};
    t[28] = {-1, -1, 644};
    t[29] = second ? GimWallPaneRow{127, 294, 621} : GimWallPaneRow{123, 290, 623};
    t[30] = second ? GimWallPaneRow{129, 296, -1} : GimWallPaneRow{125, 292, -1};
    t[31] = second ? GimWallPaneRow{128, 295, 622} : GimWallPaneRow{124, 291, 624};
    t[32] = second ? GimWallPaneRow{130, 297, -1} : GimWallPaneRow{126, 293, -1};
    t[33] = {-1, -1, -1};
    t[34] = {-1, -1, -1};
    t[35] = {-1, -1, second ? 628 : 626};
    t[36] = {-1, -1, second ? 627 : 625};
    return t;
}

// Panes 0..4 break; pane 5 never does. The rest has nothing.
WallObjectTable MakeSixObjects() {
    WallObjectTable t{};
    t.fill({-1});
    for (int32_t n = 0; n <= 4; ++n) t[size_t(n)] = {12 + n};
    t[5] = {10};
    return t;
}

WallPaneTable MakeSixPanes() {
    WallPaneTable t{};
    t.fill({-1, -1, -1});
    for (int32_t n = 0; n <= 4; ++n) t[size_t(n)] = {4 + n, 23 + n, 57 + n};
    t[5] = {10, -1, 62};
    return t;
}

const WallObjectTable kStandardObjects = MakeObjects(false);
const WallObjectTable kSecondObjects = MakeObjects(true);
const WallObjectTable kSixObjects = MakeSixObjects();
const WallPaneTable kStandardPanes = MakePanes(false);
const WallPaneTable kSecondPanes = MakePanes(true);
const WallPaneTable kSixPanes = MakeSixPanes();

bool g_chosen = false;
GimWallTableSet g_lastChoice = GimWallTableSet::Standard;

}  // namespace

GimWallTables GimWallGetTables(GimWallTableSet set) {
    switch (set) {
    case GimWallTableSet::Second: return {kSecondObjects.data(), kSecondPanes.data()};
    case GimWallTableSet::SixPane: return {kSixObjects.data(), kSixPanes.data()};
    default: return {kStandardObjects.data(), kStandardPanes.data()};
    }
}

bool GimWallLastChoice(GimWallTableSet* out) {
    if (g_chosen) *out = g_lastChoice;
    return g_chosen;
}

void GimWallSetLastChoice(GimWallTableSet set) {
    g_lastChoice = set;
    g_chosen = true;
}

void GimWallForgetLastChoice() { g_chosen = false; }
