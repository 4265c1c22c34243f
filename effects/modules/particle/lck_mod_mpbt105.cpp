// The trail particle emitter (type 105).
#include "effects/modules/particle/lck_mod_mpbt105.h"

#include "effects/base/maths/lck_number.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/particle/lck_particle_maths.h"

namespace {

// Records the leaf's position in m_points, newest first, and spreads new particles from
// m_points[0] towards m_points[1]. The update pass stores the step, shifts the points, spawns and
// reaps; the particles move and age later, in the draw pass, which uses up the stored step. The
// curve modes need all their points, and a straight line serves until these have arrived.
// Positions include the leaf's translation from the start, so no matrix is applied to them when
// drawing.
constexpr float kMinStep = 0.0001f;

}  // namespace

LckModMPBT105::LckModMPBT105(LckEffectContext* effect, LckEmitterContext* emitter,
                             LckRenderSlot* slot)
    : LckModMPBE101(effect, emitter, slot, "MPBT", kTypeId, LckRandTableRange, {0u, 0u}) {
    m_firstKeyPacked = false;
}

LckModMPBT105::~LckModMPBT105() {
    delete m_path;
    m_path = nullptr;
}

LCK_MODULE_ENTRY_DEFINE(LckModMPBT105)

void LckModMPBT105::OnBegin(LckMatrix*, float) {
    if (IsStopped()) return;
    if (!BeginPool(sizeof(LckBillboard), true) || !BeginTexture()) return;
    m_billboards = static_cast<LckBillboard*>(m_buffer);
    m_pointCount = m_cfg.pathMode == 1 ? 3 : m_cfg.pathMode == 2 ? 5 : 2;
    for (LckVec3& p : m_points) p = {0.0f, 0.0f, 0.0f, 0.0f};
    if (m_cfg.pathMode == 2) {
        float t = 0.0f;
        // The five keys lie 0.2 apart, at 0, 0.2, 0.4, 0.6 and 0.8, so the newest stretch of the
        // path spans the times 0 to 0.2.
        for (float& time : m_keyTimes) {
            time = t;
            t += 1.0f / 5.0f;
        }
        m_path = new LckSpline();
        if (m_path == nullptr) {
            Stop();
            return;
        }
    }
    BeginKeys();
}

void LckModMPBT105::OnFinish(LckMatrix* matrix, float step) {
    LckModMPBE101::OnFinish(matrix, step);
    delete m_path;
    // Cleared so that the destructor's delete finds null.
    m_path = nullptr;
}

void LckModMPBT105::OnUpdate(LckMatrix* matrix, float step) {
    if (IsStopped()) return;
    m_storedStep = step;
    const bool moving = step >= kMinStep;
    // The first step below kMinStep after a moving one still runs; later ones return here until
    // time moves again, so a paused effect does not go on spawning.
    if (moving) {
        m_zeroLatch = false;
    } else if (m_zeroLatch) {
        return;
    }
    m_accumulated += step;
    if (m_accumulated >= m_cfg.startDelay) {
        if (moving) {
            // Copied from the oldest end, since the other direction would spread m_points[0] over
            // the whole array.
            for (uint32_t i = m_pointCount - 1; i > 0; --i) m_points[i] = m_points[i - 1];
        }
        if (m_emitter == nullptr || m_emitter->attachSource == nullptr ||
            int32_t(m_cfg.followLeaf) < 0) {
            LckVec3& head = m_points[0];
            head = {m_cfg.pathOffset[0], m_cfg.pathOffset[1], m_cfg.pathOffset[2], 0.0f};
            if (matrix != nullptr) head.AddXyz(matrix->m[12], matrix->m[13], matrix->m[14]);
        }
        if (m_filled < m_pointCount) ++m_filled;
        // m_accumulated includes the start delay: with a delay of 1 and a time limit of 3,
        // spawning lasts for 2.
        const bool stopped =
            (m_cfg.limitKind == 1 && float(LckTruncToInt(m_cfg.limit)) <= float(m_spawned)) ||
            (m_cfg.limitKind == 2 && m_accumulated >= m_cfg.limit);
        if (!stopped) {
            uint32_t k = 1;
            if (moving) {
                // A maximum below the minimum spawns the minimum.
                const int64_t span = int64_t(m_cfg.perUpdate[1]) - int64_t(m_cfg.perUpdate[0]) + 1;
                // With perUpdate {2, 5} the span is 4, so k is 2 plus LckRandInt(4).
                k = m_cfg.perUpdate[0];
                if (span >= 1)
                    k += uint32_t(LckRandInt(span > INT32_MAX ? INT32_MAX : int32_t(span)));
            }
            SpawnAlongPath(k);
        }
        if (m_cfg.velocityAngle != LCK_VELOCITY_ANGLE_NONE) RefreshCameraAxes();
        Reap();
    }
    if (!moving) m_zeroLatch = true;
}

void LckModMPBT105::SpawnAlongPath(uint32_t k) {
    if (k == 0) return;
    const LckVec3* p = m_points;
    if (m_filled == 1) {
        Spawn(TakeFree(), p[0]);
        return;
    }
    const bool full = m_filled == m_pointCount;
    // Samples past the end of the free list would spawn nothing.
    if (full && m_cfg.pathMode == 1) {
        // The samples keep to the first half of the parameter range, the part nearest the head: k
        // = 4 advances by 0.125 each time.
        LckQuadDiffInit3(&m_curve, p, 0.0f, 0.5f / float(k));
        for (uint32_t i = 0; i < k && m_free != nullptr; ++i)
            Spawn(TakeFree(), *LckQuadDiffStep3(&m_curve));
    } else if (full && m_cfg.pathMode == 2 && m_path != nullptr) {
        for (uint32_t i = 0; i < kMaxPoints; ++i) {
            LckSplineKey::Set(&m_keys[i], m_keyTimes[i], p[i].x, p[i].y, p[i].z, 0.0f, 0.0f, 0.0f,
                              0.0f, 0.0f);
        }
        m_path->SetKeys(m_keys, int32_t(kMaxPoints));
        for (uint32_t i = 0; i < k && m_free != nullptr; ++i) {
            LckVec3 at = {0.0f, 0.0f, 0.0f, 0.0f};
            // For k = 4 the times are 0, 0.05, 0.1 and 0.15, which stop short of the second key.
            m_path->Evaluate(float(i) * (0.2f / float(k)), &at.x, &at.y, &at.z);
            Spawn(TakeFree(), at);
        }
    } else {
        for (uint32_t i = 0; i < k && m_free != nullptr; ++i) {
            // p[1] itself is left out, because it was the head one moving update earlier and t = 0
            // samples the head: k = 4 gives 0, 0.25, 0.5 and 0.75.
            const float t = float(i) / float(k);
            LckVec3 at = p[0];
            at.Scale(1.0f - t);
            at.AddXyz(p[1].x * t, p[1].y * t, p[1].z * t);
            Spawn(TakeFree(), at);
        }
    }
}

void LckModMPBT105::Spawn(LckParticle* particle, const LckVec3& point) {
    // Callers pass TakeFree's result straight in, so an empty free list ends here.
    if (particle == nullptr) return;
    LckParticle& p = *particle;
    p.position = point;
    p.velocity = {0.0f, 0.0f, 0.0f, 0.0f};
    if (m_cfg.velocityMode == 1) {
        LckVec3 direction = LckParticleRandomDirection();
        LckVecNormalize(&direction, nullptr);
        direction.Scale(m_cfg.speed[0] + LckRandSpread(m_cfg.speed[1] - m_cfg.speed[0]));
        p.velocity = direction;
    } else if (m_cfg.velocityMode == 0) {
        p.velocity = RangeVector(m_cfg.velocity);
    }
    p.accel = RangeVector(m_cfg.accel);
    SpawnLook(&p);
    p.dead = 0;
    p.scaleTime = 0.0f;
    p.age = 0.0f;
    p.life = m_cfg.life;
    LinkLive(&p);
}

bool LckModMPBT105::Step(LckParticle* particle, float step) {
    const LckVec3 unscaled = {1.0f, 1.0f, 1.0f, 0.0f};
    return StepBillboard(particle, step, nullptr, unscaled);
}

void LckModMPBT105::OnDraw(LckMatrix*, float) {
    if (IsStopped() || m_live == nullptr) return;
    LckNode* renderer = m_slot->renderer;
    if (LckCurrentCamera() != nullptr && renderer != nullptr && renderer->GetTexture() != nullptr) {
        m_billboardCount = 0;
        for (LckParticle* p = m_live; p != nullptr; p = p->next) Step(p, m_storedStep);
        SubmitBillboards();
    }
    // Cleared even when nothing could be drawn: time without a camera or texture is lost to the
    // particles, and a second draw before the next update does not move them again.
    m_storedStep = 0.0f;
}

void LckModMPBT105::OnEvent(int32_t value1, uintptr_t value2) {
    if (IsStopped() || value1 != 0 || value2 == 0) return;
    const float* shift = reinterpret_cast<const float*>(value2);
    // The path shifts with the particles, so the next spawns do not stretch from the old place to
    // the new one.
    for (LckVec3& p : m_points) p.AddXyz(shift[0], shift[1], shift[2]);
    for (LckParticle* p = m_live; p != nullptr; p = p->next)
        p->position.AddXyz(shift[0], shift[1], shift[2]);
}
