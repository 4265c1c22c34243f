// The HUD build: what it reads of the current scene, the build from those
// facts, and its look-ups (the bullet row of a character type, where that
// row stands, the portrait index of a character type).
#pragma once

#include <cstdint>

class THudMgr;

// What the build reads of the game and the current scene once.
struct HudSceneFacts {
    int32_t playMode = 0;  // status byte 2 of player slot 0: 0 story
    // Story only (0 in versus play): word 1 of the first rival entry, the
    // mission flags, the scene, its kind and number of rivals.
    int32_t rivalFlags = 0;
    int32_t missionFlags = 0;
    int32_t timeLimit = 60;  // seconds
    int32_t sceneNo = -1;
    int32_t sceneKind = -1;
    int32_t rivalCount = 0;
};

HudSceneFacts HudReadSceneFacts();
// Creates the display's sprites under the manager and places them.
void HudBuildDisplay(THudMgr* mgr, const HudSceneFacts& facts);

// Type 2 -> 1, 3 -> 2, 5 -> 3, 6 -> 4, any other 0.
int32_t HudBulletKindOf(int32_t charaType);
// {x, y, z, w} of the bullet row of the kind (x and y halved on the narrow
// screen); the origin for an unknown kind.
void HudBulletPlacement(int32_t kind, float out[4]);
// {x, y, z, w} of the move guide of the kind (0 the cover's LEFT at the
// left, 1 to 5 at the right; 6 and any other the origin).
void HudMovePlacement(int32_t kind, float out[4]);
// The portrait index of a character type; type 10 by the boss variant of
// player slot 1's character.
int32_t HudPortraitIndexOf(int32_t charaType);
