// Marks that the player's preparation leaves on each element number.
#pragma once

#include <cstdint>

enum : uint8_t {
    HY_SPR_MARK_NO_IMAGE = 0x01,     // no image of its id, or no state for it
    HY_SPR_MARK_CHILD_CUT = 0x02,    // first child outside the part, seen already or too deep
    HY_SPR_MARK_SIBLING_CUT = 0x04,  // next sibling outside the part or seen already
    HY_SPR_MARK_VISITED = 0x08,      // reached from the part's root chain
    HY_SPR_MARK_UNPREPARED = 0x10,   // past the parts the arrays hold
};
