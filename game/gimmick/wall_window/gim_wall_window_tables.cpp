// The wall with windows' pane tables.
#include "game/gimmick/wall_window/gim_wall_window_tables.h"

#include <array>

namespace {

using WallObjectTable = std::array<GimWallObjectRow, GIM_WALL_PANES>;
using WallPaneTable = std::array<GimWallPaneRow, GIM_WALL_PANES>;

// Fills the pane tables at start-up and hands out pointers to them. Each table has 37 rows, so a
// pane number indexes any set, the six-pane one included. GimWallGetTables maps a set to its pair
// of tables; the functions after it keep the last choice for the next wall.
WallObjectTable MakeObjects(bool second) {
    WallObjectTable t{};
    for (int32_t n = 0; n < GIM_WALL_PANES; ++n) t[size_t(n)] = GimWallObjectOf(n, second);
    return t;
}

WallPaneTable MakePanes(bool second) {
    WallPaneTable t{};
    for (int32_t n = 0; n < GIM_WALL_PANES; ++n) t[size_t(n)] = GimWallPaneOf(n, second);
    return t;
}

WallObjectTable MakeSixObjects() {
    WallObjectTable t{};
    for (int32_t n = 0; n < GIM_WALL_PANES; ++n) t[size_t(n)] = GimWallSmallObjectOf(n);
    return t;
}

WallPaneTable MakeSixPanes() {
    WallPaneTable t{};
    for (int32_t n = 0; n < GIM_WALL_PANES; ++n) t[size_t(n)] = GimWallSmallPaneOf(n);
    return t;
}

// Static storage: the pointers given out by GimWallGetTables stay valid while the game runs, and
// walls share the rows.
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
    // Leaves *out untouched when no choice is recorded, so the caller's preset value, Standard in
    // ChooseTables, stands.
    if (g_chosen) *out = g_lastChoice;
    return g_chosen;
}

void GimWallSetLastChoice(GimWallTableSet set) {
    g_lastChoice = set;
    g_chosen = true;
}

// Clearing the flag is enough, as g_lastChoice is read just when the flag is set.
void GimWallForgetLastChoice() { g_chosen = false; }
