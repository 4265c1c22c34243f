// Where the sample banks put the desert's and Hong Kong's cover gimmicks'
// pieces, in the gimmick's own frame (x across, y up, the front facing +z):
// the pump (bank 467), the six-pane wall (bank 467), the 37-pane wall and
// the eight outdoor machine units (bank 470). Models are boxes; colliders
// are hit-mesh boxes of the same extent.
#pragma once

#include <cstdint>

#include "game/gimmick/wall_window/gim_wall_window_tables.h"

struct SampleBox {
    float min[3], max[3];
};

inline constexpr int SAMPLE_WALL_PANES = GIM_WALL_PANES;
inline constexpr int SAMPLE_SMALL_WALL_PANES = 6;
inline constexpr int SAMPLE_MACHINE_UNITS = 8;

// The pump's objects.
inline constexpr int32_t SAMPLE_PUMP_OBJECT_INTACT = 0;
inline constexpr int32_t SAMPLE_PUMP_OBJECT_DAMAGED = 1;
inline constexpr int32_t SAMPLE_PUMP_OBJECT_BADLY_DAMAGED = 2;
inline constexpr int32_t SAMPLE_PUMP_OBJECT_WRECK = 9;

// The pump intact, and its damage stages 1 and 2, each lower than the last.
// Its top stands below a standing fighter's chest (13; his eye at 17) and
// above a crouched one's (10.5): a fighter standing behind it sees over it
// and is seen, crouched he is behind it to the chest. At 40 high it filled
// the views behind it, the runs between the covers looking into its shaded
// back for seconds.
inline constexpr float SAMPLE_PUMP_HEIGHT = 12.0f;
inline constexpr float SAMPLE_PUMP_STAGE_DROP = 2.0f;
inline constexpr float SAMPLE_PUMP_WRECK_HEIGHT = 6.0f;
SampleBox SamplePumpBox(int stage = 0);
SampleBox SamplePumpWreckBox();
// The lower half of a pane: its broken pieces.
SampleBox SampleShardBox(const SampleBox& pane);

// The six-pane wall: pane i's box and its intact object.
SampleBox SampleSmallPaneBox(int pane);
inline int32_t SampleSmallPaneObject(int pane) { return GimWallSmallObjectOf(pane).object; }

// The 37-pane wall: each pane's box (before the wall's per-pane x offset)
// and its items in the standard or second tables.
struct SampleWallPane {
    int32_t object, broken, motion, collider;
};
SampleBox SampleWallPaneBox(int pane);
SampleWallPane SampleWallPaneItems(int pane, bool second);
// The box of a collider item of the 37-pane wall; false for another item.
bool SampleWallColliderBox(int32_t item, SampleBox* out);
// The middle of a pane's box.
void SampleBoxCentre(const SampleBox& box, float out[3]);

// The machines: unit i intact and broken, and the smoke wall.
SampleBox SampleMachineBox(int unit);
SampleBox SampleMachineBrokenBox(int unit);
SampleBox SampleSmokeWallBox();
