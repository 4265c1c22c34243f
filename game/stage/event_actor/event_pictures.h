// The mission pictures an event shows for a stage and player 0's character
// type: a texture item of the type's mission bank whose surfaces are the
// pictures, and the list of picture ids in surface order.
#pragma once

#include <cstdint>

struct EventPictureRef {
    int32_t bank;
    int32_t item;
    int32_t surface;
};

// The picture `id` of the entry for stage 0..10 and type 0..8: 1 with its
// bank, item and surface; 0 for an empty entry, an id not listed or a bank
// the game does not know.
int32_t EventPictureFind(int32_t stage, int32_t type, int32_t id, EventPictureRef* out);

// The picture id at `surface` of the entry for stage and type; 0 when the
// entry has no such surface.
int32_t EventPictureId(int32_t stage, int32_t type, int32_t surface);
