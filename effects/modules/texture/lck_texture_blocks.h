// Parameter blocks and key records of the texture animation modules (250 to
// 256), laid out as in the effect data. Resource indices count in the
// module's resource list (list 1 of a quad leaf, else list 4); texture
// indices in the resource's texture list. Durations are in frames.
#pragma once

#include <cstdint>

#include "effects/runtime/data/lck_effect_records.h"

// 255; 250 and 251 add the start mode (1: start at a random key).
struct LckFlipBookBlock {
    LckDataPtr keys;
    uint32_t loop;
};
struct LckFlipBookStartBlock {
    LckFlipBookBlock book;
    uint32_t startMode;
};
// 255.
struct LckFlipKey {
    float duration;
    int32_t resource;
};
// 250.
struct LckFlipTextureKey {
    LckFlipKey key;
    int32_t texture;
};
// 251: a cell of a grid of columns x rows (rows 0: as many as columns),
// counted row by row.
struct LckFlipCellKey {
    LckFlipTextureKey key;
    int32_t columns;
    int32_t rows;
    int32_t cell;
};
static_assert(sizeof(LckFlipKey) == 8 && sizeof(LckFlipTextureKey) == 12 && sizeof(LckFlipCellKey) == 24);

// 254: direction 0 forward, 1 backward; start mode 1 a random cell.
struct LckCellRangeBlock {
    float timePerCell;
    int32_t columns;
    int32_t rows;
    int32_t resource;
    int32_t texture;
    int32_t first;
    int32_t last;
    uint32_t loop;
    uint32_t direction;
    uint32_t startMode;
};
// 253: from (first resource, first texture) to (last resource, last
// texture).
struct LckTextureRangeBlock {
    float timePerTexture;
    int32_t firstResource;
    int32_t firstTexture;
    int32_t lastResource;
    int32_t lastTexture;
    uint32_t loop;
    uint32_t startMode;
};
// 256: each index fixed, or with its flag the highest of a random pick.
struct LckTexturePickBlock {
    int32_t resource;
    uint32_t randomResource;
    int32_t texture;
    uint32_t randomTexture;
};
static_assert(sizeof(LckCellRangeBlock) == 40 && sizeof(LckTextureRangeBlock) == 28 &&
              sizeof(LckTexturePickBlock) == 16);
