// Spawning, death and the pre-step of the particle emitters.
#include <cstdint>

#include "effects/base/maths/lck_angle.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_number.h"
#include "effects/base/maths/lck_quat.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/particle/lck_mod_mpbe101.h"
#include "effects/modules/particle/lck_particle_maths.h"

namespace {

// Fills a new particle from the settings and carries it through each step until it dies. Spawn
// adds the centre, the shape offset and, in some spaces, the leaf's position, then sets velocity,
// look and corners before linking the particle as live. PreStep tests for death first and only
// then ages and moves the survivor. Both sides share the particle's life field, which is remaining
// time or a speed limit depending on the death mode.
bool InSpaces(uint32_t mask, uint32_t space) { return space < 32 && ((mask >> space) & 1) != 0; }

}  // namespace

// Centre x along the camera's right, y up, z toward the eye; as given
// without a camera.
LckVec3 LckParticleSpawnCentre(const LckParticleSettings& cfg) {
    LckVec3 centre = {cfg.centre[0], cfg.centre[1], cfg.centre[2], 0.0f};
    LckCamera* camera = cfg.cameraCentre != 0 ? LckCurrentCamera() : nullptr;
    if (camera == nullptr) return centre;
    LckVec3 eye, target;
    camera->GetEye(&eye);
    camera->GetTarget(&target);
    LckVec3 forward = LckVec3Difference(target, eye);
    LckVecNormalize(&forward, nullptr);
    const LckVec3 up = {0.0f, 1.0f, 0.0f, 0.0f};
    LckVec3 right;
    LckVecCross(&right, &forward, &up);
    LckVecNormalize(&right, nullptr);
    // Only the sideways and depth shifts follow the view; y goes along world up. With the eye at
    // (0, 0, 10) looking at the origin, centre (1, 2, 3) gives (1, 2, 13).
    centre = eye;
    centre.AddXyz(right.x * cfg.centre[0], right.y * cfg.centre[0] + cfg.centre[1],
                  right.z * cfg.centre[0]);
    centre.SubXyz(forward.x * cfg.centre[2], forward.y * cfg.centre[2], forward.z * cfg.centre[2]);
    return centre;
}

LckVec3 LckParticleShapeOffset(const LckParticleSettings& cfg) {
    const float* box = cfg.box;
    LckVec3 d = {0.0f, 0.0f, 0.0f, 0.0f};
    switch (cfg.shape) {
        case 1:
            d = LckParticleRandomDirection();
            // Unit length first, so that scaling puts the offset on the sphere's surface, exactly
            // radius away.
            LckVecNormalize(&d, nullptr);
            d.Scale(cfg.radius);
            return d;
        case 2:
            // Taking off half the side centres the box on the origin: a side of 4 gives -2 to 2.
            d.x = LckRandSpread(box[0]) - box[0] / 2.0f;
            d.y = LckRandSpread(box[1]) - box[1] / 2.0f;
            d.z = LckRandSpread(box[2]) - box[2] / 2.0f;
            return d;
        case 3: {
            const int32_t face = LckRandInt(6);
            // Faces pair up by axis, the even one on the positive side. Face 3 is axis 1,
            // negative: y is fixed at -box[1] / 2 while x and z are drawn across the face.
            const int axis = face < 2 ? 0 : face < 4 ? 1 : 2;
            const bool positive = face == 0 || face == 2 || face == 4;
            // Indexes x, y and z as an array, so they must stay adjacent floats in this order.
            float* c = &d.x;
            for (int i = 0; i < 3; ++i) {
                c[i] = i == axis ? (positive ? box[i] / 2.0f : -box[i] / 2.0f)
                                 : LckRandSpread(box[i]) - box[i] / 2.0f;
            }
            return d;
        }
        default: {
            // Shape 0 and unlisted shapes fill the sphere: the distance is drawn too, and before
            // the direction, which fixes the random sequence.
            const float r = LckRandSpread(cfg.radius);
            d = LckParticleRandomDirection();
            d.Normalize();
            d.Scale(r);
            return d;
        }
    }
}

void LckModMPBE101::Spawn(LckParticle* particle, const LckMatrix* leaf) {
    if (particle == nullptr) return;
    LckParticle& p = *particle;
    // Each pool slot has its own matrix in m_orient, turning +z onto an axis drawn from the
    // settings' ranges.
    if (m_cfg.orientMode == 2 && m_orient != nullptr) {
        LckVec3 axis = RangeVector(m_cfg.orientAxis);
        axis.Normalize();
        const LckVec3 front = {0.0f, 0.0f, 1.0f, 0.0f};
        LckQuat q;
        LckQuatFromTo(&q, &front, &axis);
        LckMtxFromQuat(&m_orient[p.slot], &q);
    }
    // Kept apart from the position because velocity mode 1 below uses it as the outward direction.
    const LckVec3 offset = LckParticleShapeOffset(m_cfg);
    p.position = LckVec3Sum(LckParticleSpawnCentre(m_cfg), offset);
    // The mask has one bit per space: 0b101 would admit spaces 0 and 2. Elements 12 to 14 are the
    // leaf's translation.
    if (leaf != nullptr && InSpaces(m_spaces.translate, m_cfg.space)) {
        p.position.AddXyz(leaf->m[12], leaf->m[13], leaf->m[14]);
    }
    // Velocity modes other than 0 and 1 leave the particle with this zero start velocity.
    p.velocity = {0.0f, 0.0f, 0.0f, 0.0f};
    if (m_cfg.velocityMode == 1) {
        const float speed = m_cfg.speed[0] + LckRandSpread(m_cfg.speed[1] - m_cfg.speed[0]);
        LckVec3 direction = offset;
        LckVecNormalize(&direction, nullptr);
        // An offset at the very centre, as with radius 0, has no outward direction, so a random
        // one stands in.
        if (LckVecLength(&direction) < 0.0001f) {
            direction = LckParticleRandomDirection();
            LckVecNormalize(&direction, nullptr);
        }
        direction.Scale(speed);
        p.velocity = direction;
    } else if (m_cfg.velocityMode == 0) {
        p.velocity = RangeVector(m_cfg.velocity);
        if (leaf != nullptr && InSpaces(m_spaces.turn, m_cfg.space)) {
            LckVecTransformNormal(&p.velocity, leaf, nullptr);
        }
    }
    p.accel = RangeVector(m_cfg.accel);
    // Must come before the corners, which are built from the width, height and angle it sets.
    SpawnLook(&p);
    const float w = p.width / 2.0f, h = p.height / 2.0f;
    // Left pair then right pair, upper before lower: width 2 and height 4 give (-1, 2), (-1, -2),
    // (1, 2), (1, -2).
    const float corners[4][2] = {{-w, h}, {-w, -h}, {w, h}, {w, -h}};
    for (int i = 0; i < 4; ++i) {
        p.corner[i][0] = corners[i][0];
        p.corner[i][1] = corners[i][1];
    }
    if (m_cfg.rotationMode == 1) {
        const float s = LckSin16(p.angle), c = LckCos16(p.angle);
        for (float* k : p.corner) {
            // Both old values are saved first, since the new y still needs the old x.
            const float x = k[0], y = k[1];
            k[0] = x * c - y * s;
            k[1] = x * s + y * c;
        }
    }
    p.dead = 0;
    p.scaleTime = 0.0f;
    p.age = 0.0f;
    p.life = m_cfg.life;
    // Linked last, once the fields above are filled in.
    LinkLive(&p);
}

// r holds a pair of bounds per axis: x in 0 and 1, y in 2 and 3, z in 4 and 5.
LckVec3 LckModMPBE101::RangeVector(const float r[6]) const {
    LckVec3 v = {0.0f, 0.0f, 0.0f, 0.0f};
    v.x = Range(r[0], r[1]);
    v.y = Range(r[2], r[3]);
    v.z = Range(r[4], r[5]);
    return v;
}

void LckModMPBE101::SpawnLook(LckParticle* particle) {
    LckParticle& p = *particle;
    p.width = Range(m_cfg.width[0], m_cfg.width[1]);
    // Keeps the proportions of the two minimums: with minimums 2 wide and 3 high, a drawn width of
    // 3 gives height 4.5.
    if (m_cfg.heightFollows != 0) {
        // A zero width minimum gives the height minimum.
        p.height =
            m_cfg.width[0] != 0.0f ? p.width / m_cfg.width[0] * m_cfg.height[0] : m_cfg.height[0];
    } else {
        p.height = Range(m_cfg.height[0], m_cfg.height[1]);
    }
    p.angle = LckTruncToInt(Range(m_cfg.angle[0], m_cfg.angle[1]) * LCK_DEG_TO_ANGLE);
    p.cellTimer = m_cfg.randomStart != 0 ? LckRandSpread(m_cfg.cellInterval) : m_cfg.cellInterval;
    if (m_cfg.sheet != 1) {
        p.cell = 0;
    } else {
        p.cell = m_cfg.randomStart != 0 ? RandomStartCell() : int32_t(m_cfg.firstCell);
    }
}

int32_t LckModMPBE101::RandomStartCell() const {
    const int32_t n = int32_t(m_cellCount);
    const int32_t first = int32_t(m_cfg.firstCell), last = int32_t(m_cfg.lastCell);
    int32_t cell;
    // Modes 1 and 2 run past the sheet's end and wrap. In mode 1 with 16 cells, first 14 and last
    // 1, the draw has 4 outcomes, 14 to 17, which become 14, 15, 0 and 1. Mode 0 expects first <=
    // last, the default case the reverse.
    switch (m_cellOrderMode) {
        case 0:
            return first + LckRandInt(last - first + 1);
        case 1:
            cell = first + LckRandInt(last + n - first + 1);
            break;
        case 2:
            cell = last + LckRandInt(first + n - last + 1);
            break;
        default:
            return last + LckRandInt(first - last + 1);
    }
    return cell >= n ? cell - n : cell;
}

int LckModMPBE101::CheckDeath(LckParticle* particle, float step) {
    LckParticle& p = *particle;
    bool dead = false;
    // Mode 0 counts life down as time. Modes 1 and 2 read it as a speed, killing the particle once
    // it is at least or at most that fast. Other modes never kill here.
    switch (m_cfg.deathMode) {
        case 0:
            p.life -= step;
            dead = p.life <= 0.0f;
            break;
        case 1:
            dead = LckVecLength(&p.velocity) >= p.life;
            break;
        case 2:
            dead = LckVecLength(&p.velocity) <= p.life;
            break;
        default:
            break;
    }
    if (dead) p.dead = 1;
    return dead ? 1 : 0;
}

void LckModMPBE101::Move(LckParticle* particle, float step) const {
    LckParticle& p = *particle;
    // Velocity changes first, so the position already moves with this step's new velocity.
    p.velocity.AddXyz(p.accel.x * step, p.accel.y * step, p.accel.z * step);
    p.position.AddXyz(p.velocity.x * step, p.velocity.y * step, p.velocity.z * step);
}

void LckModMPBE101::PreStep(LckParticle* particle, float step) {
    // A particle that dies in this step neither ages nor moves.
    if (CheckDeath(particle, step) != 0) return;
    LckParticle& p = *particle;
    p.age += step;
    p.scaleTime += step;
    if (m_cfg.scaleLoop == 1) {
        // Keeps the overshoot so the loop stays in time: with duration 1, a scale time of 1.1
        // becomes 0.1. Without looping the time holds at the end.
        if (p.scaleTime >= m_scaleDuration) p.scaleTime -= m_scaleDuration;
    } else if (p.scaleTime > m_scaleDuration) {
        p.scaleTime = m_scaleDuration;
    }
    Move(particle, step);
}
