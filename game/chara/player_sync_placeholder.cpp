// Placeholder: the player synchronisation block's pointer.
#include "game/chara/player_sync_placeholder.h"

PlayerSync* PlayerSyncBlock = nullptr;
