/*
 * Works out where a door stands and which models it uses from its index alone, by splitting the
 * index into a row and a column of fixed coordinate tables.
 */
#include "game/flow/special_mission/door_layout.h"

namespace {

constexpr float kPivotAX[5] = {-98.934f, -59.002f, -19.070f, 20.862f, 60.794f};
constexpr float kPivotBX[5] = {-60.584f, -20.652f, 19.280f, 59.211f, 99.143f};
constexpr float kCentreX[5] = {-79.759f, -39.827f, 0.105f, 40.037f, 79.969f};
constexpr float kPivotY[4] = {4.6f, 44.6f, 84.6f, 124.6f};
constexpr float kCentreY[4] = {8.6f, 48.6f, 88.6f, 128.6f};
constexpr float kPivotZ = -206.041f;
constexpr float kCentreZ = -214.041f;

}  // namespace

MissionDoorPlace MissionDoorLayout(int32_t index) {
    // Clamping keeps the row within 0..3 and the column within 0..4, the sizes of the tables.
    if (index < 0) index = 0;
    if (index >= MISSION_DOOR_COUNT) index = MISSION_DOOR_COUNT - 1;
    // Index 7 is row 1, column 2: pivot A lies at x -19.070, y 44.6, and the items are 68 and 69.
    const int32_t row = index / 5, column = index % 5;
    MissionDoorPlace place;
    place.pivotA = {kPivotAX[column], kPivotY[row], kPivotZ, 1.0f};
    place.pivotB = {kPivotBX[column], kPivotY[row], kPivotZ, 1.0f};
    place.centre = {kCentreX[column], kCentreY[row], kCentreZ, 1.0f};
    place.itemA = 54 + 2 * index;
    place.itemB = 55 + 2 * index;
    return place;
}
