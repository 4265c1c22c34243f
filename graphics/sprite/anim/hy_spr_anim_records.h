// The per-element records of the 2-D animation player: the evaluated track
// values of an element and the quad state of the image it shows.
#pragma once

#include <cstdint>

// 21 words, the runtime's item record: rest values filled by the player's
// preparation, track values by its evaluation.
struct HySprElementOutput {
    float x, y;
    float originX, originY;  // the element's origin after its full transform
    float scaleX, scaleY;
    float rotation;  // degrees
    uint8_t tint[4];
    uint8_t corners[4][4];  // corner colours in track order
    int32_t hide;
    int32_t textureIndex;
    float rect[4];  // left, top, right, bottom
    int32_t user[3];
};
static_assert(sizeof(HySprElementOutput) == 84, "item record of 21 words");

// Corners in the order top-left, top-right, bottom-left, bottom-right.
struct HySprImageState {
    uint8_t used;   // an element showing the image was walked
    uint8_t drawn;  // the quad is to be drawn
    float corners[4][2];
    uint8_t tint[4];
    uint8_t cornerColours[4][4];
    int32_t textureIndex;
    float rect[4];
    uint32_t drawMode;
};
