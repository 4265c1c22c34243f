// Placeholder: the player slots' characters as tests set them.
#include "game/flow/player_chara_placeholder.h"

namespace {

// Holds a fixed table of three slots that the setter writes and the two queries read. Each of them
// checks the slot first, so slot 3 or -1 reads as absent and a write to it is dropped.
struct PlaceholderChara {
    int32_t exists;
    float hitRatio;
};
PlaceholderChara g_playerChara[3] = {};

bool PlayerCharaSlotValid(int32_t slot) { return slot >= 0 && slot < 3; }

}  // namespace

int32_t PlayerCharaExists(int32_t slot) {
    return PlayerCharaSlotValid(slot) ? g_playerChara[slot].exists : 0;
}

float PlayerCharaHitRatio(int32_t slot) {
    return PlayerCharaSlotValid(slot) && g_playerChara[slot].exists != 0
               ? g_playerChara[slot].hitRatio
               : 0.0f;
}

void PlayerCharaSetPlaceholder(int32_t slot, int32_t exists, float hitRatio) {
    if (PlayerCharaSlotValid(slot)) g_playerChara[slot] = {exists != 0 ? 1 : 0, hitRatio};
}
