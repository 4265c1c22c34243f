// The sprite player of animation handles: part matrices and colours of the
// current frame, and corner-colour overrides of single image states.
#pragma once

#include <cstdint>

#include "graphics/sprite/player/spr_player.h"

struct QvMatrix;

class CSprAnimPlayer : public CSprPlayer {
public:
    // Element 0 of part n: T(x, y) x R(rotation) x S(scale x, scale y) at the
    // current frame. 0 when n is outside the scene.
    int32_t GetPartMatrix(int32_t n, QvMatrix* out) const;
    // The same, then each first child's own transform composed on.
    int32_t GetPartChainMatrix(int32_t n, QvMatrix* out) const;
    // Element 0 of part n: corner k = corner track k x tint per byte (the
    // tint alone for a corner without keys). 0 outside the scene.
    int32_t GetPartColors(int32_t n, uint8_t out[4][4]) const;
    // The same, each corner multiplied by the first child's chain colours.
    int32_t GetPartChainColors(int32_t n, uint8_t out[4][4]) const;
    // Corner colours of the image state of element number n (counted over
    // all parts); 0 when it has none.
    int32_t SetElementColor(const uint8_t colors[4][4], int32_t n);
    int32_t ClearElementColor(int32_t n);
};

// The same part queries for any sprite player (a list's plain entries too).
int32_t SprPlayerPartMatrix(const CSprPlayer& player, int32_t n, QvMatrix* out);
int32_t SprPlayerPartChainMatrix(const CSprPlayer& player, int32_t n, QvMatrix* out);
int32_t SprPlayerPartColors(const CSprPlayer& player, int32_t n, uint8_t out[4][4]);
int32_t SprPlayerPartChainColors(const CSprPlayer& player, int32_t n, uint8_t out[4][4]);
