// Our own 2-D art for the fight overlays, the play-time overlay and the
// credit display: bank 98 "battle_commonspr" (win count W1, W2, W3 at items
// 0, 1, 4 and its digits 7 to 16, the play-time frame 6 and digits 17 to 26,
// texture lists 27 and 28, textures 29 and 30), bank 480 "state_mission"
// (the mission titles S, T2, T1, T3 at 0 to 3, pictures 4 to 38, digits 39
// to 48, texture list 51, texture 52) and bank 167 "credit" (scenes 0 to 79:
// labels, number pictures, the count's digits and bar, the messages and
// their number places; texture list 80, texture 81).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/spr_scene_writer.h"

constexpr int OVERLAY_BATTLE_BANK = 98;
constexpr int OVERLAY_MISSION_BANK = 480;
constexpr int OVERLAY_CREDIT_BANK = 167;
// Frames of every overlay animation (W1 to W3, titles, pictures, digits).
constexpr uint32_t OVERLAY_ART_FRAMES = 90;
// Frames of every credit scene.
constexpr uint32_t CREDIT_ART_FRAMES = 60;

// The colour of the credit count's digit n (0 to 9) and of its bar (10):
// each glyph is drawn in its own colour so that a picture tells them apart.
SprColour CreditArtDigitColour(int code);
// The colour of the play-time overlay's digit n.
SprColour BattleArtDigitColour(int digit);

// scale: 1 for the wide screens, 0.5 for the 640 x 480 one (the "_VGA"
// banks); `missingItem` (when one of the bank's items) is left empty.
std::vector<uint8_t> BattleCommonSprBank(float scale, int missingItem = -1);
std::vector<uint8_t> StateMissionBank(float scale, int missingItem = -1);
// narrow: the "_VGA" bank of the 640 x 480 screen (places halved, lines
// moved to its bottom).
std::vector<uint8_t> CreditBank(bool narrow, int missingItem = -1);
// Writes the three banks under every name the game reads them by; false
// with a message on standard error when one cannot be written.
bool OverlaySprBanksWrite(const std::string& dataDir);
