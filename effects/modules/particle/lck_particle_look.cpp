// How a particle looks as it ages: scale curve, sprite-sheet cells, colour
// keys and its angle along the on-screen velocity; and the quads of type 101.
#include <cmath>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_angle.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_number.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/particle/lck_mod_mpbe101.h"
#include "effects/modules/particle/lck_particle_maths.h"
#include "effects/runtime/curve/lck_spline.h"

namespace {

// Subtractions before the remainder takes over, so a huge age cannot hold
// the frame.
constexpr int kMaxWrapSteps = 64;

}  // namespace

// An age equal to the duration wraps to 0, and 2.5 with a duration of 1 becomes 0.5. The duration
// must be above zero for the loop to make progress; WrapColourAge sees to that before it calls.
float LckParticleWrapAge(float t, float duration) {
    for (int i = 0; t >= duration; ++i) {
        if (i == kMaxWrapSteps) return LckFmod(t, duration);
        t -= duration;
    }
    return t;
}

// The blend from one key to the next lasts for the later key's duration, so the first key's own
// duration plays no part. With durations 0, 1 and 2, age 2 passes the first blend with 1 left over
// and lands halfway between the second and third keys.
void LckParticleKeyColour(const LckModKeys& keys, float age, float c[4]) {
    const uint32_t n = keys.Count();
    const float* last = keys.Key<float>(n - 1);
    for (int i = 0; i < 4; ++i) c[i] = last[1 + i];
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const float* k0 = keys.Key<float>(i);
        const float* k1 = keys.Key<float>(i + 1);
        const float d = k1[0];
        if (age < d) {
            // A non-negative age below d means that d is above zero, so the division holds.
            for (int j = 0; j < 4; ++j) c[j] = k0[1 + j] + (k1[1 + j] - k0[1 + j]) * age / d;
            return;
        }
        age -= d;
    }
}

// Two keys become a straight line held in m_slope, and three or more become a spline; fewer than
// two fail. StepScale picks the same path by the key count, so both must agree on it. The 32 bytes
// asked of each record are the eight floats k[0] to k[7] read below.
int LckModMPBE101::BuildScaleCurve() {
    m_scaleKeys = CheckedKeys(*m_cfg.scaleKeyField, 32);
    const uint32_t n = m_scaleKeys.Count();
    if (n < 2) return 0;
    if (n == 2) {
        const float* k0 = m_scaleKeys.Key<float>(0);
        const float* k1 = m_scaleKeys.Key<float>(1);
        m_scaleDuration = k0[0] + k1[0];
        // A second key with no duration gets slope 0 instead of a division by zero. Scales 1 and 3
        // over a duration of 2 give a slope of 1, so LinearScale(0.5) is 1.5.
        m_slope[0] = k1[0] != 0.0f ? (k1[1] - k0[1]) / k1[0] : 0.0f;
        m_slope[1] = k1[0] != 0.0f ? (k1[2] - k0[2]) / k1[0] : 0.0f;
        return 1;
    }
    // Keeps the byte count of the temporary array within a signed 32-bit value.
    if (n > 0x7FFFFFFFu / sizeof(LckSplineKey)) return 0;
    auto* keys = static_cast<LckSplineKey*>(LckHeapAlloc(uint32_t(n * sizeof(LckSplineKey)), 0));
    if (keys == nullptr) return 0;
    m_scaleDuration = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        const float* k = m_scaleKeys.Key<float>(i);
        // Records hold durations but the spline wants times, so a running sum is stored: durations
        // 0, 1 and 2 give times 0, 1 and 3.
        m_scaleDuration += k[0];
        LckSplineKey::Set(&keys[i], m_scaleDuration, k[1], k[2], 0.0f, k[3], k[4], k[5], k[6],
                          k[7]);
    }
    m_spline = new LckSpline(keys, int32_t(n));
    LckHeapFree(keys, 0);
    return m_spline != nullptr && m_spline->IsValid() ? 1 : 0;
}

LckVec3 LckModMPBE101::LinearScale(float time) const {
    const float* k0 = m_scaleKeys.Key<float>(0);
    return {m_slope[0] * time + k0[1], m_slope[1] * time + k0[2], 0.0f, 0.0f};
}

LckVec3 LckModMPBE101::StepScale(LckParticle* particle, float step) {
    LckVec3 scale = {1.0f, 1.0f, 1.0f, 0.0f};
    if (m_cfg.scaleAnim != 1 || m_scaleKeys.Count() < 2) return scale;
    float& t = particle->scaleTime;
    t += step;
    // A loop restarts at exactly 0 and drops the overshoot: with a duration of 1, time 0.95 plus a
    // step of 0.1 gives 0, not 0.05. Without a loop the last scale is held.
    if (t > m_scaleDuration) t = m_cfg.scaleLoop == 1 ? 0.0f : m_scaleDuration;
    if (m_scaleKeys.Count() == 2) return LinearScale(t);
    if (m_spline != nullptr) m_spline->Evaluate(t, &scale.x, &scale.y, &scale.z);
    return scale;
}

void LckModMPBE101::CellRect(int32_t cell, float rect[4]) const {
    const uint32_t c = uint32_t(cell);
    // Cells are numbered along the rows: with 4 columns and cells of 0.25 by 0.5, cell 5 is column
    // 1 of row 1, and its rectangle runs from (0.25, 0.5) to (0.5, 1).
    const float column = float(c % m_columns), row = float(c / m_columns);
    rect[0] = column * m_cellSize[0];
    rect[1] = row * m_cellSize[1];
    rect[2] = (column + 1.0f) * m_cellSize[0];
    rect[3] = (row + 1.0f) * m_cellSize[1];
}

// Modes 0 and 1 count up, the others down. Modes 1 and 2 also pass over the sheet's end, so their
// range may straddle it: with 8 cells, first 6 and last 1, mode 1 plays 6, 7, 0, 1 and then 6
// again if it loops. Without a loop the cell stays where its range ends.
void LckModMPBE101::AdvanceCell(LckParticle* particle) const {
    const int32_t n = int32_t(m_cellCount);
    const int32_t first = int32_t(m_cfg.firstCell), last = int32_t(m_cfg.lastCell);
    const bool loop = m_cfg.sheetLoop != 0;
    int32_t& cell = particle->cell;
    int32_t c;
    switch (m_cellOrderMode) {
        case 0:
            c = cell + 1;
            cell = c > last || c >= n ? (loop ? first : cell) : c;
            return;
        case 1:
            c = cell + 1;
            // The end of the range is tested before the end of the sheet, so a range that closes
            // on the last cell returns to first and not to 0.
            cell = c == last + 1 ? (loop ? first : last) : c == n ? 0 : c;
            return;
        case 2:
            c = cell - 1;
            cell = c == last - 1 ? (loop ? first : last) : c == -1 ? n - 1 : c;
            return;
        default:
            c = cell - 1;
            cell = c < last ? (loop ? first : cell) : c;
            return;
    }
}

void LckModMPBE101::StepCell(LckParticle* particle, float step, float rect[4]) {
    if (m_cfg.sheet != 1) {
        rect[0] = rect[1] = 0.0f;
        rect[2] = rect[3] = 1.0f;
        return;
    }
    if (particle->cellTimer > step) {
        particle->cellTimer -= step;
    } else {
        // At most one cell is advanced per call and the rest of the step is dropped: an interval
        // of 0.1 with a step of 0.25 moves on by one cell.
        particle->cellTimer = m_cfg.cellInterval;
        AdvanceCell(particle);
    }
    CellRect(particle->cell, rect);
}

// Projects the velocity on the camera's right and up axes and derives the angle from the direction
// on screen. m_right and m_up must be current, which is why the emitters refresh them before their
// particles step.
int32_t LckModMPBE101::VelocityAngle(const LckVec3& velocity) const {
    const float a = LckVecDot(&velocity, &m_right);
    const float b = LckVecDot(&velocity, &m_up);
    LckVec3 n = {a, b, 0.0f, 0.0f};
    n.Normalize();
    const float c = a > 0.0f ? -n.y : n.y;
    if (m_cfg.velocityAngle == LCK_VELOCITY_ANGLE_EXACT) return LckArcAngle16(c);
    struct Band {
        float above;
        float same, other;  // k when a x b > 0, k otherwise
    };
    static const Band kBands[] = {
        {0.9f, -16384.0f, -16384.0f}, {0.8f, -15000.0f, -21500.0f}, {0.6f, -14200.0f, -27000.0f},
        {0.4f, -15000.0f, -23500.0f}, {0.2f, -15600.0f, -20000.0f},
    };
    const float g = LckFabs(c);
    float k = -16384.0f;
    // The bands run from high to low, so the first match is the narrowest. Motion straight up has
    // c = 1 and gives 0; straight down has c = -1, takes the first band and gives -2 x -16384 =
    // 32768.
    for (const Band& band : kBands) {
        if (g > band.above) {
            k = a * b > 0.0f ? band.same : band.other;
            break;
        }
    }
    return LckTruncToInt((c - 1.0f) * k);
}

void LckModMPBE101::WrapColourAge(LckParticle* particle) const {
    // A loop over a duration of almost nothing is held at the end instead of wrapped. Either way
    // the age is a place within the colour keys and not the time since spawning.
    if (m_cfg.colourLoop != 0 && m_colourDuration > 0.0001f) {
        particle->age = LckParticleWrapAge(particle->age, m_colourDuration);
    } else if (particle->age > m_colourDuration) {
        particle->age = m_colourDuration;
    }
}

uint32_t LckModMPBE101::EvalColour(float age) const {
    const float* tint = RendererColour();
    // Returns before the colour keys are touched, so this mode does not depend on them.
    if (m_cfg.colourMode == 1) return LckParticlePack(tint);
    float c[4];
    const uint32_t n = m_colourKeys.Count();
    if (n <= 1 || m_colourDuration < 0.0001f) {
        const float* first = m_colourKeys.Key<float>(0);
        for (int i = 0; i < 4; ++i) {
            // The first channel sits in the top byte, so i = 0 shifts by 24 and i = 3 by 0.
            c[i] = m_firstKeyPacked ? float((m_firstKeyColour >> (24 - 8 * i)) & 0xFFu) / 255.0f
                                    : first[1 + i];
        }
    } else {
        LckParticleKeyColour(m_colourKeys, age, c);
    }
    if (m_cfg.colourMode == 2 || m_cfg.colourMode == 3) {
        for (int i = 0; i < 4; ++i) {
            // The tint is cut to 8-bit steps first: 0.5 becomes 127 and then 127/255, about 0.498.
            // Mode 2 adds it to the key colour and mode 3 multiplies by it.
            const float t = float(uint32_t(LckTruncToInt(tint[i] * 255.0f)) & 0xFFu) / 255.0f;
            c[i] = m_cfg.colourMode == 2 ? c[i] + t : c[i] * t;
        }
    }
    if (m_cfg.colourMode != 0) {
        for (float& v : c) v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
    }
    return LckParticlePack(c);
}

uint32_t LckModMPBE101::StepColour(LckParticle* particle, float step) {
    particle->age += step;
    WrapColourAge(particle);
    return EvalColour(particle->age);
}

// Builds the four corners, moves the particle, composes its matrix and appends four vertices. Cell
// and scale advance before the death check and the colour age after it, so a particle that dies
// adds no vertices and leaves no gap.
void LckModMPBE101::DrawParticle(LckParticle* particle, float step, const LckMatrix* leaf) {
    LckParticle& p = *particle;
    float rect[4];
    StepCell(particle, step, rect);
    // Follows the corner order upper left, lower left, upper right, lower right.
    const float s[4] = {rect[0], rect[0], rect[2], rect[2]};
    const float t[4] = {rect[1], rect[3], rect[1], rect[3]};
    const LckVec3 scale = StepScale(particle, step);
    LckVec3 corner[4];
    if (m_cfg.orientMode == 1) {
        LckVec3 r = {1.0f, 0.0f, 0.0f, 0.0f};
        if (LckCamera* camera = LckCurrentCamera()) {
            LckVec3 eye, target;
            camera->GetEye(&eye);
            camera->GetTarget(&target);
            const LckVec3 forward = LckVec3Difference(target, eye);
            const LckVec3 up = {0.0f, 1.0f, 0.0f, 0.0f};
            LckVecCross(&r, &forward, &up);
            LckVecNormalize(&r, nullptr);
        }
        // The cross product with the vertical axis has no y part, so the quad turns towards the
        // camera but stays upright. The left corner's x serves both sides with its sign flipped,
        // which takes the quad as symmetrical.
        r.Scale(p.corner[0][0] * scale.x);
        for (int i = 0; i < 4; ++i) {
            const float side = i < 2 ? 1.0f : -1.0f;
            corner[i] = {side * r.x, p.corner[i][1] * scale.y, side * r.z, 0.0f};
        }
    } else {
        for (int i = 0; i < 4; ++i)
            corner[i] = {p.corner[i][0] * scale.x, p.corner[i][1] * scale.y, 0.0f, 0.0f};
    }
    // Must come before the matrix is built, which reads the new position.
    Move(particle, step);
    LckMatrix m;
    LckMtxIdentity(&m);
    if (m_cfg.space != 1 && leaf != nullptr)
        LckMtxTranslateXyz(&m, leaf->m[12], leaf->m[13], leaf->m[14], nullptr);
    LckMtxTranslate(&m, &p.position, nullptr);
    // Mode 0 turns before the facing or orientation matrix is multiplied in, modes 2 and up after
    // it; matrix products do not commute, so the two places are not interchangeable.
    if (m_cfg.rotationMode == 0) LckMtxRotateZ(&m, p.angle, nullptr);
    if (m_cfg.orientMode == 2) {
        // Indexed by the particle's slot and not by its place in the live list, which changes as
        // others come and go.
        if (m_orient != nullptr) LckMtxMul(&m, &m_orient[p.slot], nullptr);
    } else if (m_cfg.orientMode != 1) {
        LckMtxMul(&m, &m_facing, nullptr);
    }
    if (m_cfg.rotationMode >= 2) {
        p.angle = VelocityAngle(p.velocity);
        LckMtxRotateZ(&m, p.angle, nullptr);
    }
    if (CheckDeath(particle, step) != 0) return;
    const uint32_t colour = StepColour(particle, step);
    if (m_vertices == nullptr) return;
    LckStripVertex* v = m_vertices + m_vertexCount;
    for (int i = 0; i < 4; ++i) {
        LckVec3 out;
        LckVecTransform(&out, &m, &corner[i]);
        v[i] = {out.x, out.y, out.z, colour, s[i], t[i]};
    }
    m_vertexCount += 4;
}
