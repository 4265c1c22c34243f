// The mission titles of story play by scene number: a title kind (1 a
// numbered mission, 2 a mission without number), its number and the picture
// shown with it.
#pragma once

#include <cstdint>

struct SMissionTitle {
    int32_t scene;
    int32_t kind;
    int32_t number;
    int32_t picture;
};

constexpr int32_t MISSION_TITLE_COUNT = 120;

// Binary search of the table; false, leaving `out` as it is, when the scene
// has no title.
bool FindSceneTitle(int32_t scene, SMissionTitle* out);
const SMissionTitle* MissionTitleTable();
