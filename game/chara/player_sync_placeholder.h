// Placeholder for the player synchronisation block of the characters'
// subsystem, until it lands: the 260-byte block reached through one global
// pointer (null while it does not exist).
#pragma once

#include <cstdint>

struct PlayerSync {
    uint8_t input0[20];  // slot 0 current input frame
    int8_t status0[40];  // slot 0 status area; byte 1: versus game (not 0)
    uint8_t input1[20];
    int8_t status1[40];
    uint8_t rest[140];  // shared areas, frame pairs, sampling flags
};
static_assert(sizeof(PlayerSync) == 260);

extern PlayerSync* PlayerSyncBlock;
