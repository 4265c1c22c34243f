// Bank 211 ("mission_commonspr"), which power-on loads and keeps: the items
// of the mission sprites.
#pragma once

#include <cstdint>

constexpr int32_t SPR_MISSION_BANK = 211;
