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
