// Placeholder: the player synchronisation block's pointer.
#include "board/player_sync_placeholder.h"

PlayerSync* PlayerSyncBlock = nullptr;
