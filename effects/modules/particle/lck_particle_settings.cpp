// Reading the particle emitters' parameter blocks.
#include "effects/modules/particle/lck_particle_settings.h"

#include <cstring>

#include "effects/runtime/data/lck_data_set.h"

namespace {

class BlockReader {
public:
    explicit BlockReader(const void* block) : m_bytes(static_cast<const uint8_t*>(block)) {}

    uint32_t U(uint32_t offset) const {
        uint32_t v;
        std::memcpy(&v, m_bytes + offset, 4);
        return v;
    }
    int32_t I(uint32_t offset) const { return int32_t(U(offset)); }
    float F(uint32_t offset) const {
        float v;
        std::memcpy(&v, m_bytes + offset, 4);
        return v;
    }
    void Floats(float* out, uint32_t offset, int n) const {
        for (int i = 0; i < n; ++i) out[i] = F(offset + 4 * uint32_t(i));
    }
    const void* Field(uint32_t offset) const { return m_bytes + offset; }

private:
    const uint8_t* m_bytes;
};

bool BlockInside(const LckDataSet* set, const void* block, uint32_t bytes) {
    return set != nullptr && block != nullptr && (reinterpret_cast<uintptr_t>(block) & 3) == 0 &&
           set->BytesAfter(block) >= bytes;
}

// The sheet fields from `at` (texture entry) on, in the order all three
// blocks share: entry, index, interval, loop, columns, rows, first, last,
// order, random start.
void ReadSheet(const BlockReader& b, uint32_t at, LckParticleSettings* s) {
    s->textureEntry = b.U(at);
    s->textureIndex = b.U(at + 4);
    s->cellInterval = b.F(at + 8);
    s->sheetLoop = b.U(at + 12);
    s->columns = b.U(at + 16);
    s->rows = b.I(at + 20);
    s->firstCell = b.U(at + 24);
    s->lastCell = b.U(at + 28);
    s->cellOrder = b.U(at + 32);
    s->randomStart = b.U(at + 36);
}

// Type 103's and 105's velocity-angle word: 0 none, 1 exact, more the table.
uint32_t VelocityAngleMode(uint32_t word) {
    return word == 0 ? LCK_VELOCITY_ANGLE_NONE : word == 1 ? LCK_VELOCITY_ANGLE_EXACT : LCK_VELOCITY_ANGLE_PIECEWISE;
}

// Where each block keeps the fields; kNone: not in the block.
constexpr uint16_t kNone = 0xFFFF;
struct Offsets {
    uint16_t shape, space, centre, cameraCentre, radius, box;
    uint16_t width, height, heightFollows, scaleAnim, scaleKeys, scaleLoop, colourMode, blendMode, poolSize;
    uint16_t spawnInterval, burst, limitKind, limit, angle, velocityMode, velocity, speed, accel;
    uint16_t deathMode, life, preRoll, colourKeys, colourLoop, sheet;
};

constexpr Offsets k101 = {28,  32,  36,  48,  52,  56,  68,  76,  84,  88,  92,  96,  100, 104, 108,
                          112, 116, 120, 124, 128, 140, 144, 168, 176, 200, 204, 208, 212, 216, 220};
constexpr Offsets k103 = {0,  4,  8,  20, 24, 28, 40,  48,  56,  60,  64,  68,  72,  76,  80,
                          84, 88, 92, 96, 100, 112, 116, 140, 148, 172, 176, 180, 184, 188, 192};
constexpr Offsets k105 = {kNone, kNone, kNone, kNone, kNone, kNone, 32, 40, 48, 52, 56, 60, 64, 68, 72,
                          kNone, kNone, 76, 80, 84, 96, 100, 124, 132, 156, 160, kNone, 164, 168, 172};

void ReadFields(const BlockReader& b, const Offsets& o, LckParticleSettings* out) {
    LckParticleSettings& s = *out;
    auto u = [&b](uint16_t at, uint32_t* field) {
        if (at != kNone) *field = b.U(at);
    };
    auto f = [&b](uint16_t at, float* field, int n) {
        if (at != kNone) b.Floats(field, at, n);
    };
    u(o.shape, &s.shape);
    u(o.space, &s.space);
    f(o.centre, s.centre, 3);
    u(o.cameraCentre, &s.cameraCentre);
    f(o.radius, &s.radius, 1);
    f(o.box, s.box, 3);
    f(o.width, s.width, 2);
    f(o.height, s.height, 2);
    u(o.heightFollows, &s.heightFollows);
    u(o.scaleAnim, &s.scaleAnim);
    s.scaleKeyField = b.Field(o.scaleKeys);
    u(o.scaleLoop, &s.scaleLoop);
    u(o.colourMode, &s.colourMode);
    u(o.blendMode, &s.blendMode);
    u(o.poolSize, &s.poolSize);
    f(o.spawnInterval, &s.spawnInterval, 1);
    u(o.burst, &s.burst);
    u(o.limitKind, &s.limitKind);
    f(o.limit, &s.limit, 1);
    f(o.angle, s.angle, 2);
    u(o.velocityMode, &s.velocityMode);
    f(o.velocity, s.velocity, 6);
    f(o.speed, s.speed, 2);
    f(o.accel, s.accel, 6);
    u(o.deathMode, &s.deathMode);
    f(o.life, &s.life, 1);
    f(o.preRoll, &s.preRoll, 1);
    s.colourKeyField = b.Field(o.colourKeys);
    u(o.colourLoop, &s.colourLoop);
    u(o.sheet, &s.sheet);
    // The sheet's fields follow the sheet switch in every block.
    ReadSheet(b, o.sheet + 4, &s);
}

}  // namespace

int LckParticleDecode101(const LckDataSet* set, const void* block, LckParticleSettings* out) {
    if (!BlockInside(set, block, LCK_MPBE101_BLOCK_BYTES)) return 0;
    const BlockReader b(block);
    ReadFields(b, k101, out);
    out->orientMode = b.U(0);
    b.Floats(out->orientAxis, 4, 6);
    out->rotationMode = b.U(136);
    out->velocityAngle = out->rotationMode < 2    ? LCK_VELOCITY_ANGLE_NONE
                         : out->rotationMode == 2 ? LCK_VELOCITY_ANGLE_EXACT
                                                  : LCK_VELOCITY_ANGLE_PIECEWISE;
    return 1;
}

int LckParticleDecode103(const LckDataSet* set, const void* block, LckParticleSettings* out) {
    if (!BlockInside(set, block, LCK_MPBP103_BLOCK_BYTES)) return 0;
    const BlockReader b(block);
    ReadFields(b, k103, out);
    out->velocityAngle = VelocityAngleMode(b.U(108));
    return 1;
}

int LckParticleDecode105(const LckDataSet* set, const void* block, LckParticleSettings* out) {
    if (!BlockInside(set, block, LCK_MPBT105_BLOCK_BYTES)) return 0;
    const BlockReader b(block);
    ReadFields(b, k105, out);
    out->pathMode = b.U(0);
    out->startDelay = b.F(4);
    out->perUpdate[0] = b.U(8);
    out->perUpdate[1] = b.U(12);
    out->followLeaf = b.I(16);
    b.Floats(out->pathOffset, 20, 3);
    out->velocityAngle = VelocityAngleMode(b.U(92));
    return 1;
}
