// The attract cycle's 2-D art in our own banks: bank 90 "advertise" (the
// warning, the information pages, the board-identifier digits, the title)
// with its 4:3 twin 91, bank 92 "advertisedemo" (the demonstration overlay
// and three sound-key tables) with twins 93 and 94, and bank 201
// "ichidai_spr" (the single-cabinet notice) with twins 202 and 203.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/spr_scene_writer.h"

constexpr int ADVERTISE_BANK = 90;
constexpr int ADVERTISE_DEMO_BANK = 92;
constexpr int ADVERTISE_NOTICE_BANK = 201;

// Colours of the pictures' backgrounds.
constexpr SprColour ADVERTISE_WARNING_COLOUR = {200, 30, 30, 255};
constexpr SprColour ADVERTISE_PAGE_A_COLOUR = {30, 60, 160, 255};
constexpr SprColour ADVERTISE_PAGE_B_COLOUR = {30, 140, 60, 255};
constexpr SprColour ADVERTISE_TITLE_COLOUR = {120, 40, 160, 255};
// Frames of the title's coin animations (entries 11 and 12) and its flash (13).
constexpr uint32_t ADVERTISE_COIN_FRAMES = 20;
constexpr uint32_t ADVERTISE_FLASH_FRAMES = 12;
// The sound keys of film n: one effect key at frame 30 with this id + n.
constexpr int32_t ADVERTISE_DEMO_KEY_ID = 1100;

// `wide`: laid out for the 1280 x 768 screen, else for 640 x 480.
std::vector<uint8_t> AdvertiseBank(bool wide);
std::vector<uint8_t> AdvertiseDemoBank(bool wide);
std::vector<uint8_t> AdvertiseNoticeBank(bool wide);
// Writes the banks (and twins) into dataDir; false with a message when it cannot.
bool AdvertiseBanksWrite(const std::string& dataDir);
