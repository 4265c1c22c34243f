// The particle emitters' parameter blocks (types 101, 103 and 105), each
// read into one set of settings that the shared particle machinery uses.
#pragma once

#include <cstdint>

class LckDataSet;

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
    const void* scaleKeyField = nullptr;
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
    const void* colourKeyField = nullptr;
    uint32_t colourLoop = 0;
    uint32_t sheet = 0;
    uint32_t textureEntry = 0;
    uint32_t textureIndex = 0;
    float cellInterval = 0.0f;
    uint32_t sheetLoop = 0;
    uint32_t columns = 0;
    int32_t rows = 0;
    uint32_t firstCell = 0;
    uint32_t lastCell = 0;
    uint32_t cellOrder = 0;
    uint32_t randomStart = 0;
    // Type 105's path.
    uint32_t pathMode = 0;
    float startDelay = 0.0f;
    uint32_t perUpdate[2] = {};
    int32_t followLeaf = 0;
    float pathOffset[3] = {};
};

// Bytes each block holds.
constexpr uint32_t LCK_MPBE101_BLOCK_BYTES = 264;
constexpr uint32_t LCK_MPBP103_BLOCK_BYTES = 236;
constexpr uint32_t LCK_MPBT105_BLOCK_BYTES = 216;

// 1 with out filled when the block lies whole inside the set's chunk; 0
// (out left at its defaults) otherwise.
using LckParticleDecoder = int (*)(const LckDataSet* set, const void* block, LckParticleSettings* out);
int LckParticleDecode101(const LckDataSet* set, const void* block, LckParticleSettings* out);
int LckParticleDecode103(const LckDataSet* set, const void* block, LckParticleSettings* out);
int LckParticleDecode105(const LckDataSet* set, const void* block, LckParticleSettings* out);
