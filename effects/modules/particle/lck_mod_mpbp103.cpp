// The billboard particle emitter (type 103).
#include "effects/modules/particle/lck_mod_mpbp103.h"

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_number.h"
#include "effects/base/maths/lck_vector.h"

// Spaces 1 and 3 add the leaf's translation at spawn; 2 and 3 turn range
// velocities by its rotation.
LckModMPBP103::LckModMPBP103(LckEffectContext* effect, LckEmitterContext* emitter,
                             LckRenderSlot* slot)
    : LckModMPBE101(effect, emitter, slot, "MPBP", kTypeId, LckRandSpreadRange,
                    {(1u << 1) | (1u << 3), (1u << 2) | (1u << 3)}) {}

LCK_MODULE_ENTRY_DEFINE(LckModMPBP103)

void LckModMPBP103::OnBegin(LckMatrix*, float) {
    if (IsStopped()) return;
    if (!BeginPool(sizeof(LckBillboard), true) || !BeginTexture()) return;
    m_billboards = static_cast<LckBillboard*>(m_buffer);
    if (!BeginKeys()) return;
    // The timer starts with a whole interval on it, so the first burst is due at once.
    m_sinceSpawn = m_cfg.spawnInterval;
    PreRoll();
}

void LckModMPBP103::OnUpdate(LckMatrix* matrix, float step) {
    if (IsStopped()) return;
    m_storedStep = step;
    m_sinceSpawn += step;
    m_emissionTime += step;
    // The length of each matrix axis is the leaf's scale along it; without a matrix these ones
    // stand.
    m_leafScale = {1.0f, 1.0f, 1.0f, 0.0f};
    if (matrix != nullptr) {
        float* scale = &m_leafScale.x;
        for (int32_t i = 0; i < 3; ++i) {
            LckVec3 axis;
            LckMtxGetAxis(&axis, matrix, i);
            scale[i] = LckVecLength(&axis);
        }
    }
    if (m_sinceSpawn >= m_cfg.spawnInterval) {
        // The limit is tested once per burst, so the last burst may pass it: with a limit of 10
        // and 8 spawned, a burst of 4 still runs in full while free particles last.
        const bool stopped =
            (m_cfg.limitKind == 2 && m_emissionTime >= m_cfg.limit) ||
            (m_cfg.limitKind == 1 && float(LckTruncToInt(m_cfg.limit)) <= float(m_spawned));
        if (!stopped) {
            for (uint32_t i = 0; i < m_cfg.burst && m_free != nullptr; ++i)
                Spawn(TakeFree(), matrix);
            // Surplus time is dropped: a step of 0.25 with an interval of 0.1 gives one burst, not
            // two.
            m_sinceSpawn = 0.0f;
        }
    }
    if (m_cfg.velocityAngle != LCK_VELOCITY_ANGLE_NONE) RefreshCameraAxes();
    m_billboardCount = 0;
    // In spaces 1 and 3 the position took in the leaf's translation at spawn, so a matrix here
    // would add it twice.
    const LckMatrix* follow = m_cfg.space == 1 || m_cfg.space == 3 ? nullptr : matrix;
    // Reap waits for the end of the walk, because the loop reads p->next after each Step.
    for (LckParticle* p = m_live; p != nullptr; p = p->next) Step(p, follow, step);
    Reap();
}

bool LckModMPBP103::Step(LckParticle* particle, const LckMatrix* matrix, float step) {
    return StepBillboard(particle, step, matrix, m_leafScale);
}

void LckModMPBP103::OnDraw(LckMatrix*, float) {
    if (IsStopped() || m_live == nullptr) return;
    if (m_texture == nullptr) {
        Stop();
        return;
    }
    SubmitBillboards();
    m_storedStep = 0.0f;
}
