// Stands in for the engine sprite player.
#include "game/sprite/spr_player_placeholder.h"

CSprPlayer::CSprPlayer() = default;

CSprPlayer::~CSprPlayer() = default;

// Writes through all four pointers, so none may be null.
void CSprPlayer::GetColor(float* r, float* g, float* b, float* a) const {
    *r = m_colour[0];
    *g = m_colour[1];
    *b = m_colour[2];
    *a = m_colour[3];
}

// The pointer leads into this player and lasts only as long as it does.
const CSprPlayer::TrackOverride* CSprPlayer::GetTrackOverride(int32_t slot) const {
    return slot >= 0 && slot < 4 ? &m_overrides[slot] : nullptr;
}
