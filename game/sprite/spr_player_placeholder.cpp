// Stands in for the engine sprite player.
#include "game/sprite/spr_player_placeholder.h"
