// The rock wall's variants and piece tables: per variant its bank, model
// objects, collider items and anchor shift, and per piece row the debris
// object and motion, the collider item, the node of the wall model and a
// yaw offset for the falling debris.
#pragma once

#include <cstdint>

// One piece row (six words; the first is not read).
struct GimRockPieceRow {
    int32_t unused;
    int32_t debrisObject;  // -1 ends the table
    int32_t debrisMotion;
    int32_t collider;      // 0 or below: the piece has no colliders
    int32_t node;          // -1: no node of the wall model
    int32_t yawOffset;     // 16-bit angle units added to the wall's yaw
};

struct GimRockVariant {
    int32_t bank;
    int32_t rows;
    float anchorShift;
    bool shiftsAnchor;       // the anchor becomes the position, raised by the shift
    bool damageable;
    bool clearsAlive;        // the placement's alive word is cleared
    int32_t intactModel;
    int32_t damagedModel;    // -1: none
    int32_t loadHitBody;     // hit and body colliders at load; -1: none
    int32_t loadHitOnly;     // a hit collider alone at load; -1: none
    int32_t buildWall;       // the wall collider when building; -1: none
    int32_t buildHit;        // a hit collider when building; -1: none
    int32_t extraModel;      // -1: none
    bool swapsOnHit;         // the wall's own hits swap to the damaged model
};

inline constexpr int32_t GIM_ROCK_VARIANTS = 8;
inline constexpr int32_t GIM_ROCK_MAX_PIECES = 64;
inline constexpr int32_t GIM_ROCK_SOUKO_BANK = 475;
inline constexpr int32_t GIM_ROCK_TUTORIAL_BANK = 197;

// The variant's row; values outside 0..7 read variant 0.
const GimRockVariant& GimRockVariantOf(int32_t variant);
// The variant's piece table, ended by a row whose debris object is -1.
const GimRockPieceRow* GimRockPieceTable(int32_t variant);
// Rows before the end row.
int32_t GimRockPieceCount(const GimRockPieceRow* table);
// The warehouse wall's first piece collider item and the debris object and
// motion its pieces share (the sample data writes them). The motion lies
// after the colliders: an item among the bank's first models would move
// every later model's item.
inline constexpr int32_t GIM_ROCK_SOUKO_FIRST_COLLIDER = 380;
inline constexpr int32_t GIM_ROCK_SOUKO_DEBRIS = 25;
inline constexpr int32_t GIM_ROCK_SOUKO_DEBRIS_MOTION = GIM_ROCK_SOUKO_FIRST_COLLIDER + GIM_ROCK_MAX_PIECES;
