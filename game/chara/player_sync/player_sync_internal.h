// The block's global pointer, shared by the block's own sources only; other
// code goes through the PlayerSync operations.
#pragma once

#include "game/chara/player_sync/player_sync.h"

extern PlayerSyncBlock* g_PlayerSyncBlock;
