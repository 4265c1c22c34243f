// Stand-in banks (one raw item each) for the banks that the game-play
// set-up loads on the way to the first story mission of every story
// character (scenes 2, 24, 46, 68, 90 and 112 on the warehouse against
// type 9), to a versus game on the warehouse, to scene 16 (a kind-17
// mission without rivals on stage 8) and to scene 120 (two rivals on the
// Japan stage, whose background is an empty stand-in) and to the first
// game's tutorial mission (scene 0 on stage 10) and to the desert car's
// drive scenes (56 and 123), where the sample
// data set makes none of its own: the mission sprite banks, the missions'
// banks, the type-9 morph bank, the types' effect banks, the event bank,
// the Japan stage's banks and their companions, the tutorial's sprites.
#pragma once

#include <string>

// Writes each one missing from dataDir; call after every other bank is
// written. False when one cannot be written.
bool ScenePathStandInsWrite(const std::string& dataDir);
