// The particle emitters' parameter blocks (types 101, 103 and 105), each
// read into one set of settings that the shared particle machinery uses.
#pragma once

#include <cstdint>

#include "effects/runtime/data/lck_effect_records.h"

// Ways a particle's angle follows its on-screen velocity.
enum : uint32_t {
    LCK_VELOCITY_ANGLE_NONE = 0,
    LCK_VELOCITY_ANGLE_EXACT = 1,      // the arc cosine
    LCK_VELOCITY_ANGLE_PIECEWISE = 2,  // the cheaper table estimate
};

struct LckParticleSettings {
    uint32_t orientMode = 0;  // type 101: 0 camera facing, 1 upright, 2 own orientation
    float orientAxis[6] = {};
    uint32_t shape = 0;
    uint32_t space = 0;
    float centre[3] = {};
    uint32_t cameraCentre = 0;
    float radius = 0.0f;
    float box[3] = {};
    float width[2] = {};
    float height[2] = {};
    uint32_t heightFollows = 0;
    uint32_t scaleAnim = 0;
    const LckDataPtr* scaleKeyField = nullptr;
    uint32_t scaleLoop = 0;
    uint32_t colourMode = 0;
    uint32_t blendMode = 0;
    uint32_t poolSize = 0;
    float spawnInterval = 0.0f;
    uint32_t burst = 0;
    uint32_t limitKind = 0;
    float limit = 0.0f;
    float angle[2] = {};
    uint32_t rotationMode = 0;   // type 101's; the others take 0 (no fixed turn)
    uint32_t velocityAngle = 0;  // LCK_VELOCITY_ANGLE_*
    uint32_t velocityMode = 0;
    float velocity[6] = {};
    float speed[2] = {};
    float accel[6] = {};
    uint32_t deathMode = 0;
    float life = 0.0f;
    float preRoll = 0.0f;
    const LckDataPtr* colourKeyField = nullptr;
    uint32_t colourLoop = 0;
    uint32_t sheet = 0;
    uint32_t textureEntry = 0;
    uint32_t textureIndex = 0;
    float cellInterval = 0.0f;
    uint32_t sheetLoop = 0;
    uint32_t columns = 0;
    uint32_t rows = 0;  // as i32: 0 or less means as many as columns
    uint32_t firstCell = 0;
    uint32_t lastCell = 0;
    uint32_t cellOrder = 0;
    uint32_t randomStart = 0;
    // Type 105's path.
    uint32_t pathMode = 0;
    float startDelay = 0.0f;
    uint32_t perUpdate[2] = {};
    uint32_t followLeaf = 0;  // as i32: below 0 the path always follows the leaf
    float pathOffset[3] = {};
};

// Where a block keeps each field: byte offsets, LCK_PARTICLE_NO_FIELD for a
// field the block does not have. The sheet's ten fields follow the sheet
// switch in every block.
constexpr uint16_t LCK_PARTICLE_NO_FIELD = 0xFFFF;
struct LckParticleLayout {
    uint16_t bytes;
    uint16_t orientMode, orientAxis, shape, space, centre, cameraCentre, radius, box;
    uint16_t width, height, heightFollows, scaleAnim, scaleKeys, scaleLoop, colourMode, blendMode,
        poolSize;
    uint16_t spawnInterval, burst, limitKind, limit, angle, rotationMode, velocityAngle,
        velocityMode, velocity;
    uint16_t speed, accel, deathMode, life, preRoll, colourKeys, colourLoop, sheet;
    uint16_t pathMode, startDelay, perUpdate, followLeaf, pathOffset;
};

// Rows: bytes, orientation mode and axis, shape, space, centre, camera
// centre, radius, box; width, height, height follows, scale animation, keys,
// loop, colour mode, blend, pool; interval, burst, limit kind, limit, angle,
// rotation, velocity angle, velocity mode, velocity, speed; acceleration,
// death, life, pre-roll, colour keys, loop, sheet; path mode, start delay,
// per update, follow leaf, path offset.
constexpr uint16_t LCK_PF_NONE = LCK_PARTICLE_NO_FIELD;
// clang-format off
inline constexpr LckParticleLayout LCK_MPBE101_LAYOUT = {
    264, 0, 4, 28, 32, 36, 48, 52, 56,
    68, 76, 84, 88, 92, 96, 100, 104, 108,
    112, 116, 120, 124, 128, 136, 136, 140, 144, 168,
    176, 200, 204, 208, 212, 216, 220,
    LCK_PF_NONE, LCK_PF_NONE, LCK_PF_NONE, LCK_PF_NONE, LCK_PF_NONE};
inline constexpr LckParticleLayout LCK_MPBP103_LAYOUT = {
    236, LCK_PF_NONE, LCK_PF_NONE, 0, 4, 8, 20, 24, 28,
    40, 48, 56, 60, 64, 68, 72, 76, 80,
    84, 88, 92, 96, 100, LCK_PF_NONE, 108, 112, 116, 140,
    148, 172, 176, 180, 184, 188, 192,
    LCK_PF_NONE, LCK_PF_NONE, LCK_PF_NONE, LCK_PF_NONE, LCK_PF_NONE};
inline constexpr LckParticleLayout LCK_MPBT105_LAYOUT = {
    216, LCK_PF_NONE, LCK_PF_NONE, LCK_PF_NONE, LCK_PF_NONE, LCK_PF_NONE, LCK_PF_NONE, LCK_PF_NONE, LCK_PF_NONE,
    32, 40, 48, 52, 56, 60, 64, 68, 72,
    LCK_PF_NONE, LCK_PF_NONE, 76, 80, 84, LCK_PF_NONE, 92, 96, 100, 124,
    132, 156, 160, LCK_PF_NONE, 164, 168, 172,
    0, 4, 8, 16, 20};
// clang-format on

// The layout of type 101, 103 or 105; null for other types.
inline const LckParticleLayout* LckParticleLayoutOf(uint32_t type) {
    return type == 101   ? &LCK_MPBE101_LAYOUT
           : type == 103 ? &LCK_MPBP103_LAYOUT
           : type == 105 ? &LCK_MPBT105_LAYOUT
                         : nullptr;
}

// Calls word(offset, field, n) for each u32 field and real(offset, field, n)
// for each f32 field (n values from offset on) that the layout holds; the
// key-list pointers and the velocity-angle word (whose meaning differs
// between the types) are left to the caller.
template <class Settings, class Word, class Real>
void LckParticleFields(const LckParticleLayout& o, Settings& s, Word&& word, Real&& real) {
    const auto w = [&word](uint16_t at, auto* field, int n) {
        if (at != LCK_PARTICLE_NO_FIELD) word(at, field, n);
    };
    const auto r = [&real](uint16_t at, auto* field, int n) {
        if (at != LCK_PARTICLE_NO_FIELD) real(at, field, n);
    };
    w(o.orientMode, &s.orientMode, 1);
    r(o.orientAxis, s.orientAxis, 6);
    w(o.shape, &s.shape, 1);
    w(o.space, &s.space, 1);
    r(o.centre, s.centre, 3);
    w(o.cameraCentre, &s.cameraCentre, 1);
    r(o.radius, &s.radius, 1);
    r(o.box, s.box, 3);
    r(o.width, s.width, 2);
    r(o.height, s.height, 2);
    w(o.heightFollows, &s.heightFollows, 1);
    w(o.scaleAnim, &s.scaleAnim, 1);
    w(o.scaleLoop, &s.scaleLoop, 1);
    w(o.colourMode, &s.colourMode, 1);
    w(o.blendMode, &s.blendMode, 1);
    w(o.poolSize, &s.poolSize, 1);
    r(o.spawnInterval, &s.spawnInterval, 1);
    w(o.burst, &s.burst, 1);
    w(o.limitKind, &s.limitKind, 1);
    r(o.limit, &s.limit, 1);
    r(o.angle, s.angle, 2);
    w(o.rotationMode, &s.rotationMode, 1);
    w(o.velocityMode, &s.velocityMode, 1);
    r(o.velocity, s.velocity, 6);
    r(o.speed, s.speed, 2);
    r(o.accel, s.accel, 6);
    w(o.deathMode, &s.deathMode, 1);
    r(o.life, &s.life, 1);
    r(o.preRoll, &s.preRoll, 1);
    w(o.colourLoop, &s.colourLoop, 1);
    w(o.sheet, &s.sheet, 1);
    const uint16_t at = o.sheet + 4;
    w(at, &s.textureEntry, 1);
    w(at + 4, &s.textureIndex, 1);
    r(at + 8, &s.cellInterval, 1);
    w(at + 12, &s.sheetLoop, 1);
    w(at + 16, &s.columns, 1);
    w(at + 20, &s.rows, 1);
    w(at + 24, &s.firstCell, 1);
    w(at + 28, &s.lastCell, 1);
    w(at + 32, &s.cellOrder, 1);
    w(at + 36, &s.randomStart, 1);
    w(o.pathMode, &s.pathMode, 1);
    r(o.startDelay, &s.startDelay, 1);
    w(o.perUpdate, s.perUpdate, 2);
    w(o.followLeaf, &s.followLeaf, 1);
    r(o.pathOffset, s.pathOffset, 3);
}

// Bytes each block holds.
constexpr uint32_t LCK_MPBE101_BLOCK_BYTES = LCK_MPBE101_LAYOUT.bytes;
constexpr uint32_t LCK_MPBP103_BLOCK_BYTES = LCK_MPBP103_LAYOUT.bytes;
constexpr uint32_t LCK_MPBT105_BLOCK_BYTES = LCK_MPBT105_LAYOUT.bytes;

// Reads a block of type 101, 103 or 105 whose layout's bytes the caller
// has checked; 0 (out untouched) for another type.
int LckParticleDecode(uint32_t type, const void* block, LckParticleSettings* out);
